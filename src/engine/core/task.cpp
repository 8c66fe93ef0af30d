#include "engine/core/task.h"

#include <exception>

#include "engine/core/coroutine_record.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Task::~Task() {
    if (_handle) _handle.destroy();
}

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A chain that failed or was stopped while running ends here: the awaiting task does not go on
    // as if this one had finished; the scheduler destroys the whole chain.
    if (p.record && p.record->stopRequested) return std::noop_coroutine();
    if (p.parent) {
        if (p.record) p.record->leaf = p.parent;
        return p.parent;
    }
    if (p.record) p.record->done = true;
    return std::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Frame task ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Frame task ended by an unknown exception");
    }
    if (record) record->stopRequested = true;
}

std::coroutine_handle<> Task::NestedAwaiter::await_suspend(Handle parent) noexcept {
    child.promise().parent = parent;
    child.promise().record = parent.promise().record;
    if (child.promise().record) child.promise().record->leaf = child;
    return child;
}

void WaitAwaiter::await_suspend(Task::Handle h) {
    CoroutineRecord* r = h.promise().record;
    if (!r) return;  // a task awaited outside the scheduler never resumes; it is destroyed with its owner
    r->wait = std::move(request);
    r->leaf = h;
    r->waitFrame = Runtime::Current().time().frameCount;
}

WaitAwaiter WaitForSeconds::operator co_await() const {
    return WaitAwaiter{{WaitKind::GameSeconds, Runtime::Current().time().time + seconds, {}}};
}

WaitAwaiter WaitForSecondsRealtime::operator co_await() const {
    return WaitAwaiter{{WaitKind::RealSeconds, Runtime::Current().time().unscaledTime + seconds, {}}};
}

WaitAwaiter WaitUntil::operator co_await() const { return WaitAwaiter{{WaitKind::Until, 0, condition}}; }

WaitAwaiter WaitWhile::operator co_await() const { return WaitAwaiter{{WaitKind::While, 0, condition}}; }

bool Coroutine::running() const {
    auto r = _record.lock();
    return r && !r->done && !r->stopRequested;
}

}  // namespace Engine

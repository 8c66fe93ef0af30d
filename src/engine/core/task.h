#pragma once
// Frame tasks: C++20 coroutines that wait for game time, real time, a condition or the next frame.
//
//   Engine::Task IEarnMoney() {
//       co_await Engine::WaitForSeconds{1.0f};
//       ...
//       co_await ISubTask();   // runs the nested task to its end, then continues here
//   }
//   StartCoroutine(IEarnMoney());
//
// A task belongs to the behaviour that started it and stops when that behaviour is disabled or
// destroyed. Everything runs on the main thread, at fixed points of the frame.
#include <coroutine>
#include <functional>
#include <memory>

namespace Engine {

struct CoroutineRecord;

class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> parent;   // the task that awaits this one, if nested
        CoroutineRecord* record = nullptr;  // the scheduler's entry for the whole chain
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Task() = default;
    Task(Task&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool valid() const { return static_cast<bool>(_handle); }
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

    // Awaiting a task runs it as a nested task.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{_handle}; }

private:
    explicit Task(Handle h) : _handle(h) {}
    Handle _handle;
};

// What a suspended task waits for.
enum class WaitKind { NextFrame, GameSeconds, RealSeconds, Until, While, EndOfFrame, FixedUpdate };

struct WaitRequest {
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;                  // clock value for the seconds kinds
    std::function<bool()> condition;   // for Until / While
};

// Common base of the awaitables: suspends and hands the request to the scheduler.
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    WaitAwaiter operator co_await() const;
};
struct WaitForSecondsRealtime {
    float seconds;
    WaitAwaiter operator co_await() const;
};
struct WaitUntil {
    std::function<bool()> condition;
    WaitAwaiter operator co_await() const;
};
struct WaitWhile {
    std::function<bool()> condition;
    WaitAwaiter operator co_await() const;
};
struct NextFrame {
    WaitAwaiter operator co_await() const { return WaitAwaiter{{WaitKind::NextFrame, 0, {}}}; }
};
struct WaitForEndOfFrame {
    WaitAwaiter operator co_await() const { return WaitAwaiter{{WaitKind::EndOfFrame, 0, {}}}; }
};
struct WaitForFixedUpdate {
    WaitAwaiter operator co_await() const { return WaitAwaiter{{WaitKind::FixedUpdate, 0, {}}}; }
};

// A handle to a started task, for StopCoroutine. Tests false once the task has ended.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<CoroutineRecord> r) : _record(std::move(r)) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    const std::weak_ptr<CoroutineRecord>& record() const { return _record; }

private:
    std::weak_ptr<CoroutineRecord> _record;
};

}  // namespace Engine

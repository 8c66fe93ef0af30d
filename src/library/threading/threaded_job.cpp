/*
 * Runs one piece of work on its own thread and completes it on the thread that polls. Run sets the
 * done flag last; Update, called directly or through WaitFor, sees it, joins the worker and calls
 * OnFinished.
 */
#include "library/threading/threaded_job.h"

#include <pthread.h>
#include <sched.h>

#include "engine/core/log.h"

namespace PebblewickGames::Library::Threading::MultiThreading {

ThreadedJob::~ThreadedJob() { StopAndWait(); }

void ThreadedJob::StopAndWait() {
    _abort.store(true, std::memory_order_relaxed);
    Join();
}

bool ThreadedJob::Start() {
    if (IsRunning()) return false;
    // Assigning to a std::thread that is still joinable terminates the program.
    Join();  // a finished earlier run
    m_IsDone.store(false, std::memory_order_relaxed);
    // Cleared before the thread exists, or the new work could see an old abort request.
    _abort.store(false, std::memory_order_relaxed);
    _finishedReported = false;
    m_Thread = std::thread([this] { Run(); });
    return true;
}

void ThreadedJob::Run() {
    ThreadFunction();
    m_IsDone.store(true, std::memory_order_release);
}

bool ThreadedJob::Update() {
    if (!IsDone()) return false;
    if (!_finishedReported) {
        // Set before OnFinished(), so a Start() made from there can clear it for the next run.
        _finishedReported = true;
        Join();
        OnFinished();
    }
    return true;
}

Engine::Task ThreadedJob::WaitFor() {
    while (!Update()) co_await Engine::NextFrame{};
}

void ThreadedJob::SetAffinity() {
    _background = true;
    // Without a started worker only the background mark is set.
    if (!m_Thread.joinable()) return;
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(m_Thread.native_handle(), &policy, &param) != 0) return;
    param.sched_priority = sched_get_priority_max(policy);
    // An unprivileged process may not raise it; the work still runs at the normal priority.
    if (pthread_setschedparam(m_Thread.native_handle(), policy, &param) != 0) {
        Engine::Log::Debug("ThreadedJob: the worker keeps its normal priority");
    }
}

void ThreadedJob::Abort() { _abort.store(true, std::memory_order_relaxed); }

void ThreadedJob::Join() {
    if (m_Thread.joinable()) m_Thread.join();
}

}  // namespace PebblewickGames::Library::Threading::MultiThreading

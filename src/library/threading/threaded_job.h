#pragma once
// Work on a worker thread, finished on the main thread:
//
//   class BakeJob : public Threading::MultiThreading::ThreadedJob {
//       void ThreadFunction() override { /* worker thread: no engine calls */ }
//       void OnFinished() override { /* main thread: use the result */ }
//   };
//   job.Start();  then each frame: if (job.Update()) ...   or   StartCoroutine(job.WaitFor());
//
// The done flag is written with release order by the worker and read with acquire order here, so
// what ThreadFunction produced is visible once Update() sees it. Abort() asks the work to stop:
// ThreadFunction checks AbortRequested() (the thread is never killed mid-way).
#include <atomic>
#include <thread>

#include "engine/core/task.h"

namespace PebblewickGames::Library::Threading::MultiThreading {

class ThreadedJob {
public:
    ThreadedJob() = default;
    // Waits for a running worker after asking it to stop: the work must not outlive the job. A derived
    // job whose work may still run when it is destroyed calls StopAndWait() in its own destructor,
    // before its members go.
    virtual ~ThreadedJob();
    ThreadedJob(const ThreadedJob&) = delete;
    ThreadedJob& operator=(const ThreadedJob&) = delete;

    // Starts the worker; false when one is already running.
    bool Start();
    // Main thread. False while the work runs (or was never started); once done, OnFinished() and true.
    virtual bool Update();
    // A frame task that calls Update() every frame until it reports done.
    Engine::Task WaitFor();
    // The worker at the highest priority it may have, marked as background work.
    void SetAffinity();
    void Abort();
    void StopAndWait();

    bool IsDone() const { return m_IsDone.load(std::memory_order_acquire); }
    bool IsRunning() const { return m_Thread.joinable() && !IsDone(); }
    bool IsBackground() const { return _background; }

protected:
    // Worker thread.
    virtual void ThreadFunction() {}
    // Main thread, once.
    virtual void OnFinished() {}
    bool AbortRequested() const { return _abort.load(std::memory_order_relaxed); }

private:
    void Run();
    void Join();

    std::thread m_Thread;
    std::atomic<bool> m_IsDone{false};
    std::atomic<bool> _abort{false};
    bool _background = false;
    bool _finishedReported = false;
};

}  // namespace PebblewickGames::Library::Threading::MultiThreading

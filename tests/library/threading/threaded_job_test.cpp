// A job really works on another thread and is finished on the main thread, polled by a frame task.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "library/threading/threaded_job.h"

namespace MultiThreading = PebblewickGames::Library::Threading::MultiThreading;

namespace {

class SumJob : public MultiThreading::ThreadedJob {
public:
    explicit SumJob(std::atomic<bool>* gate = nullptr) : _gate(gate) {}
    ~SumJob() override { StopAndWait(); }

    std::vector<long long> result;  // written by the worker, read on the main thread after the end
    std::thread::id workerThread, finishedThread;
    int finishedCalls = 0;

protected:
    void ThreadFunction() override {
        workerThread = std::this_thread::get_id();
        while (_gate && !_gate->load() && !AbortRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        long long sum = 0;
        for (int i = 1; i <= 100000; ++i) {
            sum += i;
            if (i % 25000 == 0) result.push_back(sum);
        }
    }
    void OnFinished() override {
        finishedThread = std::this_thread::get_id();
        ++finishedCalls;
    }

private:
    std::atomic<bool>* _gate;
};

class Waiter : public Engine::Behaviour {
public:
    SumJob* job = nullptr;
    bool done = false;
    void Start() override { StartCoroutine(Wait()); }
    Engine::Task Wait() {
        co_await job->WaitFor();
        done = true;
    }
};

TEST(ThreadedJob, WorksOnAnotherThreadAndFinishesOnTheMainOne) {
    Engine::Runtime rt;
    std::atomic<bool> gate{false};
    SumJob job(&gate);
    EXPECT_FALSE(job.Update());  // not started
    ASSERT_TRUE(job.Start());
    EXPECT_FALSE(job.Start());   // one worker at a time
    auto* waiter = Engine::GameObject::Create("Waiter")->AddComponent<Waiter>();
    waiter->job = &job;
    for (int i = 0; i < 5; ++i) rt.Step(1.0f / 60);
    EXPECT_FALSE(waiter->done);  // the worker waits at the gate
    EXPECT_EQ(job.finishedCalls, 0);

    gate = true;
    for (int i = 0; i < 2000 && !waiter->done; ++i) {
        rt.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(waiter->done);
    EXPECT_TRUE(job.IsDone());
    EXPECT_NE(job.workerThread, std::this_thread::get_id());
    EXPECT_EQ(job.finishedThread, std::this_thread::get_id());
    EXPECT_EQ(job.result, (std::vector<long long>{312512500LL, 1250025000LL, 2812537500LL, 5000050000LL}));
    EXPECT_TRUE(job.Update());
    EXPECT_EQ(job.finishedCalls, 1);  // once
}

TEST(ThreadedJob, AbortAsksTheWorkToStop) {
    std::atomic<bool> gate{false};  // never opened: only the abort lets the worker go on
    SumJob job(&gate);
    job.Start();
    job.SetAffinity();
    EXPECT_TRUE(job.IsBackground());
    job.Abort();
    for (int i = 0; i < 5000 && !job.IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(job.Update());
    // It can run again.
    gate = true;
    EXPECT_TRUE(job.Start());
    for (int i = 0; i < 5000 && !job.Update(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(job.finishedCalls, 2);
}

TEST(ThreadedJob, DestroyingARunningJobWaitsForIt) {
    std::atomic<bool> gate{false};
    auto job = std::make_unique<SumJob>(&gate);
    job->Start();
    job.reset();  // asks to stop, then waits: no worker is left touching freed memory
    SUCCEED();
}

}  // namespace

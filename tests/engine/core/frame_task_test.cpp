// Frame tasks and delayed calls: which clock they wait on, nesting, and when they stop.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "support/log_capture.h"

namespace {

// A behaviour whose coroutines write what they reach into log or count into ticks, so a test can
// start one, step the runtime and compare. Calling a coroutine method only builds its task:
// nothing in the body runs until StartCoroutine takes it, and then it runs straight to its first
// wait. The fields are public because the tests read them and flip flag between frames.
class Worker : public Engine::Behaviour {
public:
    std::vector<std::string> log;
    bool flag = false;
    // Raised both by IForever and by the "Tick" method, so a test that uses the two together sees
    // their sum.
    int ticks = 0;

    Engine::Task IGameWait() {
        co_await Engine::WaitForSeconds{1.0f};
        log.push_back("game");
    }
    Engine::Task IRealWait() {
        co_await Engine::WaitForSecondsRealtime{1.0f};
        log.push_back("real");
    }
    Engine::Task IChild() {
        log.push_back("child-begin");
        co_await Engine::NextFrame{};
        log.push_back("child-end");
    }
    Engine::Task IParent() {
        log.push_back("parent-begin");
        co_await IChild();
        log.push_back("parent-end");
    }
    // The condition reads flag through this each time it is checked, so a change made by the test
    // between two frames is seen.
    Engine::Task IUntilFlag() {
        co_await Engine::WaitUntil{[this] { return flag; }};
        log.push_back("until");
    }
    // Counts before it waits: starting it adds 1 at once and each later frame adds 1 more. It has
    // no end of its own, so it runs until something stops it.
    Engine::Task IForever() {
        for (;;) {
            ++ticks;
            co_await Engine::NextFrame{};
        }
    }
    // Gives Invoke, InvokeRepeating and CancelInvoke the names they work with. A name not listed
    // here is an unknown method to them.
    void Methods(Engine::MethodVisitor& m) override {
        m("Tick", [this] { ++ticks; });
        m("Say", [this] { log.push_back("say"); });
    }
};

struct FrameTasks : ::testing::Test {
    Engine::Runtime rt;
    Worker* w = nullptr;
    void SetUp() override {
        rt.registry().Add<Worker>("Worker");
        // Active and enabled from the start, which StartCoroutine needs. The raw pointer is good
        // only until a test destroys the object.
        w = Engine::GameObject::Create("W")->AddComponent<Worker>();
    }
    // Steps of 0.1 s unless told otherwise, so the count reads as tenths of a second of real time,
    // and of game time while the time scale is 1.
    void Frames(int n, float step = 0.1f) {
        for (int i = 0; i < n; ++i) rt.Step(step);
    }
};

TEST_F(FrameTasks, GameTimeWaitsStopWhilePausedRealTimeWaitsGoOn) {
    w->StartCoroutine(w->IGameWait());
    w->StartCoroutine(w->IRealWait());
    Engine::Time::SetTimeScale(0);
    // Fifteen steps make 1.5 s of real time, past the one-second wait, while the game clock has
    // not moved at all.
    Frames(15);
    EXPECT_EQ(w->log, std::vector<std::string>{"real"});
    Engine::Time::SetTimeScale(1);
    // Eleven steps make 1.1 s, so the result does not hang on how ten rounded steps of 0.1 add up
    // to 1.
    Frames(11);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(FrameTasks, NestedTaskRunsToItsEndBeforeTheParentGoesOn) {
    w->StartCoroutine(w->IParent());
    EXPECT_EQ(w->log, (std::vector<std::string>{"parent-begin", "child-begin"}));  // runs at once until its first wait
    // One frame is enough for both endings: the child passes its NextFrame and finishes, and the
    // parent goes on in that same frame without a wait of its own.
    rt.Step(0.016f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
}

TEST_F(FrameTasks, AFailingOrStoppedNestedTaskEndsItsParentToo) {
    // These lambdas take the worker as a parameter and capture nothing. A coroutine keeps its
    // parameters in its own frame, but captures stay in the lambda object and would dangle if that
    // went first.
    auto failing = [](Worker& self) -> Engine::Task {
        co_await Engine::NextFrame{};
        self.log.push_back("child-fails");
        throw std::runtime_error("pump jammed");
    };
    auto stopping = [](Worker& self) -> Engine::Task {
        co_await Engine::NextFrame{};
        self.log.push_back("child-stops");
        self.StopAllCoroutines();  // from inside: the chain ends at this task's end
    };
    // The child task is moved into this coroutine's frame and awaited from there, so it lives as
    // long as the parent does. The two log lines after the await show how far the parent got if it
    // was wrongly resumed.
    auto parent = [](Worker& self, Engine::Task child) -> Engine::Task {
        co_await std::move(child);
        self.log.push_back("parent-goes-on");
        co_await Engine::NextFrame{};
        self.log.push_back("parent-next-frame");
    };
    // Set up before any frame runs, so that the error from the throwing child is caught.
    Testing::LogCapture logs;
    w->StartCoroutine(parent(*w, failing(*w)));
    w->StartCoroutine(parent(*w, stopping(*w)));
    // Both children end in the first frame. The other two frames give a parent that survived the
    // time to log "parent-goes-on" and "parent-next-frame", and neither may appear.
    Frames(3);
    EXPECT_EQ(w->log, (std::vector<std::string>{"child-fails", "child-stops"}));
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "pump jammed"));
}

TEST_F(FrameTasks, WaitUntilResumesOnTheFrameTheConditionHolds) {
    w->StartCoroutine(w->IUntilFlag());
    Frames(5);
    EXPECT_TRUE(w->log.empty());
    w->flag = true;
    // A single step after the flag is set: the wait may not take an extra frame to notice it.
    rt.Step(0.016f);
    EXPECT_EQ(w->log, std::vector<std::string>{"until"});
}

TEST_F(FrameTasks, DisablingDestroyingOrStoppingEndsTasks) {
    auto handle = w->StartCoroutine(w->IForever());
    rt.Step(0.016f);
    // One tick from the start itself and one from the frame.
    EXPECT_EQ(w->ticks, 2);
    w->StopCoroutine(handle);
    // Stopping also empties the caller's handle, so it can be tested to see whether a task is
    // still there.
    EXPECT_FALSE(handle);
    rt.Step(0.016f);
    EXPECT_EQ(w->ticks, 2);

    w->StartCoroutine(w->IForever());
    w->SetEnabled(false);
    w->SetEnabled(true);  // re-enabling does not bring a stopped task back
    rt.Step(0.016f);
    // Only the first step at the start was added, 2 + 1. Disabling came before the next frame
    // could resume the task.
    EXPECT_EQ(w->ticks, 3);

    w->StartCoroutine(w->IForever());
    w->StartCoroutine(w->IForever());
    w->StopAllCoroutines();
    rt.Step(0.016f);
    EXPECT_EQ(w->ticks, 5);  // each ran its first step at once, none after

    w->StartCoroutine(w->IForever());
    w->gameObject().SetActive(false);  // deactivating the object disables the behaviour
    w->gameObject().SetActive(true);
    rt.Step(0.016f);
    // Again one tick from the start, 5 + 1, and none from the frame after the object was switched
    // off and on.
    EXPECT_EQ(w->ticks, 6);

    w->StartCoroutine(w->IForever());
    // Destruction waits for the end of the first step. After that w is gone and its counters can't
    // be read, so the check here is that both steps return.
    Engine::Destroy(&w->gameObject());
    rt.Step(0.016f);
    rt.Step(0.016f);  // the frame frame after destruction must not touch the dead task
}

TEST_F(FrameTasks, WaitWhileAndEndOfFrameResumeAtTheirPointsOfTheFrame) {
    struct Late : Engine::Behaviour {
        std::vector<std::string>* log = nullptr;
        void Update() override { log->push_back("update"); }
        void LateUpdate() override { log->push_back("late"); }
    };
    auto* late = w->gameObject().AddComponent<Late>();
    // Must be set before the first step, because both hooks write through the pointer without
    // testing it.
    late->log = &w->log;
    rt.Step(0.016f);  // Late's Start
    // Drops the "update" and "late" of the warm-up frame, which would otherwise stand at the front
    // of the expected order.
    w->log.clear();
    auto endOfFrame = [](Worker& self) -> Engine::Task {
        co_await Engine::WaitForEndOfFrame{};
        self.log.push_back("end of frame");
    };
    auto whileFlag = [](Worker& self) -> Engine::Task {
        co_await Engine::WaitWhile{[&self] { return self.flag; }};
        self.log.push_back("while");
    };
    // Holds the WaitWhile back for the first frame, so that only the end-of-frame task shows up
    // there, after LateUpdate.
    w->flag = true;
    w->StartCoroutine(endOfFrame(*w));
    w->StartCoroutine(whileFlag(*w));
    rt.Step(0.016f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"update", "late", "end of frame"}));
    w->flag = false;
    w->log.clear();
    rt.Step(0.016f);
    // With the flag down the waiting task resumes between Update and LateUpdate, not at the end of
    // the frame.
    EXPECT_EQ(w->log, (std::vector<std::string>{"update", "while", "late"}));
}

TEST_F(FrameTasks, StartingOnAnInactiveBehaviourWarnsAndDoesNothing) {
    Testing::LogCapture logs;
    w->gameObject().SetActive(false);
    auto handle = w->StartCoroutine(w->IForever());
    EXPECT_FALSE(handle);
    // Not even the part before the first wait has run, though on an active behaviour it would have
    // run at once.
    EXPECT_EQ(w->ticks, 0);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Warning, "inactive"));
}

TEST_F(FrameTasks, InvokeByNameOnGameTime) {
    w->Invoke("Say", 0.5f);
    // The first call comes after 0.2 s and the next ones 0.2 s apart.
    w->InvokeRepeating("Tick", 0.2f, 0.2f);
    EXPECT_TRUE(w->IsInvoking("Say"));
    // Now at 0.4 s, still short of the 0.5 s that "Say" waits for. The next frame reaches it.
    Frames(4);
    EXPECT_TRUE(w->log.empty());
    Frames(1);
    EXPECT_EQ(w->log, std::vector<std::string>{"say"});
    EXPECT_FALSE(w->IsInvoking("Say"));
    Frames(5);  // 1.0 s in: ticks at 0.2, 0.4, 0.6, 0.8, 1.0
    EXPECT_EQ(w->ticks, 5);
    Engine::Time::SetTimeScale(0);
    // Ten frames without game time: a repeating call neither fires nor saves up calls for later.
    Frames(10);
    EXPECT_EQ(w->ticks, 5);
    Engine::Time::SetTimeScale(1);
    w->CancelInvoke("Tick");
    Frames(10);
    EXPECT_EQ(w->ticks, 5);

    w->Invoke("Say", 0.5f);
    w->InvokeRepeating("Tick", 0.1f, 0.1f);
    EXPECT_TRUE(w->IsInvoking());
    EXPECT_TRUE(w->IsInvoking("Tick"));
    w->CancelInvoke();  // every pending call of this behaviour
    EXPECT_FALSE(w->IsInvoking());
    // One second, long enough for "Say" and for ten ticks had either call survived the cancel.
    Frames(10);
    EXPECT_EQ(w->ticks, 5);
    EXPECT_EQ(w->log, std::vector<std::string>{"say"});
}

// Each behaviour owns its tasks and calls: stopping, disabling or deactivating one leaves the
// others' running, and a task stopped from another's frame ends cleanly.
TEST_F(FrameTasks, StoppingOneBehaviourLeavesTheOthersTasksAndCalls) {
    auto* other = Engine::GameObject::Create("Other")->AddComponent<Worker>();
    // Shares w's object while other has its own, so deactivating w's object must reach this one
    // too and leave other alone.
    auto* sibling = w->gameObject().AddComponent<Worker>();
    for (Worker* each : {w, other, sibling}) {
        each->StartCoroutine(each->IForever());
        each->InvokeRepeating("Tick", 0.1f, 0.1f);
    }
    Frames(2);
    // Later counts are compared with this value, so the ticks of the two shared frames need not be
    // worked out.
    const int before = other->ticks;
    sibling->SetEnabled(false);  // its tasks stop; its calls wait (they are cancelled on deactivation)
    EXPECT_TRUE(sibling->IsInvoking("Tick"));
    w->gameObject().SetActive(false);
    EXPECT_FALSE(w->IsInvoking()) << "deactivating cancels the object's calls";
    EXPECT_FALSE(sibling->IsInvoking());
    const int stopped = w->ticks;
    Frames(3);
    EXPECT_EQ(w->ticks, stopped);
    EXPECT_EQ(other->ticks, before + 3 * 2) << "one task step and one call each frame";
    EXPECT_TRUE(other->IsInvoking("Tick"));

    // Ends tasks only. The repeating call is kept apart from them and needs its own cancel below.
    other->StopAllCoroutines();
    Frames(1);
    EXPECT_EQ(other->ticks, before + 3 * 2 + 1) << "only the calls go on";
    other->CancelInvoke("Tick");
    EXPECT_FALSE(other->IsInvoking());
}

TEST_F(FrameTasks, InvokingAnUnknownMethodLogsAnError) {
    Testing::LogCapture logs;
    w->Invoke("NoSuchMethod", 0);
    rt.Step(0.016f);
    EXPECT_TRUE(logs.Contains(Engine::LogLevel::Error, "NoSuchMethod"));
    // The failed call is dropped, not kept and tried again on the next frame.
    EXPECT_FALSE(w->IsInvoking());
}

TEST_F(FrameTasks, ClocksFollowTimeScaleAndOnlyGameTimeIsCappedAfterAStall) {
    struct Probe : Engine::Behaviour {
        // Starts at a value no step can have, so the check below also fails if FixedUpdate never
        // ran.
        float fixedDelta = -1;
        void FixedUpdate() override { fixedDelta = Engine::Time::deltaTime(); }
    };
    auto* probe = w->gameObject().AddComponent<Probe>();
    struct Step {
        float timeScale, frame;
        float delta, unscaledDelta;
        double time, unscaledTime;
    };
    // The rows run in order on one runtime, and the two time columns are running totals. In row
    // two 0.1 s at scale 0.5 gives a delta of 0.05 and brings game time from 0.1 to 0.15. In the
    // last row game time gains 1/3 and real time the full 2 s, 0.3 + 2 = 2.3. A row moved or put
    // in between changes the totals of all rows after it.
    const Step steps[] = {
        {1.0f, 0.1f, 0.1f, 0.1f, 0.1, 0.1},
        {0.5f, 0.1f, 0.05f, 0.1f, 0.15, 0.2},
        {0.0f, 0.1f, 0.0f, 0.1f, 0.15, 0.3},     // paused: game time stands, real time goes on
        {1.0f, 2.0f, 1.0f / 3, 2.0f, 0.15 + 1.0 / 3, 2.3},  // a two-second stall counts as a third of a second of game time
    };
    // Taken as the base, so only the growth by one per step is checked, paused frames included.
    long long frame = Engine::Time::frameCount();
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "timeScale " << s.timeScale << ", frame " << s.frame);
        Engine::Time::SetTimeScale(s.timeScale);
        rt.Step(s.frame);
        EXPECT_EQ(Engine::Time::frameCount(), ++frame);
        EXPECT_NEAR(Engine::Time::deltaTime(), s.delta, 1e-6);
        EXPECT_NEAR(Engine::Time::unscaledDeltaTime(), s.unscaledDelta, 1e-6);
        EXPECT_NEAR(Engine::Time::timeAsDouble(), s.time, 1e-6);
        EXPECT_NEAR(Engine::Time::unscaledTimeAsDouble(), s.unscaledTime, 1e-6);
        EXPECT_NEAR(Engine::Time::realtimeSinceStartup(), s.unscaledTime, 1e-5);
    }
    EXPECT_FLOAT_EQ(Engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(probe->fixedDelta, 0.02f);  // inside FixedUpdate, deltaTime is the fixed step
    Engine::Time::SetTimeScale(-3);
    // A negative scale is held at 0, so game time can stop but never run backwards.
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
}

TEST_F(FrameTasks, FixedUpdateRunsAtTheFixedStepOfGameTime) {
    struct Counter : Engine::Behaviour {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = w->gameObject().AddComponent<Counter>();
    for (int i = 0; i < 30; ++i) rt.Step(1.0f / 60.0f);  // 0.5 s
    // 0.5 s / 0.02 s = 25. A frame of 1/60 s is shorter than the fixed step, so some frames run no
    // FixedUpdate and the remainder has to carry over.
    EXPECT_EQ(c->fixed, 25);
    Engine::Time::SetTimeScale(0);
    for (int i = 0; i < 30; ++i) rt.Step(1.0f / 60.0f);
    EXPECT_EQ(c->fixed, 25);
}

}  // namespace

// Sequences: the timeline of appended, joined and inserted tweens, intervals and callbacks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"

namespace {

using Engine::Ease;
using Engine::Sequence;
using Engine::Tween;

// One eighth is exact in binary, so frame times add up without error and the millisecond labels in
// the traces come out whole.
constexpr float kStep = 0.125f;

// Keeps its own clock next to the Runtime, so that callbacks can write down the time at which they
// fired.
struct World {
    Engine::Runtime rt;
    std::vector<std::string> trace;
    double now = 0;
    void Frame() {
        now += kStep;  // callbacks inside the step see the time it ends at
        rt.Step(kStep);
    }
    // Takes a point in time and not a duration, so calls in a row continue from where the last one
    // stopped. The small margin prevents an extra frame from rounding.
    void RunUntil(double t) {
        while (now < t - 1e-9) Frame();
    }
    // The returned callback reads the clock when it fires, not when it is made. It holds a pointer
    // to this World, which must therefore outlive the tween.
    Engine::TweenCallback Mark(std::string what) {
        return [this, what] { trace.push_back(what + "@" + std::to_string(static_cast<int>(now * 1000))); };
    }
};

TEST(Sequence, TimelineOfAppendJoinInsertIntervalAndCallbacks) {
    World w;
    auto* item = Engine::GameObject::Create("Item");
    float alpha = 0;
    Sequence s = Tween::Sequence();
    // The move takes 0 to 1 and the scale joins at 0. The interval runs to 1.5, where the callback
    // sits, and the fade takes 1.5 to 2. The lift is inserted at 0.25 and leaves the end where it
    // was, so the length is 2.
    s.Append(Tween::Move(item->transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(w.Mark("moved")))
        .Join(Tween::Scale(item->transform(), 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete(w.Mark("scaled")))
        .AppendInterval(0.5f)
        .AppendCallback(w.Mark("callback"))
        .Append(Tween::Float([&] { return alpha; }, [&](float a) { alpha = a; }, 1, 0.5f)
                    .SetEase(Ease::Linear)
                    .OnStart(w.Mark("fade start")))
        .Insert(0.25f, Tween::MoveY(item->transform(), 1, 0.25f).SetEase(Ease::Linear).OnStart(w.Mark("lift")))
        .OnComplete(w.Mark("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);

    w.RunUntil(0.5);
    EXPECT_NEAR(item->transform().position().x, 2, 1e-5f);   // move halfway
    EXPECT_NEAR(item->transform().localScale().x, 2, 1e-5f);  // joined scale done
    EXPECT_NEAR(item->transform().position().y, 1, 1e-5f);    // inserted lift done
    w.RunUntil(1.5);
    // At 1.5 the fade has started but covered no time, so the value is still at its start.
    EXPECT_FLOAT_EQ(alpha, 0);
    w.RunUntil(1.75);
    EXPECT_NEAR(alpha, 0.5f, 1e-5f);
    w.RunUntil(2.5);
    EXPECT_FLOAT_EQ(alpha, 1);
    EXPECT_FALSE(s.IsActive());
    // An entry fires in the frame that reaches its time. At 1500 the callback comes before the
    // fade's start because it was appended first.
    const std::vector<std::string> expected{"lift@250", "scaled@500", "moved@1000", "callback@1500",
                                            "fade start@1500", "done@2000"};
    EXPECT_EQ(w.trace, expected);
}

TEST(Sequence, PrependAndJoinAfterAnInterval) {
    World w;
    float a = 0, b = 0, c = 0;
    Sequence s = Tween::Sequence();
    s.Append(Tween::Float([&] { return a; }, [&](float x) { a = x; }, 1, 1.0f).OnStart(w.Mark("a")))
        .AppendInterval(1)
        .Join(Tween::Float([&] { return b; }, [&](float x) { b = x; }, 1, 0.5f).OnStart(w.Mark("b")))
        .Prepend(Tween::Float([&] { return c; }, [&](float x) { c = x; }, 1, 0.25f).OnStart(w.Mark("c")));
    // The prepended 0.25 s shifts all the rest: a starts at 0.25 and the interval spans 1.25 to
    // 2.25. Joining after an interval means starting together with it, so b starts at 1.25 and
    // ends inside it.
    EXPECT_FLOAT_EQ(s.Duration(), 2.25f);
    w.RunUntil(3);
    // c starts at time 0 but is marked 125, because the first frame ends there.
    EXPECT_EQ(w.trace, (std::vector<std::string>{"c@125", "a@250", "b@1250"}));
}

TEST(Sequence, JoinAfterACallbackRunsFromTheCallbacksTime) {
    World w;
    float a = 0, b = 0, c = 0;
    Sequence s = Tween::Sequence();
    s.Append(Tween::Float([&] { return a; }, [&](float x) { a = x; }, 1, 1.0f).OnStart(w.Mark("a")))
        .AppendCallback(w.Mark("appended"))
        .Join(Tween::Float([&] { return b; }, [&](float x) { b = x; }, 1, 0.5f).OnStart(w.Mark("b")))
        .InsertCallback(0.5f, w.Mark("inserted"))
        .Join(Tween::Float([&] { return c; }, [&](float x) { c = x; }, 1, 0.25f).OnStart(w.Mark("c")));
    // A callback has no length, so a tween joined to it starts at the callback's time. b runs from
    // 1 to 1.5 and sets the length, while c runs from 0.5 to 0.75.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    w.RunUntil(2);
    EXPECT_EQ(w.trace, (std::vector<std::string>{"a@125", "inserted@500", "c@500", "appended@1000", "b@1000"}));
}

TEST(Sequence, LoopsReplayCallbacksAndKillTakesTheChildren) {
    World w;
    int ticks = 0;
    float v = 0;
    Tween child = Tween::Float([&] { return v; }, [&](float x) { v = x; }, 1, 0.5f).SetEase(Ease::Linear);
    Sequence s = Tween::Sequence();
    s.AppendCallback([&] { ++ticks; }).Append(child).SetLoops(3);
    w.RunUntil(1.25);
    // Each loop lasts 0.5 s, so the callback at its start fires at 0, 0.5 and 1.0. At 1.25 the
    // third loop is halfway, which gives the 0.5 below.
    EXPECT_EQ(ticks, 3);
    EXPECT_NEAR(v, 0.5f, 1e-5f);  // the child restarted from its start value
    child.Kill();                 // a child belongs to its sequence: its own handle cannot stop it
    EXPECT_TRUE(child.IsActive());
    s.Kill();
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(child.IsActive());
    // The child still counted as alive after its own Kill, so only the sequence's Kill can bring
    // the total to zero.
    EXPECT_EQ(Tween::TotalActiveTweens(), 0);
}

TEST(Sequence, ARestartedLoopRewindsItsChildren) {
    World w;
    auto* item = Engine::GameObject::Create("Item");
    Sequence s = Tween::Sequence();
    s.Append(Tween::Move(item->transform(), {4, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::Scale(item->transform(), 2.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2);
    w.RunUntil(0.875);
    // The scale runs from 0.5 to 1.0, so at 0.875 it is three quarters done: 1 + 0.75.
    EXPECT_NEAR(item->transform().localScale().x, 1.75f, 1e-5f);
    w.RunUntil(1.25);  // halfway through the second move: the scale is back at its start
    EXPECT_NEAR(item->transform().position().x, 2, 1e-5f);
    // Without the rewind the scale would stay at 2 through the second move, until its own turn
    // came round again.
    EXPECT_FLOAT_EQ(item->transform().localScale().x, 1);
    w.RunUntil(2.0);
    EXPECT_FLOAT_EQ(item->transform().localScale().x, 2);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, YoyoPlaysBackwardsAndCompleteJumpsToTheEnd) {
    World w;
    float v = 0;
    Sequence s = Tween::Sequence();
    s.Append(Tween::Float([&] { return v; }, [&](float x) { v = x; }, 4, 1.0f).SetEase(Ease::Linear))
        .SetLoops(2, Engine::LoopType::Yoyo);
    w.RunUntil(1.25);
    // At 1.25 the second loop has gone a quarter of the way back from 4, which leaves 3.
    EXPECT_NEAR(v, 3, 1e-5f);
    w.RunUntil(2.0);
    EXPECT_NEAR(v, 0, 1e-5f);

    bool done = false;
    Sequence t = Tween::Sequence();
    t.AppendInterval(5).Append(Tween::Float([&] { return v; }, [&](float x) { v = x; }, 9, 1.0f)).OnComplete([&] {
        done = true;
    });
    w.Frame();
    // Only one frame of a 6 s timeline has run. Complete must still take the value to 9, though
    // its tween had not started, and call OnComplete before returning.
    t.Complete();
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(v, 9);
}

TEST(Sequence, AChildWhoseTargetDiesIsSkippedQuietly) {
    World w;
    auto* a = Engine::GameObject::Create("A");
    auto* b = Engine::GameObject::Create("B");
    Sequence s = Tween::Sequence();
    s.Append(Tween::Move(a->transform(), {1, 0, 0}, 0.5f)).Append(Tween::Move(b->transform(), {2, 0, 0}, 0.5f));
    w.Frame();
    // The first target goes away in the middle of its move. The sequence must carry on, so that b
    // still moves in its turn and the sequence ends by itself.
    Engine::Destroy(a);
    w.RunUntil(1.5);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(b->transform().position().x, 2);
}

}  // namespace

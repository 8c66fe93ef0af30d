// Single tweens driven by a headless runtime: values over time, loops, delays, clocks, kills and
// target lifetime.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/log_capture.h"

namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Tween;

constexpr float kStep = 0.125f;  // exact in binary, so times add up without drift

// Tests talk in seconds here, and Run turns them into fixed steps.
struct World {
    Engine::Runtime rt;
    Engine::GameObject* Make(const char* name = "Box") { return Engine::GameObject::Create(name); }
    void Run(float seconds) {
        // Only whole steps are run, so a duration that is not a multiple of kStep is rounded up.
        // The small margin avoids one step too many.
        for (float t = 0; t < seconds - 1e-6f; t += kStep) rt.Step(kStep);
    }
};

TEST(Tween, MoveFollowsItsEase) {
    World w;
    auto* box = w.Make();
    Tween t = Tween::Move(box->transform(), {10, 0, 0}, 1.0f).SetEase(Ease::OutQuad);
    w.Run(0.5f);
    EXPECT_NEAR(box->transform().position().x, 7.5f, 1e-4f);  // OutQuad(0.5) = 0.75
    EXPECT_TRUE(t.IsPlaying());
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(box->transform().position().x, 10);
    // The handle stays usable after the tween has ended and simply reports it as inactive.
    EXPECT_FALSE(t.IsActive());  // auto-killed on completion
}

TEST(Tween, TransformHelpersReachTheirTargets) {
    World w;
    auto* box = w.Make();
    auto* child = w.Make("Child");
    child->transform().SetParent(&box->transform(), false);
    // With the parent away from the origin, local and world positions of the child differ, so a
    // helper that wrote the wrong one would be noticed.
    box->transform().SetPosition({0, 0, 5});
    Tween::LocalMove(child->transform(), {1, 2, 3}, 0.5f);
    Tween::Scale(box->transform(), 2.0f, 0.5f);
    Tween::Rotate(box->transform(), glm::vec3(0, 90, 0), 0.5f);
    // The delay lets this tween start just when LocalMove has brought y to 2, so the two do not
    // write y at the same time. It then takes y to 4.
    Tween::LocalMoveY(child->transform(), 4, 0.25f).SetDelay(0.5f);
    w.Run(1.0f);
    EXPECT_NEAR(child->transform().localPosition().x, 1, 1e-5f);
    EXPECT_NEAR(child->transform().localPosition().y, 4, 1e-5f);
    EXPECT_NEAR(box->transform().localScale().x, 2, 1e-5f);
    const glm::vec3 f = box->transform().forward();
    // A turn of 90 degrees about y swings the forward axis from +z to +x.
    EXPECT_NEAR(f.x, 1, 1e-4f);
    EXPECT_NEAR(f.z, 0, 1e-4f);
}

TEST(Tween, DelayHoldsTheStartAndStartValuesAreReadWhenItEnds) {
    World w;
    auto* box = w.Make();
    int starts = 0;
    Tween::Move(box->transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    w.Run(0.25f);
    box->transform().SetPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    // 0.375 s have passed and the delay is 0.5 s, so the tween has neither started nor written to
    // the position.
    w.Run(0.125f);
    EXPECT_EQ(starts, 0);
    EXPECT_FLOAT_EQ(box->transform().position().x, 2);
    // This makes 1 s in all, of which the tween had 0.5 s after its delay.
    w.Run(0.625f);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(box->transform().position().x, 3, 1e-5f);  // halfway from 2 to 4
}

TEST(Tween, RealTimeRunsWhilePausedGameTimeStops) {
    World w;
    float game = 0, real = 0;
    Tween::Float([&] { return game; }, [&](float v) { game = v; }, 1, 1.0f).SetEase(Ease::Linear);
    // The flag puts this tween on real time, so the time scale of 0 set below stops only the other
    // one.
    Tween::Float([&] { return real; }, [&](float v) { real = v; }, 1, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    w.rt.time().timeScale = 0;
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(game, 0);
    EXPECT_NEAR(real, 0.5f, 1e-5f);
    w.rt.time().timeScale = 1;
    w.Run(0.5f);
    EXPECT_NEAR(game, 0.5f, 1e-5f);
    // The real-time tween has had both halves of a second and is done, while the other has had
    // only the second half.
    EXPECT_FLOAT_EQ(real, 1);
}

// The step count is the number of finished loops, with the last one included.
struct LoopCase {
    LoopType type;
    int loops;
    float after;     // seconds run
    float expected;  // value then (linear tween 0 -> 1 over 1 s)
    int stepCompletes;
};

TEST(Tween, Loops) {
    // Yoyo at 1.25 s is a quarter of the way back, 0.75, and an even number of loops ends at the
    // start value. Incremental adds the whole change for each loop, 2 + 0.5 at 2.5 s, and stays at
    // 3 once its three loops are over.
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 2.5f, 0.5f, 2},
        {LoopType::Restart, 3, 3.0f, 1.0f, 3},
        {LoopType::Yoyo, 2, 1.25f, 0.75f, 1},
        {LoopType::Yoyo, 2, 2.0f, 0.0f, 2},
        {LoopType::Incremental, 3, 2.5f, 2.5f, 2},
        {LoopType::Incremental, 3, 4.0f, 3.0f, 3},
    };
    for (const LoopCase& c : cases) {
        World w;
        float v = 0;
        int steps = 0;
        Tween::Float([&] { return v; }, [&](float x) { v = x; }, 1, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; });
        w.Run(c.after);
        EXPECT_NEAR(v, c.expected, 1e-5f) << static_cast<int>(c.type) << " loops " << c.loops << " after " << c.after;
        EXPECT_EQ(steps, c.stepCompletes) << static_cast<int>(c.type) << " after " << c.after;
    }
}

TEST(Tween, EndlessYoyoPulsesUntilKilled) {
    World w;
    auto* sign = w.Make();
    Tween pulse = Tween::Scale(sign->transform(), 1.2f, 0.5f).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
    // 10.25 s are 20 and a half loops, so the run stops in the middle of a growing loop at 1 + 0.2
    // * 0.75 = 1.15. After a whole even number of loops the scale would be back at 1 and the check
    // below would fail.
    w.Run(10.25f);
    EXPECT_TRUE(pulse.IsPlaying());
    EXPECT_GT(sign->transform().localScale().x, 1.0f);
    pulse.Kill();
    EXPECT_FALSE(pulse.IsActive());
    const float held = sign->transform().localScale().x;
    w.Run(0.5f);
    // Killing leaves the target where it was, with no return to the start value.
    EXPECT_FLOAT_EQ(sign->transform().localScale().x, held);
}

TEST(Tween, PauseHoldsGotoJumpsAndFixedStepTweensRunOnPhysicsSteps) {
    World w;
    float v = 0, fixed = 0;
    Tween t = Tween::Float([&] { return v; }, [&](float x) { v = x; }, 1, 1.0f).SetEase(Ease::Linear);
    Tween::Float([&] { return fixed; }, [&](float x) { fixed = x; }, 1, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(Engine::UpdateType::Fixed);
    w.Run(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Only the first tween is paused, so it holds at 0.25 while the fixed-step one goes on to
    // about 0.5.
    w.Run(0.25f);
    EXPECT_NEAR(v, 0.25f, 1e-5f);
    // The physics clock can lag behind the frames by up to one step, so the tolerance is just over
    // 0.02.
    EXPECT_NEAR(fixed, 0.5f, 0.021f);  // whole 0.02 s steps
    // Goto writes the value at once, without waiting for a frame, and leaves the tween paused.
    t.Goto(0.75f);
    EXPECT_NEAR(v, 0.75f, 1e-5f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // From 0.75 only a quarter of a second is left, so the tween finishes in this run.
    w.Run(0.25f);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, KillAndComplete) {
    World w;
    float v = 0;
    int completes = 0, kills = 0;
    // Each tween starts from whatever v holds when it starts and goes to 8, and both counters are
    // shared by the three tweens below.
    auto make = [&] {
        return Tween::Float([&] { return v; }, [&](float x) { v = x; }, 8, 1.0f)
            .OnComplete([&] { ++completes; })
            .OnKill([&] { ++kills; });
    };
    Tween a = make();
    w.Run(0.25f);
    a.Kill();  // stays where it is, no completion
    EXPECT_LT(v, 8);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);

    Tween b = make();
    w.Run(0.25f);
    b.Kill(true);  // jumps to the end first
    EXPECT_FLOAT_EQ(v, 8);
    EXPECT_EQ(completes, 1);
    // Ending with completion calls OnComplete and also OnKill, so both counters go up by one.
    EXPECT_EQ(kills, 2);

    // v stands at 8 after the last kill. Without the reset the next tween would run from 8 to 8,
    // and the check after Restart could not tell anything.
    v = 0;
    // Without auto-kill, completion stops the tween but keeps it alive, so OnKill does not fire
    // until the explicit Kill at the end.
    Tween c = make().SetAutoKill(false);
    c.Complete();
    EXPECT_FLOAT_EQ(v, 8);
    EXPECT_EQ(completes, 2);
    EXPECT_TRUE(c.IsActive());  // kept for a replay
    EXPECT_FALSE(c.IsPlaying());
    c.Restart();
    w.Run(0.125f);
    // Restart took the value back to the start, and one step of 0.125 s does not reach the end
    // again.
    EXPECT_LT(v, 8);
    EXPECT_TRUE(c.IsPlaying());
    b.Kill();  // a dead handle does nothing
    c.Kill();
    // One kill for each of the three tweens: the second Kill on b added nothing.
    EXPECT_EQ(kills, 3);
}

TEST(Tween, ATweenDiesQuietlyWithItsTarget) {
    World w;
    auto* box = w.Make();
    int callbacks = 0;
    Tween t = Tween::Move(box->transform(), {5, 0, 0}, 1.0f)
                  .OnUpdate([] {})
                  .OnComplete([&] { ++callbacks; })
                  .OnKill([&] { ++callbacks; });
    w.Run(0.25f);
    // The target goes away a quarter of the way through, and the tween has to notice by itself,
    // since nobody kills it.
    Engine::Destroy(box);
    w.Run(1.0f);
    EXPECT_FALSE(t.IsActive());
    // Not even OnKill fires when a tween ends because its target is gone.
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Tween::TotalActiveTweens(), 0);
}

// Game code may still hold the handle of a tween whose object is gone (a pooled money note's
// flight, a stack's move): ending it then calls nothing back, since the callbacks may reach into
// the dead object.
TEST(Tween, EndingATweenOfADeadTargetCallsNothingBack) {
    // The four calls by which game code can end or move a tween through its handle; each is tried
    // in a new world.
    enum class End { Kill, KillComplete, Complete, Goto };
    for (End end : {End::Kill, End::KillComplete, End::Complete, End::Goto}) {
        World w;
        auto* box = w.Make();
        int callbacks = 0;
        Tween t = Tween::Move(box->transform(), {5, 0, 0}, 1.0f)
                      .OnUpdate([&] { ++callbacks; })
                      .OnComplete([&] { ++callbacks; })
                      .OnKill([&] { ++callbacks; });
        w.Run(0.25f);
        // OnUpdate has already fired while the box was alive. The reset limits the count to what
        // happens after its death.
        callbacks = 0;
        // The object has to be gone before the next line, with no frame in between in which the
        // tween could be cleaned up first.
        Engine::DestroyImmediate(box);
        switch (end) {
            case End::Kill: t.Kill(); break;
            case End::KillComplete: t.Kill(true); break;
            case End::Complete: t.Complete(); break;
            // Goto does not normally end a tween, but with a dead target the handle must be
            // inactive afterwards here too.
            case End::Goto: t.Goto(0.9f); break;
        }
        EXPECT_EQ(callbacks, 0) << static_cast<int>(end);
        EXPECT_FALSE(t.IsActive()) << static_cast<int>(end);
    }
}

// A floating money label fades its canvas group; a ring fills its image; texts change colour.
TEST(Tween, UiFadesColoursAndFillsReachTheirTargetsAndDieWithTheirComponent) {
    World w;
    auto* label = w.Make("Label");
    auto* group = label->AddComponent<Engine::CanvasGroup>();
    auto* ring = label->AddComponent<Engine::Image>();
    auto* text = w.Make("Text")->AddComponent<Engine::Text>();
    // The fill starts from the value the image has when the tween begins, so it is set to 0 to
    // give a full run up to 1.
    ring->SetFillAmount(0);
    Tween::Fade(*group, 0, 0.5f).SetEase(Ease::Linear);
    Tween::FillAmount(*ring, 1, 1.0f).SetEase(Ease::Linear);
    Tween::Fade(*ring, 0.5f, 1.0f).SetEase(Ease::Linear);
    Tween::Color(*text, {1, 0, 0, 1}, 1.0f).SetEase(Ease::Linear);
    w.Run(0.25f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(ring->fillAmount(), 0.25f, 1e-5f);
    // The fade goes from 1 to 0.5, so a quarter of the way is 1 - 0.125. It runs on the same image
    // as the fill without disturbing it, as they write different properties.
    EXPECT_NEAR(ring->color.a, 0.875f, 1e-5f);
    w.Run(0.75f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 1);
    EXPECT_FLOAT_EQ(ring->color.a, 0.5f);
    EXPECT_EQ(text->color, glm::vec4(1, 0, 0, 1));

    int callbacks = 0;
    Tween::Fade(*group, 1, 1.0f).OnComplete([&] { ++callbacks; });
    // Only the component is destroyed and its object lives on. The tween is tied to the component
    // it writes to, so it must end all the same.
    w.rt.DestroyImmediate(group);
    w.Run(1.5f);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(Tween::TotalActiveTweens(), 0);
}

TEST(Tween, FromStartsAtTheGivenValue) {
    World w;
    auto* box = w.Make();
    box->transform().SetLocalScale(glm::vec3(1));
    // From turns the tween around: the given 0 becomes the start and the scale at the time of the
    // call, 1, becomes the end.
    Tween::Scale(box->transform(), 0.0f, 1.0f).SetEase(Ease::Linear).From();
    EXPECT_FLOAT_EQ(box->transform().localScale().x, 0);  // applied at once
    w.Run(0.5f);
    EXPECT_NEAR(box->transform().localScale().x, 0.5f, 1e-5f);
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(box->transform().localScale().x, 1);
}

TEST(Tween, RelativeAndCurveEase) {
    World w;
    auto* box = w.Make();
    box->transform().SetPosition({1, 0, 0});
    // Relative makes the target an offset from the start, so the box goes from 1 to 3. The lambda
    // takes the place of a named ease.
    Tween::Move(box->transform(), {2, 0, 0}, 1.0f).SetRelative().SetEase([](float t) { return t * t; });
    w.Run(0.5f);
    EXPECT_NEAR(box->transform().position().x, 1.5f, 1e-5f);  // 1 + 2 * 0.25
    w.Run(0.5f);
    EXPECT_FLOAT_EQ(box->transform().position().x, 3);
}

TEST(Tween, PathGoesThroughItsWaypointsAndLooksAhead) {
    World w;
    auto* money = w.Make();
    // Two equal straight legs: at half the time (linear ease) the mover is at the corner.
    Tween::Path(money->transform(), {{0, 0, 4}, {4, 0, 4}}, 1.0f, Engine::PathType::Linear)
        .SetEase(Ease::Linear)
        .SetLookAt(0.05f);
    // A quarter of the 8 units is 2, in the middle of the first leg. Looking ahead by 0.05 of the
    // path still ends on that leg, so the mover faces +z.
    w.Run(0.25f);
    EXPECT_NEAR(money->transform().position().z, 2, 1e-3f);
    EXPECT_NEAR(money->transform().forward().z, 1, 1e-3f);  // facing along the first leg
    w.Run(0.25f);
    EXPECT_NEAR(money->transform().position().x, 0, 1e-3f);
    EXPECT_NEAR(money->transform().position().z, 4, 1e-3f);
    w.Run(0.5f);
    EXPECT_NEAR(money->transform().position().x, 4, 1e-4f);
    // At the end no path is left to look ahead to, so the mover must keep the direction of the
    // last leg.
    EXPECT_NEAR(money->transform().forward().x, 1, 1e-3f);

    auto* curved = w.Make();
    const std::vector<glm::vec3> points{{2, 1, 0}, {4, 0, 2}};
    Tween::Path(curved->transform(), points, 1.0f).SetEase(Ease::Linear);
    w.Run(1.0f);
    // Without a path type given, only the landing on the last waypoint is checked, not the shape
    // in between.
    EXPECT_NEAR(glm::length(curved->transform().position() - points.back()), 0, 1e-4f);
}

TEST(Tween, JumpPeaksAtItsPowerAndLands) {
    World w;
    auto* item = w.Make();
    // A single jump of height 2 within 1 s. With a linear ease the middle of the flight is at half
    // the time, where x is halfway and y is at its peak.
    Tween::Jump(item->transform(), {4, 0, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    w.Run(0.5f);
    EXPECT_NEAR(item->transform().position().x, 2, 1e-5f);
    EXPECT_NEAR(item->transform().position().y, 2, 1e-5f);
    w.Run(0.5f);
    EXPECT_NEAR(item->transform().position().y, 0, 1e-5f);
    EXPECT_NEAR(item->transform().position().x, 4, 1e-5f);
}

TEST(Tween, PunchSwingsAndSettlesBack) {
    World w;
    auto* button = w.Make();
    Tween::PunchScale(button->transform(), glm::vec3(0.1f), 0.2f, 10, 1).SetEase(Ease::Linear);
    float largest = 1;
    // Eight steps of 0.025 s cover the 0.2 s exactly. The usual step of 0.125 s would see only two
    // points of the swing and could miss its largest size.
    for (int i = 0; i < 8; ++i) {
        w.rt.Step(0.025f);
        largest = std::max(largest, button->transform().localScale().x);
    }
    EXPECT_GT(largest, 1.01f);
    // The punch of 0.1 is the limit of the swing, which may not go above 1.1.
    EXPECT_LE(largest, 1.1f + 1e-5f);
    // The end value has to be the scale from before the punch, or repeated punches on a button
    // would add up.
    EXPECT_NEAR(button->transform().localScale().x, 1, 1e-5f);
}

TEST(Tween, DelayedCallAndVirtualValue) {
    World w;
    std::vector<float> seen;
    bool called = false;
    Tween::DelayedCall(0.5f, [&] { called = true; });
    // Has no target object, only a setter. The first frame gives 15 and the second 20, after which
    // the tween is over, so the third frame of the run adds no value.
    Tween::Value(10, 20, 0.25f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    w.Run(0.375f);
    EXPECT_FALSE(called);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 15);
    EXPECT_FLOAT_EQ(seen[1], 20);
    w.Run(0.125f);
    EXPECT_TRUE(called);
}

TEST(Tween, CapacityIsReservedAndGrowingBeyondItWarnsOnce) {
    World w;
    Testing::LogCapture log;
    // Room for 1250 tweens and 50 sequences, which the two loops below fill exactly.
    Tween::SetCapacity(1250, 50);
    float v = 0;
    for (int i = 0; i < 1250; ++i) Tween::Float([&] { return v; }, [&](float x) { v = x; }, 1, 1.0f);
    for (int i = 0; i < 50; ++i) Tween::Sequence();
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
    // The first tween over the limit must warn and still be created. The one after it must stay
    // silent, so the log is not filled by a busy scene.
    Tween::Float([&] { return v; }, [&](float x) { v = x; }, 1, 1.0f);
    Tween::Float([&] { return v; }, [&](float x) { v = x; }, 1, 1.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
    // 1250 tweens, 50 sequences and the 2 extra tweens. A sequence counts even while it is empty.
    EXPECT_EQ(Tween::TotalActiveTweens(), 1302);
    w.Run(1.0f);
    EXPECT_EQ(Tween::TotalActiveTweens(), 0);
    // Finished tweens went back to the pools: a new batch needs no new room.
    log.Clear();
    for (int i = 0; i < 1000; ++i) Tween::Float([&] { return v; }, [&](float x) { v = x; }, 1, 1.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST(Tween, KillByTargetAndCallbacksThatKillOrCreate) {
    World w;
    auto* box = w.Make();
    Tween::Move(box->transform(), {1, 0, 0}, 1.0f);
    Tween::Scale(box->transform(), 2.0f, 1.0f);
    EXPECT_TRUE(Tween::IsTweening(box));
    // Returns how many tweens were ended. The flag takes each to its end value first, which is why
    // the scale reads 2 without a single frame.
    EXPECT_EQ(Tween::Kill(box, true), 2);
    EXPECT_FLOAT_EQ(box->transform().localScale().x, 2);
    EXPECT_FALSE(Tween::IsTweening(box));

    // A callback that kills its own tween and starts the next one.
    int chain = 0;
    float v = 0;
    // Calls itself through the completion of the tween it starts: the first call makes one, its
    // end makes the second, and the third call stops. It is captured by reference, so it must stay
    // alive while these tweens run.
    std::function<void()> next = [&] {
        if (++chain < 3) Tween::Float([&] { return v; }, [&](float x) { v = x; }, 1, 0.125f).OnComplete(next);
    };
    // Declared before it is assigned so that the lambda can refer to it; by the time of the first
    // update it holds the running tween.
    Tween self;
    self = Tween::Float([&] { return v; }, [&](float x) { v = x; }, 1, 1.0f).OnUpdate([&] {
        // The tween is removed and a new one is added while the update that calls this is still
        // running, so the update has to cope with both.
        self.Kill();
        next();
    });
    // The first frame starts the chain and each link takes 0.125 s, so one second leaves plenty of
    // room for all three calls.
    w.Run(1.0f);
    EXPECT_EQ(chain, 3);
    EXPECT_FALSE(self.IsActive());
}

}  // namespace

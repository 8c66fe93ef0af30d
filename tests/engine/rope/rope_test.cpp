// The hose rope: it holds its length, its ends stay on their attachments, it rests on the ground
// and lies over rope colliders; at rest it sleeps until something touches it.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/rope/rope.h"

namespace {

using Engine::Rope;

struct World {
    Engine::Runtime rt;
    Engine::GameObject* a = nullptr;
    Engine::GameObject* b = nullptr;
    Rope* MakeRope(glm::vec3 from, glm::vec3 to, float length, int segments = 16) {
        a = Engine::GameObject::Create("Nozzle");
        b = Engine::GameObject::Create("Tank");
        a->transform().SetPosition(from);
        b->transform().SetPosition(to);
        auto* rope = Engine::GameObject::Create("Hose")->AddComponent<Rope>();
        rope->SetSegments(segments);
        rope->SetLength(length);
        rope->SetEnds(&a->transform(), &b->transform());
        return rope;
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) rt.Step(1.0f / 60.0f);
    }
};

void ExpectEndsAttached(const World& w, const Rope& rope) {
    ASSERT_EQ(rope.Points().size(), static_cast<size_t>(rope.segments()) + 1);
    EXPECT_EQ(rope.Points().front(), w.a->transform().position());
    EXPECT_EQ(rope.Points().back(), w.b->transform().position());
}

TEST(Rope, HangsAtItsLengthWithItsEndsAttached) {
    World w;
    Rope* rope = w.MakeRope({0, 3, 0}, {3, 3, 0}, 5);
    w.Run(4);
    EXPECT_NEAR(rope->CurrentLength(), 5, 5 * 0.02f);
    ExpectEndsAttached(w, *rope);
    EXPECT_LT(rope->Points()[8].y, 2);  // the middle sags under gravity
    EXPECT_TRUE(rope->isSimulated());

    // Carried around: the end follows the hand, the length holds.
    for (int i = 0; i < 120; ++i) {
        w.b->transform().SetPosition({3 + i * 0.01f, 3, i * 0.01f});
        w.rt.Step(1.0f / 60.0f);
    }
    EXPECT_NEAR(rope->CurrentLength(), 5, 5 * 0.02f);
    ExpectEndsAttached(w, *rope);
}

TEST(Rope, RestsOnTheGroundAndOverColliders) {
    World w;
    Rope* rope = w.MakeRope({0, 1, 0}, {2, 1, 0}, 8);
    auto* car = Engine::GameObject::Create("Car");
    car->transform().SetPosition({1, 0, 0});
    car->AddComponent<Engine::RopeCollider>()->SetSphere(0.6f);
    w.Run(4);
    int onGround = 0;
    for (const glm::vec3& p : rope->Points()) {
        EXPECT_GE(p.y, 0.05f - 1e-4f);
        EXPECT_GE(glm::length(p - car->transform().position()), 0.6f + 0.05f - 1e-3f);
        if (p.y < 0.06f) ++onGround;
    }
    EXPECT_GT(onGround, 2);
    EXPECT_NEAR(rope->CurrentLength(), 8, 8 * 0.02f);
}

// Colliders are culled by bounds: ones far from the hose change nothing, while a scaled, turned box
// the hose is dragged across in one step still holds it out (its margin grows with the scale).
TEST(Rope, FarCollidersChangeNothingAndNearOnesStillHold) {
    auto simulate = [](int farColliders) {
        World w;
        Rope* rope = w.MakeRope({0, 1.5f, 0}, {2, 1.5f, 0}, 4);
        for (int i = 0; i < farColliders; ++i) {
            auto* car = Engine::GameObject::Create("ParkedCar");
            car->transform().SetPosition({(i % 10) * 3.0f, 0.5f, 30.0f + i});
            if (i % 2) car->AddComponent<Engine::RopeCollider>()->SetBox({2, 1, 4});
            else car->AddComponent<Engine::RopeCollider>()->SetSphere(1);
        }
        w.Run(3);
        return rope->Points();
    };
    const std::vector<glm::vec3> alone = simulate(0);
    const std::vector<glm::vec3> crowded = simulate(40);
    ASSERT_EQ(alone.size(), crowded.size());
    for (size_t i = 0; i < alone.size(); ++i) EXPECT_EQ(alone[i], crowded[i]) << "point " << i;

    World w;
    Rope* rope = w.MakeRope({0, 1.5f, 0}, {2, 1.5f, 0}, 4);
    auto* crate = Engine::GameObject::Create("Crate");
    crate->transform().SetPosition({1, 0.3f, 0});
    crate->transform().SetRotation(glm::angleAxis(0.6f, glm::vec3(0, 1, 0)));
    crate->transform().SetLocalScale({2, 0.5f, 2});
    auto* solid = crate->AddComponent<Engine::RopeCollider>();
    solid->SetBox({1, 1, 1});
    w.Run(3);
    for (const glm::vec3& p : rope->Points()) {
        glm::vec3 inside = p;
        EXPECT_FALSE(solid->PushOut(inside, 0.04f)) << "a point sank into the crate at " << p.x << "," << p.y << "," << p.z;
    }
    // Pulled sideways across the crate in one step, the hose still goes over it.
    w.a->transform().SetPosition({0, 0.8f, -2});
    w.b->transform().SetPosition({2, 0.8f, -2});
    w.rt.Step(1.0f / 60.0f);
    w.a->transform().SetPosition({0, 0.8f, 2});
    w.b->transform().SetPosition({2, 0.8f, 2});
    w.Run(1);
    for (const glm::vec3& p : rope->Points()) {
        glm::vec3 inside = p;
        EXPECT_FALSE(solid->PushOut(inside, 0.04f));
    }
}

TEST(Rope, StretchingScaleAndReset) {
    World w;
    Rope* rope = w.MakeRope({0, 5, 0}, {2, 5, 0}, 3);
    rope->SetStretchingScale(1.5f);
    EXPECT_FLOAT_EQ(rope->restLength(), 4.5f);
    w.Run(3);
    EXPECT_NEAR(rope->CurrentLength(), 4.5f, 4.5f * 0.02f);
    rope->ResetParticles();
    EXPECT_NEAR(rope->CurrentLength(), 2, 1e-5f);  // a straight line between the ends
    for (const glm::vec3& p : rope->Points()) EXPECT_FLOAT_EQ(p.y, 5);
}

// A hose left alone comes to rest and sleeps: its points stay put, step after step. Moving an end,
// a rope collider arriving over it or a new setting wakes it, and it behaves as an awake rope.
TEST(Rope, ARestingRopeSleepsUntilSomethingTouchesIt) {
    World w;
    Rope* rope = w.MakeRope({0, 1, 0}, {2, 1, 0}, 4);
    w.Run(0.2f);
    EXPECT_FALSE(rope->isSleeping()) << "still falling into its sag";
    w.Run(10);  // a swing takes some seconds to die down
    ASSERT_TRUE(rope->isSleeping());
    EXPECT_TRUE(rope->isSimulated());
    const std::vector<glm::vec3> rested = rope->Points();
    w.Run(1);
    EXPECT_EQ(rope->Points(), rested) << "asleep, nothing moves";

    // A collider far away leaves it asleep; one set down across it wakes it, and it lies over it.
    auto* far = Engine::GameObject::Create("FarCar");
    far->transform().SetPosition({20, 0.5f, 20});
    far->AddComponent<Engine::RopeCollider>()->SetSphere(1);
    w.Run(0.5f);
    EXPECT_TRUE(rope->isSleeping()) << "a collider nowhere near changes nothing";
    auto* crate = Engine::GameObject::Create("Crate");
    crate->transform().SetPosition({1, 0, 0});
    crate->AddComponent<Engine::RopeCollider>()->SetSphere(0.5f);
    for (int i = 0; i < 2; ++i) w.rt.Step(1.0f / 60.0f);  // two frames hold a fixed step
    EXPECT_FALSE(rope->isSleeping());
    w.Run(3);
    for (const glm::vec3& p : rope->Points())
        EXPECT_GE(glm::length(p - crate->transform().position()), 0.5f + 0.05f - 1e-3f);

    // Picked up and carried: awake while the end moves, the end follows the hand, the length holds.
    w.Run(10);
    ASSERT_TRUE(rope->isSleeping());
    for (int i = 0; i < 60; ++i) {
        w.b->transform().SetPosition({2 + i * 0.01f, 1 + i * 0.01f, 0});
        w.rt.Step(1.0f / 60.0f);
        if (i >= 2) ASSERT_FALSE(rope->isSleeping()) << "frame " << i;  // a fixed step has run since it moved
    }
    ExpectEndsAttached(w, *rope);
    EXPECT_NEAR(rope->CurrentLength(), 4, 4 * 0.02f);

    // A new stretch wakes it and it settles at the new length.
    w.Run(10);
    ASSERT_TRUE(rope->isSleeping());
    rope->SetStretchingScale(1.25f);
    EXPECT_FALSE(rope->isSleeping());
    w.Run(4);
    EXPECT_NEAR(rope->CurrentLength(), 5, 5 * 0.02f);
    ExpectEndsAttached(w, *rope);
}

// Sleeping changes nothing anyone sees: a rope that slept through a quiet spell lies as a rope
// kept awake by a collider twitching far from it (the world steps both the same way).
TEST(Rope, SleepingLeavesTheRestingShapeAsAnAwakeRopeHasIt) {
    auto rest = [](bool keepAwake) {
        World w;
        Rope* rope = w.MakeRope({0, 1.5f, 0}, {2, 1.5f, 0}, 4);
        Engine::GameObject* twitch = nullptr;
        if (keepAwake) {
            // Close enough to count as near the hose, never touching it.
            twitch = Engine::GameObject::Create("Twitch");
            twitch->AddComponent<Engine::RopeCollider>()->SetSphere(0.05f);
        }
        for (int i = 0; i < 12 * 60; ++i) {
            if (twitch) twitch->transform().SetPosition({1, 1.7f + (i % 2) * 1e-4f, 0});
            w.rt.Step(1.0f / 60.0f);
        }
        EXPECT_EQ(rope->isSleeping(), !keepAwake);
        return rope->Points();
    };
    const std::vector<glm::vec3> slept = rest(false), awake = rest(true);
    ASSERT_EQ(slept.size(), awake.size());
    for (size_t i = 0; i < slept.size(); ++i) EXPECT_LT(glm::length(slept[i] - awake[i]), 2e-3f) << "point " << i;
}

}  // namespace

// Particle systems: emission and lifetime, stopping and its callback, children, the pool limit,
// motion and colour over life.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/core/runtime.h"
#include "engine/particles/particle_system.h"

namespace {

using Engine::ParticleSystem;

constexpr float kStep = 0.125f;

struct World {
    Engine::Runtime rt;
    ParticleSystem* Make(const char* name = "Sparks", Engine::Transform* parent = nullptr, bool playOnAwake = false) {
        auto* go = Engine::GameObject::Create(name, parent);
        go->SetActive(false);  // tune before it wakes
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->startLifetime = {1, 1};
        ps->startSpeed = {1, 1};
        go->SetActive(true);
        return ps;
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-6f; t += kStep) rt.Step(kStep);
    }
};

TEST(ParticleSystem, EmitsAtItsRateParticlesDieAtTheirLifetimeAndStopReports) {
    World w;
    ParticleSystem* ps = w.Make("Fuel drips", nullptr, true);
    ps->rateOverTime = 8;
    int stopped = 0;
    ps->OnParticleSystemStopped().AddListener([&] { ++stopped; });
    EXPECT_TRUE(ps->isPlaying());
    w.Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 4);
    w.Run(2.0f);
    EXPECT_EQ(ps->particleCount(), 8);  // one second of emission alive at a time
    for (const auto& p : ps->particles()) EXPECT_LT(p.age, p.lifetime);

    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // its particles still live
    w.Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_EQ(stopped, 0);
    w.Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(stopped, 1);
    w.Run(1.0f);
    EXPECT_EQ(stopped, 1);
}

TEST(ParticleSystem, OneShotBurstEndsByItselfAndAppliesItsStopAction) {
    World w;
    ParticleSystem* ps = w.Make("Money burst");
    ps->looping = false;
    ps->duration = 1;
    ps->rateOverTime = 0;
    ps->startLifetime = {0.5f, 0.5f};
    ps->bursts = {{0, 12}, {0.25f, 3}};
    ps->maxParticles = 10;  // the pool caps the burst
    ps->stopAction = Engine::ParticleStopAction::Disable;
    int stopped = 0;
    ps->OnParticleSystemStopped().AddListener([&] { ++stopped; });
    ps->Play();
    w.Run(kStep);
    EXPECT_EQ(ps->particleCount(), 10);
    w.Run(0.75f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());  // its duration runs on until 1 s
    w.Run(0.25f);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(ps->gameObject().activeSelf());
}

// A notifier on the same object relays the stop to the scene.
class StopRelay : public Engine::Behaviour {
public:
    int relayed = 0;
    void Methods(Engine::MethodVisitor& m) override { m("OnParticleSystemStopped", [this] { ++relayed; }); }
};

TEST(ParticleSystem, CallbackStopActionReachesComponentsByNameAndPlayRestarts) {
    World w;
    ParticleSystem* ps = w.Make("Tutorial hint");
    auto* relay = ps->gameObject().AddComponent<StopRelay>();
    ps->stopAction = Engine::ParticleStopAction::Callback;
    ps->rateOverTime = 4;
    ps->Play();
    w.Run(0.5f);
    ps->Stop();
    w.Run(0.25f);
    ps->Play();  // playing again while the last particles die: a new run starts
    EXPECT_TRUE(ps->isEmitting());
    w.Run(0.5f);
    EXPECT_GT(ps->particleCount(), 2);
    ps->Stop();
    w.Run(1.5f);
    EXPECT_EQ(relay->relayed, 1);
}

TEST(ParticleSystem, PlayAndStopReachTheChildren) {
    World w;
    ParticleSystem* parent = w.Make("Confetti");
    ParticleSystem* child = w.Make("Confetti glitter", &parent->transform());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    w.Run(0.5f);
    EXPECT_GT(child->particleCount(), 0);
    parent->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(parent->isStopped());
    EXPECT_TRUE(child->isStopped());
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_FALSE(child->isPlaying());
}

TEST(ParticleSystem, SpeedGravityColourAndSizeOverLife) {
    World w;
    ParticleSystem* ps = w.Make("Spark");
    ps->shape = Engine::ParticleShape::Point;
    ps->rateOverTime = 0;
    ps->startSpeed = {4, 4};
    ps->startLifetime = {2, 2};
    ps->gravityModifier = 1;
    ps->startColor = {1, 0.5f, 0, 1};
    ps->colorOverLifetimeEnd = {0, 1, 1, 0};  // reds and opacity fade out
    ps->sizeOverLifetime = {1, 3};
    ps->simulationSpace = Engine::ParticleSpace::World;
    ps->transform().SetPosition({0, 1, 0});
    ps->Play();
    ps->Emit(1);
    w.Run(1.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Engine::Particle& p = ps->particles()[0];
    // Straight up at 4 and falling under gravity: y = 1 + 4t - g t^2 / 2 (Euler steps land a bit lower).
    EXPECT_NEAR(p.position.y, 1 + 4 - 9.81f / 2, 0.7f);
    EXPECT_NEAR(p.velocity.y, 4 - 9.81f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-5f);  // halfway through its life
    EXPECT_NEAR(p.color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(p.size, 2, 1e-5f);
}

}  // namespace

// One physics step of a busy station: 500 colliders (ground, walls, pump and tank blocks, zone
// triggers, a few rigid bodies) with 50 triggers moving through them every step, and the contact
// callbacks they raise. Prints the cost per fixed step against the 20 ms step.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/ratio_reporter.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

constexpr int kStatic = 430;
constexpr int kBodies = 20;
constexpr int kMoving = 50;

struct Counter : Engine::Behaviour {
    long long* count = nullptr;
    void OnTriggerEnter(Engine::Collider&) override { ++*count; }
    void OnTriggerStay(Engine::Collider&) override { ++*count; }
    void OnTriggerExit(Engine::Collider&) override { ++*count; }
};

// A trigger that walks a circle through the station, as customers' and cars' sensors do.
struct Circler : Engine::Behaviour {
    float radius = 10, speed = 1, phase = 0, t = 0;
    void FixedUpdate() override {
        t += 0.02f;
        const float a = phase + speed * t / radius;
        transform().SetPosition({radius * std::cos(a), 1, radius * std::sin(a)});
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Engine::Runtime rt;
    long long events = 0;
    auto* ground = Engine::GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<Engine::BoxCollider>()->SetSize({80, 1, 80});
    // A grid of blocks and zone triggers, 1.5 m apart.
    for (int i = 0; i < kStatic; ++i) {
        auto* go = Engine::GameObject::Create("Block");
        const int gx = i % 21 - 10, gz = i / 21 - 10;
        go->transform().SetPosition({gx * 2.5f, 0.5f, gz * 2.5f});
        auto* c = go->AddComponent<Engine::BoxCollider>();
        c->SetSize({1, 1, 1});
        if (i % 3 == 0) {
            c->SetIsTrigger(true);
            go->AddComponent<Counter>()->count = &events;
        }
    }
    for (int i = 0; i < kBodies; ++i) {
        auto* go = Engine::GameObject::Create("Crate");
        go->transform().SetPosition({i * 1.3f - 13, 3, 30});
        go->AddComponent<Engine::BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
        go->AddComponent<Engine::Rigidbody>();
    }
    for (int i = 0; i < kMoving; ++i) {
        auto* go = Engine::GameObject::Create("Sensor");
        auto* c = go->AddComponent<Engine::CapsuleCollider>();
        c->SetIsTrigger(true);
        auto* m = go->AddComponent<Circler>();
        m->radius = 3.0f + (i % 10) * 2.4f;
        m->speed = 2.0f + (i % 5);
        m->phase = i * 0.7f;
        go->AddComponent<Counter>()->count = &events;
    }
    Engine::PhysicsWorld& world = Engine::PhysicsWorld::Get();
    for (int i = 0; i < 100; ++i) rt.Step(0.02f);  // crates settle, pairs form
    events = 0;
    for (auto _ : state) rt.Step(0.02f);  // exactly one fixed step per frame
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
    state.counters["touching_pairs"] = static_cast<double>(world.touchingPairCount());
    state.counters["callbacks_per_step"] = static_cast<double>(events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The same world with nothing moving: what the step costs when the station stands still.
void BM_PhysicsStepIdle(benchmark::State& state) {
    Engine::Runtime rt;
    for (int i = 0; i < 500; ++i) {
        auto* go = Engine::GameObject::Create("Block");
        go->transform().SetPosition({(i % 25) * 2.5f, 0.5f, (i / 25) * 2.5f});
        auto* c = go->AddComponent<Engine::BoxCollider>();
        c->SetIsTrigger(i % 3 == 0);
    }
    for (int i = 0; i < 10; ++i) rt.Step(0.02f);
    for (auto _ : state) rt.Step(0.02f);
}
BENCHMARK(BM_PhysicsStepIdle)->Unit(benchmark::kMicrosecond);

// Moving triggers at one density over a site that grows with their count: 50, 150, 300, 600
// sensors, each circling its own spot among blocks and zone triggers (about 4 per sensor). The cost
// per sensor should stay flat as the station grows.
struct Spinner : Engine::Behaviour {
    glm::vec3 around{0.0f};
    float radius = 2, speed = 1, phase = 0, t = 0;
    void FixedUpdate() override {
        t += 0.02f;
        const float a = phase + speed * t / radius;
        transform().SetPosition(around + glm::vec3(radius * std::cos(a), 1, radius * std::sin(a)));
    }
};

void BM_PhysicsStepAtDensity(benchmark::State& state) {
    Engine::Runtime rt;
    long long events = 0;
    const int sensors = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(sensors * 4.0)));  // blocks per row, 2.5 m apart
    auto* ground = Engine::GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<Engine::BoxCollider>()->SetSize({side * 2.5f + 10, 1, side * 2.5f + 10});
    for (int i = 0; i < side * side; ++i) {
        auto* go = Engine::GameObject::Create("Block");
        go->transform().SetPosition({(i % side - side / 2) * 2.5f, 0.5f, (i / side - side / 2) * 2.5f});
        auto* c = go->AddComponent<Engine::BoxCollider>();
        if (i % 3 == 0) {
            c->SetIsTrigger(true);
            go->AddComponent<Counter>()->count = &events;
        }
    }
    for (int i = 0; i < sensors; ++i) {
        auto* go = Engine::GameObject::Create("Sensor");
        go->AddComponent<Engine::CapsuleCollider>()->SetIsTrigger(true);
        auto* m = go->AddComponent<Spinner>();
        const int spot = (i * 4) % (side * side);
        m->around = {(spot % side - side / 2) * 2.5f + 1.25f, 0, (spot / side - side / 2) * 2.5f + 1.25f};
        m->radius = 1.5f + (i % 4) * 0.5f;
        m->speed = 2.0f + (i % 5);
        m->phase = i * 0.7f;
        go->AddComponent<Counter>()->count = &events;
    }
    for (int i = 0; i < 50; ++i) rt.Step(0.02f);
    events = 0;
    for (auto _ : state) rt.Step(0.02f);
    state.counters["colliders"] = static_cast<double>(Engine::PhysicsWorld::Get().colliderCount());
    state.counters["callbacks_per_step"] = static_cast<double>(events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStepAtDensity)->Arg(50)->Arg(150)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

// A player's Move against the same grid: the sweeps of one character controller.
void BM_CharacterMove(benchmark::State& state) {
    Engine::Runtime rt;
    auto* ground = Engine::GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<Engine::BoxCollider>()->SetSize({80, 1, 80});
    for (int i = 0; i < 441; ++i) {
        auto* go = Engine::GameObject::Create("Block");
        go->transform().SetPosition({(i % 21 - 10) * 2.5f, 0.5f, (i / 21 - 10) * 2.5f});
        go->AddComponent<Engine::BoxCollider>();
    }
    auto* player = Engine::GameObject::Create("Player");
    player->transform().SetPosition({1.25f, 0, 1.25f});
    auto* cc = player->AddComponent<Engine::CharacterController>();
    cc->SetCenter({0, 1, 0});
    cc->SetRadius(0.4f);
    rt.Step(0.02f);
    float a = 0;
    for (auto _ : state) {
        a += 0.05f;
        cc->Move(glm::vec3(std::cos(a), -0.1f, std::sin(a)) * 0.07f);
    }
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::Run(argc, argv, reporter)) return 1;
    for (const auto& [name, us] : reporter.times) reporter.PrintShare(name, name, 20.0, "fixed step");
    const double base = reporter.Micros("BM_PhysicsStepAtDensity/50") / 50.0;
    for (int sensors : {150, 300, 600}) {
        const double us = reporter.Micros("BM_PhysicsStepAtDensity/" + std::to_string(sensors));
        if (us < 0 || base <= 0) continue;
        const double ratio = us / sensors / base;
        std::printf("cost per moving trigger at %d against 50: %.2fx (%.2f us against %.2f us; target within 1.5x at 600) %s\n",
                    sensors, ratio, us / sensors, base, sensors < 600 || ratio <= 1.5 ? "ok" : "OVER TARGET");
    }
    return 0;
}

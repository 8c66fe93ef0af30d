// One frame of the gas station site headless: the player walking under the joystick and 50
// characters walking the site's navigation mesh between random points (status from speed,
// arrival checks, crowd steering, physics, tweens). Prints the cost per frame against a 16.7 ms
// frame; later station logic is held to a budget on top of this.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/ratio_reporter.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/io/data_folder.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/boot/component_catalog.h"
#include "game/core/characters/character.h"
#include "support/bench_data_folder.h"

namespace {

using namespace PebblewickGames::Game::Core;
constexpr int kWalkers = 50;

class SiteWalker : public CharacterAI {
public:
    CharacterType Type() const override { return CharacterType::CustomerInStore; }
    void Use(Engine::NavMeshAgent* agent) { _agent = agent; }
};

struct Site {
    Engine::Runtime rt;
    std::vector<SiteWalker*> walkers;
    unsigned seed = 4242;
    float Next() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
    // A point of the walkable forecourt, snapped to the mesh.
    glm::vec3 Point() {
        Engine::NavMeshHit hit;
        for (int i = 0; i < 20; ++i) {
            const glm::vec3 p{Next() * 38 - 19, 0, Next() * 28 - 10};
            if (Engine::NavMesh::SamplePosition(p, hit, 1.0f)) return hit.position;
        }
        return {0, 0, 4};
    }
    Site() {
        PebblewickGames::Game::Boot::RegisterAllComponents(rt.registry());
        rt.GetOrAddSystem<Engine::Storage>().SetDataFolder(Bench::FreshDataFolder("forecourt-site-bench"));
        rt.scenes().LoadScene("gas_station_1");
        rt.Step(1.0f / 60);
        for (int i = 0; i < kWalkers; ++i) {
            auto* go = Engine::GameObject::Create("Walker");
            go->transform().SetPosition(Point());
            auto* agent = go->AddComponent<Engine::NavMeshAgent>();
            agent->radius = 0.35f;
            agent->stoppingDistance = 0.3f;
            agent->speed = 2.5f + Next() * 2;
            auto* w = go->AddComponent<SiteWalker>();
            w->Use(agent);
            w->OnDestinationReachedEvent.AddListener([this, w] { w->SetDestination(Point()); });
            walkers.push_back(w);
        }
        rt.Step(1.0f / 60);
        for (auto* w : walkers) w->SetDestination(Point());
        // The player runs in circles under a held finger.
        Engine::InputSystem::Current().PointerDown(Engine::PointerSource::Script, 1, {540, 600});
    }
    int frame = 0;
    void Frame() {
        const float a = static_cast<float>(frame++) * 0.02f;
        Engine::InputSystem::Current().PointerMove(Engine::PointerSource::Script, 1,
                                                   glm::vec2(540, 600) + 140.0f * glm::vec2(std::cos(a), std::sin(a)));
        rt.Step(1.0f / 60);
    }
};

void BM_SiteFrame(benchmark::State& state) {
    Site s;
    for (int i = 0; i < 120; ++i) s.Frame();
    for (auto _ : state) s.Frame();
    int running = 0;
    for (auto* w : s.walkers) running += w->Status().CurrentState() == CharacterStatus::Running;
    state.counters["walkers"] = kWalkers;
    state.counters["running"] = running;
}
BENCHMARK(BM_SiteFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::Run(argc, argv, reporter)) return 1;
    const std::string label = "site with the player and " + std::to_string(kWalkers) + " walking characters";
    for (const auto& [name, us] : reporter.times) reporter.PrintShare(label, name, 16.7);
    return 0;
}

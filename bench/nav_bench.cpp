// One frame of 200 crowd agents walking a 60 x 60 m station between random points, around pumps
// and buildings: the navigation system's per-frame cost (planning, steering, avoidance, transform
// writes). Prints the cost per frame against a 16.7 ms frame, and the mesh build time.
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/ratio_reporter.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation_world.h"

namespace {

constexpr int kAgents = 200;

struct Station {
    Engine::Runtime rt;
    std::vector<Engine::NavMeshAgent*> agents;
    unsigned seed = 12345;
    float Next() {  // a small LCG: the bench must not depend on anyone's random state
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
    glm::vec3 Point() { return {Next() * 56 - 28, 0, Next() * 56 - 28}; }
    Station() {
        auto* ground = Engine::GameObject::Create("Ground");
        ground->AddComponent<Engine::NavMeshSurface>()->size = {60, 0, 60};
        // Islands of pumps and a few buildings.
        for (int i = 0; i < 24; ++i) {
            auto* o = Engine::GameObject::Create("Pump");
            o->transform().SetPosition({(i % 6) * 9.0f - 22.5f, 1, (i / 6) * 12.0f - 18});
            o->AddComponent<Engine::NavMeshObstacle>()->size = {i % 5 == 0 ? 6.0f : 2.0f, 2, 1.5f};
        }
        rt.Step(1.0f / 60);
        for (int i = 0; i < kAgents; ++i) {
            auto* go = Engine::GameObject::Create("Customer");
            go->transform().SetPosition(Point());
            auto* a = go->AddComponent<Engine::NavMeshAgent>();
            a->radius = 0.4f;
            a->stoppingDistance = 0.3f;
            a->speed = 2.5f + Next() * 2;
            agents.push_back(a);
        }
        for (auto* a : agents) a->SetDestination(Point());
    }
    void Frame() {
        rt.Step(1.0f / 60);
        for (auto* a : agents) {
            if (!a->pathPending() && !a->hasPath()) a->SetDestination(Point());
        }
    }
};

void BM_CrowdFrame(benchmark::State& state) {
    Station s;
    for (int i = 0; i < 120; ++i) s.Frame();  // everyone under way
    for (auto _ : state) s.Frame();
    int onMesh = 0;
    for (auto* a : s.agents) onMesh += a->isOnNavMesh();
    state.counters["agents"] = onMesh;
    state.counters["polygons"] = static_cast<double>(Engine::NavigationWorld::Get().polygonCount());
}
BENCHMARK(BM_CrowdFrame)->Unit(benchmark::kMicrosecond);

void BM_MeshBuild(benchmark::State& state) {
    Station s;
    for (auto _ : state) Engine::NavigationWorld::Get().Build();
    state.counters["tiles"] = static_cast<double>(Engine::NavigationWorld::Get().tileCount());
}
BENCHMARK(BM_MeshBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// One tile of the same station built again (what a moved or shown obstacle costs per tile it touches).
void BM_TileUpdate(benchmark::State& state) {
    Station s;
    auto& world = Engine::NavigationWorld::Get();
    int x = 0, z = 0;
    world.TileAt({0, 0, 0}, x, z);
    for (auto _ : state) world.RebuildTile(x, z);
}
BENCHMARK(BM_TileUpdate)->Unit(benchmark::kMillisecond);

// A pump moved by half a metre: its tiles marked and rebuilt in the next frame, with the crowd.
void BM_ObstacleMoveFrame(benchmark::State& state) {
    Station s;
    Engine::GameObject* pump = Engine::GameObject::Find("Pump");
    float dx = 0.5f;
    size_t tiles = 0;
    for (auto _ : state) {
        pump->transform().SetPosition(pump->transform().position() + glm::vec3(dx, 0, 0));
        dx = -dx;
        s.Frame();  // the obstacle notices its move in LateUpdate ...
        tiles = Engine::NavigationWorld::Get().dirtyTileCount();
        s.Frame();  // ... and the next frame rebuilds its tiles
    }
    state.counters["tiles_marked"] = static_cast<double>(tiles);
}
BENCHMARK(BM_ObstacleMoveFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::Run(argc, argv, reporter)) return 1;
    reporter.PrintShare("200 crowd agents", "BM_CrowdFrame", 16.7);
    const double full = reporter.Micros("BM_MeshBuild/iterations:5"), tile = reporter.Micros("BM_TileUpdate");
    if (full > 0) std::printf("navigation mesh build: %.1f ms\n", full / 1000.0);
    if (full > 0 && tile > 0) {
        std::printf("one tile update: %.2f ms, %.3f of the full build (%.0fx cheaper)\n", tile / 1000.0, tile / full, full / tile);
    }
    reporter.PrintShare("two frames of 200 agents with a pump moved", "BM_ObstacleMoveFrame", 33.3, "two frames");
    return 0;
}

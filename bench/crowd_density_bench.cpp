// One crowd frame with 10, 50, 200 and 500 walkers at the same density: the station grows with the
// count (pump islands on the same 9 x 12 m pattern, one walker per 18 square metres), and each walker
// heads for points within 15 m of where it stands, as customers do on a site. The crowd's cost per
// agent should stay flat; prints it for each count and the ratio of 500 to 50 (the fastest of the
// repetitions when run with --benchmark_repetitions).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/ratio_reporter.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/navigation_world.h"

namespace {

constexpr float kAreaPerAgent = 18.0f;  // 200 walkers on a 60 x 60 m station
constexpr float kLeg = 15.0f;

struct GrowingStation {
    Engine::Runtime rt;
    std::vector<Engine::NavMeshAgent*> agents;
    float half = 0;
    unsigned seed = 777;
    float Next() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
    glm::vec3 Near(const glm::vec3& p) {
        const float edge = half - 2;
        return {std::clamp(p.x + (Next() * 2 - 1) * kLeg, -edge, edge), 0,
                std::clamp(p.z + (Next() * 2 - 1) * kLeg, -edge, edge)};
    }
    explicit GrowingStation(int count) {
        half = std::sqrt(static_cast<float>(count) * kAreaPerAgent) * 0.5f + 2;
        auto* ground = Engine::GameObject::Create("Ground");
        ground->AddComponent<Engine::NavMeshSurface>()->size = {half * 2, 0, half * 2};
        int i = 0;
        for (float z = -half + 6; z < half - 3; z += 12) {
            for (float x = -half + 4.5f; x < half - 2; x += 9, ++i) {
                auto* o = Engine::GameObject::Create("Pump");
                o->transform().SetPosition({x, 1, z});
                o->AddComponent<Engine::NavMeshObstacle>()->size = {i % 5 == 0 ? 6.0f : 2.0f, 2, 1.5f};
            }
        }
        rt.Step(1.0f / 60);
        for (int a = 0; a < count; ++a) {
            auto* go = Engine::GameObject::Create("Customer");
            go->transform().SetPosition({(Next() * 2 - 1) * (half - 2), 0, (Next() * 2 - 1) * (half - 2)});
            auto* agent = go->AddComponent<Engine::NavMeshAgent>();
            agent->radius = 0.4f;
            agent->stoppingDistance = 0.3f;
            agent->speed = 2.5f + Next() * 2;
            agents.push_back(agent);
        }
        for (auto* a : agents) a->SetDestination(Near(a->transform().position()));
    }
    void Frame() {
        rt.Step(1.0f / 60);
        for (auto* a : agents) {
            // How characters check arrival, every frame.
            const bool arrived = !a->pathPending() && a->RemainsWithin(a->stoppingDistance);
            if (arrived || (!a->pathPending() && !a->hasPath())) a->SetDestination(Near(a->transform().position()));
        }
    }
};

void BM_CrowdAtDensity(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    GrowingStation s(count);
    for (int i = 0; i < 180; ++i) s.Frame();  // everyone under way, the path queue drained
    for (auto _ : state) s.Frame();
    int onMesh = 0;
    for (auto* a : s.agents) onMesh += a->isOnNavMesh();
    state.counters["on_mesh"] = onMesh;
    // How crowded it is around each walker (the avoidance's neighbourhood, up to six).
    double near = 0;
    for (auto* a : s.agents) {
        int n = 0;
        for (auto* b : s.agents) n += a != b && glm::distance(a->transform().position(), b->transform().position()) < 4.8f;
        near += std::min(n, 6);
    }
    state.counters["neighbours"] = near / static_cast<double>(s.agents.size());
    state.counters["side_m"] = s.half * 2;
}
BENCHMARK(BM_CrowdAtDensity)->Arg(10)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

// Keeps the fastest of repeated runs (--benchmark_repetitions=N): the figure least disturbed by
// whatever else the machine is doing.
class FastestReporter : public BenchSupport::RatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        const std::map<std::string, double> before = times;
        RatioReporter::ReportRuns(runs);
        for (const auto& [name, us] : before) {
            auto it = times.find(name);
            if (it != times.end()) it->second = std::min(it->second, us);
        }
    }
};

int main(int argc, char** argv) {
    FastestReporter reporter;
    if (!BenchSupport::Run(argc, argv, reporter)) return 1;
    const int counts[] = {10, 50, 200, 500};
    double perAgent[4] = {};
    for (int i = 0; i < 4; ++i) {
        const double us = reporter.Micros("BM_CrowdAtDensity/" + std::to_string(counts[i]));
        if (us < 0) continue;
        perAgent[i] = us / counts[i];
        std::printf("%d agents: %.1f us per frame, %.2f us per agent\n", counts[i], us, perAgent[i]);
    }
    if (perAgent[1] > 0 && perAgent[3] > 0) {
        const double ratio = perAgent[3] / perAgent[1];
        std::printf("cost per agent at 500 against 50: %.2fx (target within 1.5x) %s\n", ratio, ratio <= 1.5 ? "ok" : "OVER TARGET");
    }
    return 0;
}

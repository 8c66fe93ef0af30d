// The hoses' fixed step: 10 ropes of 16 segments by the pumps, with 0, 10 and 100 rope colliders
// standing elsewhere on the site (parked cars far from every hose). Colliders that are nowhere near
// a rope should cost next to nothing. The hoses are carried (their nozzles sway in a hand), so
// every one is simulated; the same hoses left alone come to rest and sleep, which is printed
// against that.
#include <cmath>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/ratio_reporter.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/rope/rope.h"

namespace {

constexpr int kHoses = 10;

enum class Hoses { Carried, Resting };

void RopeStep(benchmark::State& state, Hoses hoses) {
    Engine::Runtime rt;
    std::vector<Engine::Transform*> nozzles;
    for (int i = 0; i < kHoses; ++i) {
        auto* pump = Engine::GameObject::Create("Pump");
        pump->transform().SetPosition({i * 3.0f, 1.2f, 0});
        auto* nozzle = Engine::GameObject::Create("Nozzle");
        nozzle->transform().SetPosition({i * 3.0f + 1.5f, 1.0f, 0.5f});
        auto* hose = Engine::GameObject::Create("Hose")->AddComponent<Engine::Rope>();
        hose->SetSegments(16);
        hose->SetLength(2.5f);
        hose->SetEnds(&pump->transform(), &nozzle->transform());
        nozzles.push_back(&nozzle->transform());
    }
    const int colliders = static_cast<int>(state.range(0));
    for (int i = 0; i < colliders; ++i) {
        auto* car = Engine::GameObject::Create("Car");
        car->transform().SetPosition({(i % 10) * 4.0f, 0.8f, 40.0f + (i / 10) * 5.0f});
        auto* body = car->AddComponent<Engine::RopeCollider>();
        if (i % 2) body->SetBox({1.8f, 1.4f, 4.0f});
        else body->SetSphere(1.2f);
    }
    for (int i = 0; i < 50; ++i) rt.Step(0.02f);  // the hoses settle
    int step = 0;
    for (auto _ : state) {
        if (hoses == Hoses::Carried) {
            const float sway = 0.05f * std::sin(0.3f * static_cast<float>(++step));
            for (size_t i = 0; i < nozzles.size(); ++i)
                nozzles[i]->SetPosition({static_cast<float>(i) * 3.0f + 1.5f + sway, 1.0f, 0.5f});
        }
        rt.Step(0.02f);  // one fixed step per frame
    }
}

void BM_RopeStep(benchmark::State& state) { RopeStep(state, Hoses::Carried); }
BENCHMARK(BM_RopeStep)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_RestingRopeStep(benchmark::State& state) { RopeStep(state, Hoses::Resting); }
BENCHMARK(BM_RestingRopeStep)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::Run(argc, argv, reporter)) return 1;
    reporter.PrintRatio("10 far colliders against none", "BM_RopeStep/10", "BM_RopeStep/0", 1.5);
    reporter.PrintRatio("100 far colliders against none", "BM_RopeStep/100", "BM_RopeStep/0", 1.5);
    reporter.PrintShare("hoses with 100 colliders", "BM_RopeStep/100", 20.0, "fixed step");
    reporter.PrintRatio("resting (sleeping) hoses against carried ones, 100 colliders", "BM_RestingRopeStep/100",
                        "BM_RopeStep/100", 0.25);
    return 0;
}

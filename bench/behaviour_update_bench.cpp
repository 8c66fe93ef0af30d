// The cost of a frame of 10 000 behaviours with an empty Update, against a plain loop of 10 000
// virtual calls on separately allocated objects: the engine's per-script overhead.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "support/plain_objects.h"
#include "support/ratio_reporter.h"

namespace {

constexpr int kCount = 10000;

class EmptyUpdate : public Engine::Behaviour {
public:
    void Update() override { benchmark::ClobberMemory(); }
};


void EngineFrame(benchmark::State& state) {
    Engine::Runtime rt;
    for (int i = 0; i < kCount; ++i) Engine::GameObject::Create("B")->AddComponent<EmptyUpdate>();
    rt.Step(1.0f / 60);  // Start, and the unused hooks drop out of their lists
    rt.Step(1.0f / 60);
    for (auto _ : state) rt.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(EngineFrame);

void PlainVirtualCalls(benchmark::State& state) {
    auto objects = BenchSupport::MakePlainObjects(kCount);
    std::vector<BenchSupport::PlainObject*> list;
    for (auto& o : objects) list.push_back(o.get());
    for (auto _ : state) {
        for (BenchSupport::PlainObject* p : list) p->Update();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(PlainVirtualCalls);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::Run(argc, argv, reporter)) return 1;
    reporter.PrintRatio("frame of 10000 empty Updates vs 10000 virtual calls", "EngineFrame", "PlainVirtualCalls", 2.0);
    return 0;
}

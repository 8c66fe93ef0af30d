// Dispatch of one record to 10 bus listeners against 10 direct virtual calls with the same record:
// the price of going through the bus (type lookup, live walk) on top of the calls themselves.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "library/utils/event_manager.h"
#include "support/ratio_reporter.h"

namespace Utils = PebblewickGames::Library::Utils;

namespace {

constexpr int kListeners = 10;

struct PriceTick {
    float NewPrice;
    int InflationCycleIndex;
};

struct BusListener : Utils::EventListener<PriceTick> {
    void OnPWEvent(PriceTick e) override { benchmark::DoNotOptimize(sum += e.NewPrice); }
    float sum = 0;
};

// The baseline: the same call made directly through a base pointer.
struct DirectBase {
    virtual ~DirectBase() = default;
    virtual void OnPWEvent(PriceTick e) = 0;
};
struct DirectListener : DirectBase {
    void OnPWEvent(PriceTick e) override { benchmark::DoNotOptimize(sum += e.NewPrice); }
    float sum = 0;
};

void BusDispatch(benchmark::State& state) {
    std::vector<std::unique_ptr<BusListener>> listeners;
    for (int i = 0; i < kListeners; ++i) {
        listeners.push_back(std::make_unique<BusListener>());
        Utils::EventManager::AddListener<PriceTick>(listeners.back().get());
    }
    PriceTick tick{1.5f, 2};
    for (auto _ : state) {
        benchmark::DoNotOptimize(tick);
        Utils::EventManager::TriggerEvent(tick);
    }
    for (auto& l : listeners) Utils::EventManager::RemoveListener<PriceTick>(l.get());
    state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BusDispatch);

void DirectVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<DirectBase>> owned;
    std::vector<DirectBase*> listeners;
    for (int i = 0; i < kListeners; ++i) {
        owned.push_back(std::make_unique<DirectListener>());
        listeners.push_back(owned.back().get());
    }
    benchmark::DoNotOptimize(listeners.data());
    PriceTick tick{1.5f, 2};
    for (auto _ : state) {
        benchmark::DoNotOptimize(tick);
        for (DirectBase* l : listeners) l->OnPWEvent(tick);
    }
    state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(DirectVirtualCalls);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::Run(argc, argv, reporter)) return 1;
    reporter.PrintRatio("bus dispatch to 10 listeners vs 10 direct virtual calls", "BusDispatch",
                        "DirectVirtualCalls", 2.0);
    return 0;
}

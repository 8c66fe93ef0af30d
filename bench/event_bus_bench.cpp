// Dispatch of one record to 10 bus listeners against 10 direct virtual calls with the same record:
// the price of going through the bus (type lookup, live walk) on top of the calls themselves.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "library/utils/event_manager.h"
#include "support/bus_listeners.h"
#include "support/ratio_reporter.h"

namespace Utils = PebblewickGames::Library::Utils;

namespace {

// Shared by both benchmarks, for the listeners made and for the items counted, so their figures
// stay comparable.
constexpr int kListeners = 10;
using BenchSupport::PriceTick;

void BusDispatch(benchmark::State& state) {
    std::vector<std::unique_ptr<Utils::EventListener<PriceTick>>> listeners;
    for (int i = 0; i < kListeners; ++i) {
        listeners.push_back(BenchSupport::MakeBusPriceListener());
        // The bus gets a raw pointer while the vector keeps ownership. The vector may reallocate
        // as it grows, but the listeners themselves stay put.
        Utils::EventManager::AddListener<PriceTick>(listeners.back().get());
    }
    PriceTick tick{1.5f, 2};
    for (auto _ : state) {
        // Makes the compiler treat the record as used and possibly changed, so it cannot fold its
        // values into the loop.
        benchmark::DoNotOptimize(tick);
        Utils::EventManager::TriggerEvent(tick);
    }
    // Must come before the vector destroys the listeners. The bus is reached through static calls
    // and outlives this function, which the library may run several times.
    for (auto& l : listeners) Utils::EventManager::RemoveListener<PriceTick>(l.get());
    state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(BusDispatch);

void DirectVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<BenchSupport::DirectPriceListener>> owned;
    std::vector<BenchSupport::DirectPriceListener*> listeners;
    for (int i = 0; i < kListeners; ++i) {
        owned.push_back(BenchSupport::MakeDirectPriceListener());
        listeners.push_back(owned.back().get());
    }
    // Lets the pointer array escape, so the compiler cannot assume which objects the calls reach.
    benchmark::DoNotOptimize(listeners.data());
    PriceTick tick{1.5f, 2};
    for (auto _ : state) {
        benchmark::DoNotOptimize(tick);
        for (BenchSupport::DirectPriceListener* l : listeners) l->OnPWEvent(tick);
    }
    state.SetItemsProcessed(state.iterations() * kListeners);
}
BENCHMARK(DirectVirtualCalls);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::Run(argc, argv, reporter)) return 1;
    // The two names must match the registered benchmark functions.
    reporter.PrintRatio("bus dispatch to 10 listeners vs 10 direct virtual calls", "BusDispatch",
                        "DirectVirtualCalls", 2.0);
    return 0;
}

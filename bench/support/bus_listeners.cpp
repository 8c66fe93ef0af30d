/*
 * Supplies two listeners that sum the prices of the events they receive, one for the bus and one
 * for direct calls, handed out as base-class pointers because the concrete types are local here.
 */
#include "support/bus_listeners.h"

#include <benchmark/benchmark.h>

namespace BenchSupport {

namespace {
struct BusPriceListener final : PebblewickGames::Library::Utils::EventListener<PriceTick> {
    // DoNotOptimize keeps the addition from being compiled away.
    void OnPWEvent(PriceTick e) override { benchmark::DoNotOptimize(sum += e.NewPrice); }
    float sum = 0;
};
struct DirectListener final : DirectPriceListener {
    void OnPWEvent(PriceTick e) override { benchmark::DoNotOptimize(sum += e.NewPrice); }
    float sum = 0;
};
}  // namespace

std::unique_ptr<PebblewickGames::Library::Utils::EventListener<PriceTick>> MakeBusPriceListener() {
    return std::make_unique<BusPriceListener>();
}

std::unique_ptr<DirectPriceListener> MakeDirectPriceListener() { return std::make_unique<DirectListener>(); }

}  // namespace BenchSupport

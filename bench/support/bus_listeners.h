#pragma once
// Listeners for the event-bus benchmark. Their bodies live in another translation unit, so both the
// bus and the direct baseline make real indirect calls, as they do for the game's listeners of many
// types (a body the compiler can see would be inlined into the baseline loop and flatter it).
#include <memory>

#include "library/utils/event_manager.h"

namespace BenchSupport {

struct PriceTick {
    float NewPrice;
    int InflationCycleIndex;
};

struct DirectPriceListener {
    virtual ~DirectPriceListener() = default;
    virtual void OnPWEvent(PriceTick e) = 0;
};

std::unique_ptr<PebblewickGames::Library::Utils::EventListener<PriceTick>> MakeBusPriceListener();
std::unique_ptr<DirectPriceListener> MakeDirectPriceListener();

}  // namespace BenchSupport

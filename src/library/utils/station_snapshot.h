#pragma once
// The station's price state and first-time help flags in one record: the station manager publishes it
// (with the base prices) as StationGasPriceEvent, and the progress manager keeps it as the player's
// station data. One record, so a field added to the station cannot reach the bus and miss the save.
#include <cmath>

namespace PebblewickGames::Game::Core {

struct StationSnapshot {
    int InflationCycleIndex = 0;
    float InflationTime = 0;
    float NewPrice = 0;  // the player's price
    float OldPrice = 0;  // the player's price before its last change
    float StationTime = 0;
    bool IsGasHoseAttachedBefore = false;
    bool IsTruckCalledBefore = false;
    bool IsGasTankArrowShownBefore = false;
    bool IsPickMoneyTutorialClosedBefore = false;
    bool IsGasPriceAutoAdjustEnabled = false;
    float GasPriceAutoAdjustTimePassed = 0;
    bool IsCeoTutorialShownBefore = false;
    bool IsVIPAtGasPumpAttachHoseShownBefore = false;
    bool IsVIPCameraFocusedBefore = false;

    // Every time and price is a number: a record that fails this (a damaged older save) would carry
    // NaN into the price arithmetic and from there back into every later save.
    bool IsFinite() const {
        return std::isfinite(InflationTime) && std::isfinite(NewPrice) && std::isfinite(OldPrice) &&
               std::isfinite(StationTime) && std::isfinite(GasPriceAutoAdjustTimePassed);
    }

    // The stored document's keys, in its order; the cycle, time and prices keep their older names there.
    template <class V> void Map(V& v) {
        v("StationTime", StationTime);
        v("GasPriceInflationCycleIndex", InflationCycleIndex);
        v("GasPriceInflationTime", InflationTime);
        v("NewGasPrice", NewPrice);
        v("OldGasPrice", OldPrice);
        v("IsGasHoseAttachedBefore", IsGasHoseAttachedBefore);
        v("IsTruckCalledBefore", IsTruckCalledBefore);
        v("IsGasTankArrowShownBefore", IsGasTankArrowShownBefore);
        v("IsPickMoneyTutorialClosedBefore", IsPickMoneyTutorialClosedBefore);
        v("IsGasPriceAutoAdjustEnabled", IsGasPriceAutoAdjustEnabled);
        v("GasPriceAutoAdjustTimePassed", GasPriceAutoAdjustTimePassed);
        v("IsCeoTutorialShownBefore", IsCeoTutorialShownBefore);
        v("IsVIPAtGasPumpAttachHoseShownBefore", IsVIPAtGasPumpAttachHoseShownBefore);
        v("IsVIPCameraFocusedBefore", IsVIPCameraFocusedBefore);
    }
};

}  // namespace PebblewickGames::Game::Core

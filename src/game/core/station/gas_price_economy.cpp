/*
 * Computes the station's gas prices over time: a base price read from an inflation curve, the
 * player's price held in a window around it, and the anger that price causes. Initialize caches
 * the curves' end keys and sets the state from a snapshot or from scratch, so it has to run before
 * Step and after the remote settings are read. Step then advances the clocks, moves the base
 * price, drags the player's price along, applies the automatic price and reports what became due.
 * FillSnapshot writes out the state that Initialize can take back.
 */
#include "game/core/station/gas_price_economy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/core/services/remote_keys.h"
#include "library/utils/animation_curve_serializer.h"
#include "library/utils/game_events.h"
#include "library/utils/math_extension.h"

namespace PebblewickGames::Game::Core {

namespace {

// An empty curve gives a default key, so callers need no length check before reading it.
Utils::Keyframe FirstKey(const Utils::AnimationCurve& curve) { return curve.length() > 0 ? curve[0] : Utils::Keyframe(); }
Utils::Keyframe LastKey(const Utils::AnimationCurve& curve) {
    return curve.length() > 0 ? curve[curve.length() - 1] : Utils::Keyframe();
}

}  // namespace

// Zero tangents at both keys make the curve leave the first value and reach the last one gently.
Utils::AnimationCurve GasPriceTuning::EaseCurve(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return Utils::AnimationCurve({Utils::Keyframe(timeStart, valueStart, 0, 0), Utils::Keyframe(timeEnd, valueEnd, 0, 0)});
}

// ---- creation ----

std::string GasPriceEconomy::InflationCurveFault(const Utils::AnimationCurve& curve) {
    // Returns the reason for the log, or an empty string for a usable curve. The comparisons with
    // 0 are negated so that NaN fails them as well.
    if (curve.length() < 2) return "it needs at least two keys";
    if (!(LastKey(curve).time > 0)) return "its last key must lie after time 0";
    for (const auto& key : curve.keys()) {
        if (!std::isfinite(key.time)) return "a key time is not a number";
        if (!(key.value > 0) || !std::isfinite(key.value)) return "every key value must be above 0";
    }
    return {};
}

void GasPriceEconomy::ReadRemoteSettings() {
    Tuning.AutoAdjustGasPriceDuration =
        RemoteConfig::RemoteConfigGetFloat(RemoteKeys::GasPriceAutoAdjustTime, Tuning.AutoAdjustGasPriceDuration);
    // The remote curve is read into a copy, so a faulty one leaves the curve in use untouched. A
    // change after Initialize would not reach the cached end keys.
    Utils::AnimationCurve remote = Tuning.GasPriceInflationCurve;
    if (!RemoteConfig::RemoteConfigGetCurve(RemoteInflationCurveName, remote)) return;
    if (const std::string fault = InflationCurveFault(remote); !fault.empty()) {
        Engine::Log::Warning("Remote setting \"{}_AnimationCurve\" is not a usable inflation curve ({}); the scene curve is kept",
                             RemoteInflationCurveName, fault);
        return;
    }
    Tuning.GasPriceInflationCurve = std::move(remote);
}

void GasPriceEconomy::Initialize(const StationSnapshot* saved, bool inflationTutorialShown) {
    _gasPriceFirstKey = FirstKey(Tuning.GasPriceInflationCurve);
    _gasPriceLastKey = LastKey(Tuning.GasPriceInflationCurve);
    _angerMinCurveFirstKey = FirstKey(Tuning.AngerPercentIntervalCurve.Min);
    _angerMinCurveLastKey = LastKey(Tuning.AngerPercentIntervalCurve.Min);
    _angerMaxCurveFirstKey = FirstKey(Tuning.AngerPercentIntervalCurve.Max);
    _angerMaxCurveLastKey = LastKey(Tuning.AngerPercentIntervalCurve.Max);

    if (saved) {
        InflationTime = saved->InflationTime;
        InflationCycleIndex = saved->InflationCycleIndex;
        // The base price is not in the snapshot; it is worked out again from the time and cycle
        // restored just above. The saved player's price is taken as it is and first meets the
        // window in the next Step.
        NewBaseGasPrice = OldBaseGasPrice = GetEvaluatedBaseGasPrice();
        NewGasPrice = saved->NewPrice;
        OldGasPrice = saved->OldPrice;
        CurrentStationTime = saved->StationTime;
        IsGasPriceAutoAdjustEnabled = saved->IsGasPriceAutoAdjustEnabled;
        GasPriceAutoAdjustTimePassed = saved->GasPriceAutoAdjustTimePassed;
    } else {
        InflationTime = 0;
        InflationCycleIndex = 0;
        CurrentStationTime = 0;
        NewBaseGasPrice = OldBaseGasPrice = GetEvaluatedBaseGasPrice(0, 0);
        NewGasPrice = OldGasPrice = NewBaseGasPrice + Tuning.AdditionalGasPrice;
        IsGasPriceAutoAdjustEnabled = false;
        GasPriceAutoAdjustTimePassed = 0;
    }
    // Starts at 0 for a saved station too, so the anger interval begins again with each
    // Initialize.
    TimeSinceLevelStarted = 0;
    _listeningForInflationTutorial = !inflationTutorialShown;
    _listeningForInflationTutorialTime = 0;
    _inflationTutorialBasePrice = GetEvaluatedBaseGasPrice(InflationTime + InflationAheadTimeForTutorial, InflationCycleIndex);
}

// ---- base price ----

float GasPriceEconomy::GetEvaluatedBaseGasPrice(float time, int cycleIndex) const {
    // With a first key of 2 and a last key of 3, cycle 1 begins at 2 + 3 - 2 = 3 and cycle 2 at 2
    // + 6 - 2 = 6.
    const float onCurve = Tuning.GasPriceInflationCurve.Evaluate(time);
    if (cycleIndex <= 0) return onCurve;
    // Each cycle starts where the last key's value times the cycle puts it, less the first key's value.
    return onCurve + _gasPriceLastKey.value * static_cast<float>(cycleIndex) - _gasPriceFirstKey.value;
}

// ---- the player's price ----

PriceWindow GasPriceEconomy::GetPriceWindow() const {
    const float base = NewBaseGasPrice;
    // At a base of 3, a percent limit of 50 gives the window 1.5 to 4.5, while an absolute limit
    // of 1 gives 2 to 4.
    const float limit = Tuning.IsPriceLimitPercent ? base * Tuning.PriceLimit / 100 : Tuning.PriceLimit;
    return {base - limit, base + limit};
}

float GasPriceEconomy::ClampIntoPriceWindow(float price) const {
    const PriceWindow window = GetPriceWindow();
    return Utils::MathExtension::Clamp(price, window.Min, window.Max);
}

void GasPriceEconomy::SetGasBasePrice(float newGasBasePrice) {
    OldBaseGasPrice = NewBaseGasPrice;
    // The new base must be stored before the clamp, which builds its window from it. With a limit
    // of 50 percent, a base going from 3 to 4 lifts a price of 1.5 to 2.
    NewBaseGasPrice = newGasBasePrice;
    OldGasPrice = NewGasPrice;
    NewGasPrice = ClampIntoPriceWindow(NewGasPrice);
}

bool GasPriceEconomy::SetGasPrice(float newGasPrice) {
    OldGasPrice = NewGasPrice;
    NewGasPrice = ClampIntoPriceWindow(newGasPrice);
    // Compares after clamping, so asking for more while already at the window's edge returns
    // false.
    return NewGasPrice != OldGasPrice;
}

// ---- anger ----

Utils::MinMaxValue GasPriceEconomy::GetAngerInterval() const {
    // Time stops at the earlier of the two curve ends, so both bounds are read at the same moment.
    // If one curve ends at 300 and the other at 600, both stay at their values for 300.
    const float t = std::min(TimeSinceLevelStarted, std::min(_angerMinCurveLastKey.time, _angerMaxCurveLastKey.time));
    return {Tuning.AngerPercentIntervalCurve.Min.Evaluate(t), Tuning.AngerPercentIntervalCurve.Max.Evaluate(t)};
}

float GasPriceEconomy::GetAngerPercent01() const {
    // With bounds 10 and 30, a difference of 15 percent gives (15 - 10) / 20 = 0.25; differences
    // outside the bounds give 0 or 1.
    const Utils::MinMaxValue interval = GetAngerInterval();
    const float lo = interval.Min, hi = interval.Max;
    const float diff = GetPriceDiffPercent();
    // Equal bounds leave no scale to remap over: a step at the bound.
    if (hi == lo) return diff < lo ? 0.0f : 1.0f;
    const float clamped = Utils::MathExtension::Clamp(diff, lo, hi);
    return (clamped - lo) / (hi - lo);
}

float GasPriceEconomy::GetPriceForMinAnger() const {
    // The lower bound is a percentage on top of the base: a base of 2 and a bound of 10 give 2.2.
    return NewBaseGasPrice + NewBaseGasPrice * GetAngerInterval().Min / 100;
}

float GasPriceEconomy::GetGasPercentFromAnger01() const { return Tuning.GasAngerCurve.Evaluate(GetAngerPercent01()); }

// ---- automatic price ----

void GasPriceEconomy::AutoAdjustGasPrice() {
    OldGasPrice = NewGasPrice;
    NewGasPrice = ClampIntoPriceWindow(GetPriceForMinAnger());
}

bool GasPriceEconomy::ActivateAutoAdjustGasPrice(bool status) {
    // Repeating the current status does not restart the timer. Switching on sets the price at
    // once, without waiting for the next Step; switching off leaves the price as it is.
    if (status == IsGasPriceAutoAdjustEnabled) return false;
    GasPriceAutoAdjustTimePassed = 0;
    IsGasPriceAutoAdjustEnabled = status;
    if (status) AutoAdjustGasPrice();
    return true;
}

float GasPriceEconomy::GasPriceAutoAdjustTimeLeft() const {
    return std::max(Tuning.AutoAdjustGasPriceDuration - GasPriceAutoAdjustTimePassed, 0.0f);
}

// ---- the frame ----

GasPriceStepResult GasPriceEconomy::Step(float deltaTime) {
    GasPriceStepResult result;
    CurrentStationTime += deltaTime;
    InflationTime += deltaTime;
    TimeSinceLevelStarted += deltaTime;
    const float cycleLength = CycleLength();
    if (InflationTime > cycleLength) {
        ++InflationCycleIndex;
        // The time past the end is carried into the new cycle: 610 in a cycle of 600 becomes 10.
        InflationTime = std::fmod(InflationTime, cycleLength);
    }
    _listeningForInflationTutorialTime += deltaTime;
    SetGasBasePrice(GetEvaluatedBaseGasPrice());  // the player's price is dragged along inside the window

    // Comes after the base price has moved, so the automatic price follows this frame's base. It
    // also sets OldGasPrice again, which then holds the price after the dragging.
    if (IsGasPriceAutoAdjustEnabled) {
        GasPriceAutoAdjustTimePassed += deltaTime;
        if (GasPriceAutoAdjustTimePassed < Tuning.AutoAdjustGasPriceDuration) {
            AutoAdjustGasPrice();
        } else {
            // The price stays where the automatic price left it.
            GasPriceAutoAdjustTimePassed = 0;
            IsGasPriceAutoAdjustEnabled = false;
            result.AutoAdjustEnded = true;
        }
    }
    result.InflationWarningDue = CheckInflationTutorial();
    return result;
}

bool GasPriceEconomy::CheckInflationTutorial() {
    // Looks a fixed time ahead and reports when that future base price differs from the one last
    // noted. Listening stays on after a report, so another can follow once the interval has passed
    // again.
    if (!_listeningForInflationTutorial || _listeningForInflationTutorialTime < InflationTutorialCheckInterval) return false;
    const float ahead = GetEvaluatedBaseGasPrice(InflationTime + InflationAheadTimeForTutorial, InflationCycleIndex);
    if (ahead == _inflationTutorialBasePrice) return false;  // the timer runs on: checked again next frame
    _listeningForInflationTutorialTime = 0;
    _inflationTutorialBasePrice = ahead;
    return true;
}

// ---- the snapshot ----

void GasPriceEconomy::FillSnapshot(StationSnapshot& snapshot) const {
    snapshot.InflationCycleIndex = InflationCycleIndex;
    snapshot.InflationTime = InflationTime;
    snapshot.NewPrice = NewGasPrice;
    snapshot.OldPrice = OldGasPrice;
    snapshot.StationTime = CurrentStationTime;
    snapshot.IsGasPriceAutoAdjustEnabled = IsGasPriceAutoAdjustEnabled;
    snapshot.GasPriceAutoAdjustTimePassed = GasPriceAutoAdjustTimePassed;
}

void GasPriceEconomy::FillSnapshot(StationGasPriceEvent& e) const {
    // The cast picks the overload for the base type; without it this method would call itself
    // without end. The base prices go into the event alone.
    FillSnapshot(static_cast<StationSnapshot&>(e));
    e.NewBasePrice = NewBaseGasPrice;
    e.OldBasePrice = OldBaseGasPrice;
}

}  // namespace PebblewickGames::Game::Core

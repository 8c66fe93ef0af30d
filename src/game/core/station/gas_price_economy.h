#pragma once
// The station's fuel-price arithmetic: the base price that climbs along the inflation curve from cycle
// to cycle, the player's price held inside a window around it, the drivers' anger at that price and
// the share of their fuel they still buy, the automatic price that keeps them calm for a while, and
// the look-ahead that notices the first time the base price is about to move.
//
// A plain object: the station manager owns one, steps it every active frame and publishes what it
// holds; tests drive it without a scene. It raises nothing itself: Step reports what the manager must
// announce.
#include <string>

#include "library/utils/animation_curve.h"
#include "library/utils/min_max_value.h"
#include "library/utils/station_snapshot.h"

namespace PebblewickGames::Game::Core {

struct StationGasPriceEvent;

namespace Utils = ::PebblewickGames::Library::Utils;

// The tunables (scene fields of the station manager).
struct GasPriceTuning {
    // Starting markup of a new player's price over the base price.
    float AdditionalGasPrice = 0.1f;
    // Seconds the automatic price lasts.
    float AutoAdjustGasPriceDuration = 180;
    // Base price over inflation time within one cycle.
    Utils::AnimationCurve GasPriceInflationCurve = EaseCurve(0, 5, 600, 10);
    // Lower and upper bound of the anger scale, in percent above the base price, over the time since
    // the level started: early on drivers forgive a little more.
    Utils::MinMaxValueGen<Utils::AnimationCurve> AngerPercentIntervalCurve{EaseCurve(0, 1, 600, 0), EaseCurve(0, 5, 600, 4)};
    // Share of the wanted fuel a driver buys, over anger 0..1.
    Utils::AnimationCurve GasAngerCurve = EaseCurve(0, 1, 1, 0);
    // PriceLimit is a percentage of the base price (else an amount).
    bool IsPriceLimitPercent = true;
    // How far the player's price may lie from the base price.
    float PriceLimit = 5;

    // Two keys with flat tangents: an ease-in-out between them.
    static Utils::AnimationCurve EaseCurve(float timeStart, float valueStart, float timeEnd, float valueEnd);
};

// The prices the player's price may take at one base price.
struct PriceWindow {
    float Min = 0;
    float Max = 0;
};

// What a frame's step asks the station manager to announce.
struct GasPriceStepResult {
    // The automatic price ran out this frame.
    bool AutoAdjustEnded = false;
    // The base price 1.5 s ahead differs from the last look: time for the first inflation warning.
    bool InflationWarningDue = false;
};

class GasPriceEconomy {
public:
    // Look-ahead of the first inflation warning, in seconds.
    static constexpr float InflationAheadTimeForTutorial = 1.5f;
    // The warning's look-ahead runs this often until it first sees a change; after that, every frame.
    static constexpr float InflationTutorialCheckInterval = 2.0f;
    static constexpr const char* RemoteInflationCurveName = "StationManager_InflationGasPrice";

    GasPriceTuning Tuning;

    // Run-time state.
    float NewBaseGasPrice = 0;
    float OldBaseGasPrice = 0;
    float NewGasPrice = 0;  // the player's price, what customers pay per unit
    float OldGasPrice = 0;
    float InflationTime = 0;  // position on the inflation curve
    int InflationCycleIndex = 0;  // completed passes over the curve
    float TimeSinceLevelStarted = 0;  // inflation time run in this scene; not saved
    float CurrentStationTime = 0;  // inflation time run in all, saved
    bool IsGasPriceAutoAdjustEnabled = false;
    float GasPriceAutoAdjustTimePassed = 0;

    // The remote duration of the automatic price and the remote inflation curve. A curve is taken only
    // when it can drive the price (see IsUsableInflationCurve); otherwise the scene curve stays, with
    // a warning.
    void ReadRemoteSettings();
    // Why a curve cannot be the inflation curve (empty when it can): at least two keys, a last key
    // after time 0 and every value above 0, or the cycle length or the percentages divide by zero.
    static std::string InflationCurveFault(const Utils::AnimationCurve& curve);

    // Caches the curve keys and sets the state from the saved station data, or for a new player when
    // there is none; `saved` must be finite (see StationSnapshot::IsFinite).
    void Initialize(const StationSnapshot* saved, bool inflationTutorialShown);

    // Base price.
    float GetEvaluatedBaseGasPrice() const { return GetEvaluatedBaseGasPrice(InflationTime, InflationCycleIndex); }
    float GetEvaluatedBaseGasPrice(float time, int cycleIndex) const;
    float GetInitialBaseGasPrice() const { return _gasPriceFirstKey.value; }
    float CycleLength() const { return _gasPriceLastKey.time; }

    // The player's price. Every write is clamped into the window around the base price.
    PriceWindow GetPriceWindow() const;
    float ClampIntoPriceWindow(float price) const;
    void SetGasBasePrice(float newGasBasePrice);
    // True when the stored price changed.
    bool SetGasPrice(float newGasPrice);
    bool AddGasPrice(float additionalGasPrice) { return SetGasPrice(NewGasPrice + additionalGasPrice); }

    // Anger.
    float GetAngerPercent01() const;
    // The highest price at which anger is 0: the automatic price.
    float GetPriceForMinAnger() const;
    float GetGasPercentFromAnger01() const;
    // The fuel a driver buys out of what he wanted.
    float GetGasToFill(float gasAmount) const { return GetGasPercentFromAnger01() * gasAmount; }
    float GetPriceDiffPercent() const { return (NewGasPrice - NewBaseGasPrice) / NewBaseGasPrice * 100; }
    float GetPriceDiffPercent01() const { return (NewGasPrice - NewBaseGasPrice) / NewBaseGasPrice; }
    // The bounds of the anger scale now, in percent above the base price.
    Utils::MinMaxValue GetAngerInterval() const;

    // Automatic price.
    void AutoAdjustGasPrice();
    // True when the switch changed (switching to the current state does nothing).
    bool ActivateAutoAdjustGasPrice(bool status);
    float GasPriceAutoAdjustTimeLeft() const;

    // First inflation warning.
    bool IsListeningForInflationTutorial() const { return _listeningForInflationTutorial; }
    void StopListeningForInflationTutorial() { _listeningForInflationTutorial = false; }

    // One frame of inflation (the caller steps only while the level runs and inflation is on).
    GasPriceStepResult Step(float deltaTime);

    // The price fields of the snapshot; the first-time flags are the caller's.
    void FillSnapshot(StationSnapshot& snapshot) const;
    void FillSnapshot(StationGasPriceEvent& e) const;

private:
    bool CheckInflationTutorial();

    Utils::Keyframe _gasPriceFirstKey;
    Utils::Keyframe _gasPriceLastKey;
    Utils::Keyframe _angerMinCurveFirstKey;
    Utils::Keyframe _angerMinCurveLastKey;
    Utils::Keyframe _angerMaxCurveFirstKey;
    Utils::Keyframe _angerMaxCurveLastKey;
    bool _listeningForInflationTutorial = false;
    float _listeningForInflationTutorialTime = 0;
    float _inflationTutorialBasePrice = 0;
};

}  // namespace PebblewickGames::Game::Core

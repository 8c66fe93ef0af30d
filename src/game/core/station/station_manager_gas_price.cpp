// The station manager's fuel-price side: it steps the price arithmetic every active frame, publishes
// the snapshot, runs the automatic price and the first inflation warning, and switches the price
// screens with inflation.
#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/station/price_graph.h"
#include "game/core/station/station_manager.h"

namespace PebblewickGames::Game::Core {

// Null stands for "start afresh" and covers three cases: no progress manager exists, nothing was
// saved, or the saved data holds a non-finite number. A caller therefore needs a single null test
// before it uses the values in price arithmetic.
const PlayerStationData* StationManager::UsableSavedStationData() {
    ProgressManager* progress = ProgressManager::InstanceIfExists();
    if (!progress) return nullptr;
    const PlayerStationData* saved = progress->GetStationData();
    if (saved && !saved->IsFinite()) {
        // An older damaged save: its NaN would flow into every price and back into the save.
        Engine::Log::Warning("The saved station data holds a time or price that is not a number; the station starts afresh");
        return nullptr;
    }
    return saved;
}

// _gasPrice does the arithmetic and reports in the step result what happened; this method turns
// that into events. The price event goes out on each step, changed or not. When the automatic
// adjustment has just ended it also goes out first, so listeners of the auto-adjust event have
// already been given the final price.
void StationManager::StepGasPrice(float deltaTime) {
    const GasPriceStepResult step = _gasPrice.Step(deltaTime);
    if (step.AutoAdjustEnded) {
        TriggerStationGasPriceEvent();
        Utils::EventManager::TriggerEvent(StationGasPriceAutoAdjustEvent{.IsAutoAdjust = false});
    }
    TriggerStationGasPriceEvent();
    if (step.InflationWarningDue) {
        OnInflationWarningFired();
        StartInflationWarningTutorial();
    }
}

// The event is sent just when _gasPrice reports a change, so a request that leaves the price where
// it was reaches no listener. The caller gets the same flag back.
bool StationManager::SetGasPrice(float newGasPrice) {
    const bool changed = _gasPrice.SetGasPrice(newGasPrice);
    if (changed) TriggerStationGasPriceEvent();
    return changed;
}

bool StationManager::AddGasPrice(float additionalGasPrice) {
    const bool changed = _gasPrice.AddGasPrice(additionalGasPrice);
    if (changed) TriggerStationGasPriceEvent();
    return changed;
}

void StationManager::ActivateAutoAdjustGasPrice(bool status) {
    // A request that _gasPrice answers with false ends here without events. Otherwise the price
    // goes out before the mode, the same order StepGasPrice uses when the adjustment ends by
    // itself.
    if (!_gasPrice.ActivateAutoAdjustGasPrice(status)) return;
    TriggerStationGasPriceEvent();
    Utils::EventManager::TriggerEvent(StationGasPriceAutoAdjustEvent{.IsAutoAdjust = status});
}

void StationManager::SetInflationEnabled(bool status) {
    // Stored before any listener runs, so code called from the events below already reads the new
    // state.
    InflationEnabled = status;
    LevelManager* level = LevelManager::Instance();
    // Without an active level the screens are hidden even for status true, while InflationEnabled
    // stays true and StationInflationStarted is still sent.
    if (level && level->IsLevelActive() && status) {
        ShowInflationUIs(true);
        SetSpawnCustomerInStoreActive(true);  // walking store customers come with inflation
        _onInflationActivated.Invoke();
    } else {
        ShowInflationUIs(false);
    }
    if (status) Utils::EventManager::TriggerEvent(StationInflationStarted{});
}

void StationManager::ShowInflationUIs(bool status) {
    if (_priceGraph) _priceGraph->Activate(status);
    _onShowInflationUIs.Invoke(status);
}

void StationManager::StartInflationWarningTutorial() {
    // Nothing in the scene plays the warning: taking the onboarding slot would hold it for ever.
    if (_onInflationWarningStarted.GetPersistentEventCount() == 0 && _onInflationWarningStarted.ListenerCount() == 0) {
        _gasPrice.StopListeningForInflationTutorial();
        return;
    }
    GameplayController* gameplay = GameplayController::Instance();
    if (!gameplay || !gameplay->AddOnBoarding(this)) return;  // tried again at the next change ahead
    // Listening ends only once the onboarding slot is held. Ending it before AddOnBoarding would
    // lose the warning whenever the slot is refused.
    _gasPrice.StopListeningForInflationTutorial();
    _onInflationWarningStarted.Invoke();
}

// Gives back the slot that StartInflationWarningTutorial took. It is registered by name in
// GasPriceMethods so that scene data can call it.
void StationManager::StopInflationWarningTutorial() {
    if (GameplayController* gameplay = GameplayController::Instance()) gameplay->RemoveOnBoarding(this, 0);
}

// The strings are the keys that stored data is matched by, so renaming one cuts its member off
// from values saved under the old key. The tuning values live inside _gasPrice but are listed here
// under the manager.
void StationManager::GasPriceFields(Engine::FieldVisitor& v) {
    GasPriceTuning& t = _gasPrice.Tuning;
    v("_additionalGasPrice", t.AdditionalGasPrice);
    v("_autoAdjustGasPriceDuration", t.AutoAdjustGasPriceDuration);
    v("_gasPriceInflationCurve", t.GasPriceInflationCurve);
    v("_angerPercentIntervalCurve", t.AngerPercentIntervalCurve);
    v("_gasAngerCurve", t.GasAngerCurve);
    v("_isPriceLimitPercent", t.IsPriceLimitPercent);
    v("_priceLimit", t.PriceLimit);
    v("_priceGraph", _priceGraph);
    v("_startInflationWithLevel", _startInflationWithLevel);
    v("OnShowInflationUIs", _onShowInflationUIs);
    v("OnInflationWarningStarted", _onInflationWarningStarted);
    v("OnInflationActivated", _onInflationActivated);
}

void StationManager::GasPriceMethods(Engine::MethodVisitor& m) {
    m("OnGasPriceZoneUnlocked", [this] { OnGasPriceZoneUnlocked(); });
    m("OnAutoAdjustPriceStarted", [this] { OnAutoAdjustPriceStarted(); });
    m("StopInflationWarningTutorial", [this] { StopInflationWarningTutorial(); });
    // The bool result is dropped here; a caller by name learns of a change through the price
    // event.
    m("AddGasPrice", [this](float amount) { AddGasPrice(amount); });
}

}  // namespace PebblewickGames::Game::Core

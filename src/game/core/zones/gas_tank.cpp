/*
 * Keeps a fuel amount within its capacity and passes each change on to the save data, the visuals
 * and the listeners. Filling, spending and loading all end in SetCurrentGasAmount, so the clamp
 * and the notifications live in one place. Awake must run before SetMaxGasAmount, which restores
 * the capacity and speed remembered there. The hose zone callbacks leave the tank alone and
 * forward the event to whoever owns the carrier's current action.
 */
#include "game/core/zones/gas_tank.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/physics/collider.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/core/transform.h"
#include "engine/graphics/renderer.h"
#include "engine/particles/particle_system.h"
#include "game/core/characters/character.h"
#include "game/core/flow/station_ledger.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/zones/buyable_zone.h"
#include "game/core/zones/hose_action_owner.h"
#include "game/core/zones/unlocked_zone.h"
#include "library/utils/pw_maths.h"

namespace PebblewickGames::Game::Core {

int GasTank::ProgressId() const { return _buyableZone ? _buyableZone->ProgressId : -1; }

StationType GasTank::Station() const {
    const UnlockedZone* zone = _buyableZone ? _buyableZone->Zone() : nullptr;
    return zone ? zone->Station() : StationType::Gas;
}

void GasTank::Awake() {
    _defaultMaxGasAmount = _maxGasAmount;
    _defaultPumpSpeed = _pumpSpeed;
}

void GasTank::OnEnable() {
    float current = _startGasAmount;
    ProgressManager* progress = ProgressManager::Instance();
    if (progress && ProgressId() >= 0) {
        // A damaged record (not a number) keeps the start amount rather than an unusable level.
        if (const PlayerGasTank* saved = progress->GetGasTank(ProgressId());
            saved && std::isfinite(saved->CurrentGasAmount))
            current = saved->CurrentGasAmount;
    }
    // Assigned directly, so loading an amount doesn't count as emptying or recovering.
    // SetMaxGasAmount then clamps it: a saved 250 with a capacity of 200 becomes 200, and that
    // correction is saved.
    _currentGasAmount = current;
    SetMaxGasAmount();
    _isReady = true;
}

// Repeats the pass made in OnEnable, so the change event fires again even if the amount stayed the
// same.
void GasTank::Start() { SetMaxGasAmount(); }

void GasTank::SetMaxGasAmount() {
    // No upgrade levels exist yet; the scene's values stand until they do.
    _maxGasAmount = _defaultMaxGasAmount;
    _pumpSpeed = _defaultPumpSpeed;
    SetCurrentGasAmount(_currentGasAmount);
}

void GasTank::SetCurrentGasAmount(float newAmount) {
    const float old = _currentGasAmount;
    if (!std::isfinite(newAmount)) newAmount = old;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    _currentGasAmount = std::clamp(newAmount, 0.0f, std::max(_maxGasAmount, 0.0f));
    if (_currentGasAmount != old) StationLedger::FuelStoreWritten(_currentGasAmount);
    if (ProgressManager* progress = ProgressManager::Instance(); progress && ProgressId() >= 0)
        progress->SetGasTank(ProgressId(), _currentGasAmount, _maxGasAmount);
    const bool empty = _currentGasAmount <= 0;
    if (_gasEmptyWarningContainer) _gasEmptyWarningContainer->gameObject().SetActive(empty);
    if (_tutorialParticle) {
        if (empty && !_tutorialParticle->isPlaying()) _tutorialParticle->Play();
        if (!empty && _tutorialParticle->isEmitting()) _tutorialParticle->Stop();
    }
    Redraw();
    // Listeners run after saving and drawing. Going from 5 to a requested -3 stores 0 and fires
    // _onGasEmpitied, then the change event with (5, 0); that last event also fires when nothing
    // changed.
    if (old <= 0 && _currentGasAmount > 0) {
        _onGasEmpityRecovered.Invoke();
    } else if (old > 0 && _currentGasAmount <= 0) {
        _onGasEmpitied.Invoke();
    }
    _onGasAmountChanged.Invoke(old, _currentGasAmount);
}

void GasTank::Redraw() {
    const float ratio = _maxGasAmount > 0 ? _currentGasAmount / _maxGasAmount : 0.0f;
    if (_fillType == GasTankFillType::Battery) {
        const int cells = static_cast<int>(std::min(_emptyBatteries.size(), _filledBatteries.size()));
        int lit = static_cast<int>(std::floor(ratio * static_cast<float>(cells)));
        // Any fuel at all lights a cell: with 4 cells, 10 of 200 gives floor(0.2) = 0, raised to
        // 1, while 110 of 200 gives 2. The clamp below brings this back to 0 when there are no
        // cells.
        if (_currentGasAmount > 0) lit = std::max(lit, 1);
        lit = std::clamp(lit, 0, cells);
        _litBatteryCells = lit;
        for (int i = 0; i < cells; ++i) {
            if (_filledBatteries[i]) _filledBatteries[i]->gameObject().SetActive(i < lit);
            if (_emptyBatteries[i]) _emptyBatteries[i]->gameObject().SetActive(i >= lit);
        }
        return;
    }
    _litBatteryCells = 0;
    if (!_gasTankLiquid) return;
    if (Engine::Material* material = _gasTankLiquid->material())
        material->SetFloat(LiquidLevelProperty, Utils::PWMaths::Remap(ratio, 0, 1, _gasTankLiquidInterval.Min,
                                                                      _gasTankLiquidInterval.Max));
}

// What doesn't fit is lost: 180 plus 50 with a capacity of 200 stores 200.
// GetAddableGasAmountToTank tells beforehand that 20 would fit.
void GasTank::FillGasTank(float additionalGasAmount) { SetCurrentGasAmount(_currentGasAmount + additionalGasAmount); }

void GasTank::GetSpendableGasAmountFromTank(float& requested) const {
    // With 30 in the tank, a request for 50 becomes 30 and a request for 20 stays 20.
    requested = _currentGasAmount - std::max(_currentGasAmount - requested, 0.0f);
}

void GasTank::GetAddableGasAmountToTank(float& requested) const {
    requested = std::min(_currentGasAmount + requested, _maxGasAmount) - _currentGasAmount;
}

bool GasTank::SpendGasFromTank(float& requested, bool& isRequestedGasSpent) {
    // Must be worked out before the next call overwrites `requested`. Asking 50 of a tank holding
    // 30 gives false here, sets `requested` to 30, empties the tank and returns true; an empty
    // tank returns false.
    isRequestedGasSpent = _currentGasAmount - requested >= 0;
    GetSpendableGasAmountFromTank(requested);
    SetCurrentGasAmount(_currentGasAmount - requested);
    return requested > 0;
}

void GasTank::OnGasHoseZoneStayed(Engine::Collider& collider) {
    Character* character = Character::GetFromCollider(collider);
    if (!character) return;
    // The cast yields null for a character with no action owner or one of another kind, such as a
    // plain GasPumper, and the event is then ignored.
    if (auto* owner = dynamic_cast<ICharacterHoldingHoseActionOwner*>(character->CurrentActionOwner()))
        owner->OnGasTankHoseAttachZoneStayed(*this, *character);
}

void GasTank::OnGasHoseZoneExited(Engine::Collider& collider) {
    Character* character = Character::GetFromCollider(collider);
    if (!character) return;
    if (auto* owner = dynamic_cast<ICharacterHoldingHoseActionOwner*>(character->CurrentActionOwner()))
        owner->OnGasTankHoseAttachZoneExited(*this, *character);
}

void GasTank::Fields(Engine::FieldVisitor& v) {
    // The current amount isn't among these fields; it comes from the progress record or
    // _startGasAmount in OnEnable.
    v("_buyableZone", _buyableZone);
    v("_fillType", _fillType);
    v("_pumpSpeed", _pumpSpeed);
    v("_startGasAmount", _startGasAmount);
    v("_maxGasAmount", _maxGasAmount);
    v("_isCapacityFromUpgrade", _isCapacityFromUpgrade);
    v("_capacityUpgradeType", _capacityUpgradeType);
    v("_gasHoseTutorialParticle", _gasHoseTutorialParticle);
    v("_gasHoseAttachPoint", _gasHoseAttachPoint);
    v("_gasEmptyWarningContainer", _gasEmptyWarningContainer);
    v("_tutorialParticle", _tutorialParticle);
    v("_gasTankLiquid", _gasTankLiquid);
    v("_gasTankLiquidInterval", _gasTankLiquidInterval);
    v("_emptyBatteries", _emptyBatteries);
    v("_filledBatteries", _filledBatteries);
    v("_onGasEmpitied", _onGasEmpitied);
    v("_onGasEmpityRecovered", _onGasEmpityRecovered);
    v("_onGasAmountChanged", _onGasAmountChanged);
}

void GasTank::Methods(Engine::MethodVisitor& m) {
    m("FillGasTank", [this](float amount) { FillGasTank(amount); });
    m("SetCurrentGasAmount", [this](float amount) { SetCurrentGasAmount(amount); });
    m("OnGasHoseZoneStayed", [this](Engine::Collider& c) { OnGasHoseZoneStayed(c); });
    m("OnGasHoseZoneExited", [this](Engine::Collider& c) { OnGasHoseZoneExited(c); });
}

}  // namespace PebblewickGames::Game::Core

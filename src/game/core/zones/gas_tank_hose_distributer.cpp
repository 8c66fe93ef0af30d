/*
 * Lends hoses from a rack to characters, plugs them into pump tanks and moves fuel through them
 * each frame. The rack's zone callbacks handle picking up and putting back, the attach callback
 * turns a carried hose into an active record, and Update takes each record through its start
 * delay, its transfer and its drop. A hose's index in the controller list ties character, record
 * and controller together, so that list must keep its order while hoses are out. When a character
 * refuses a change of action, the hose stays as it was.
 */
#include "game/core/zones/gas_tank_hose_distributer.h"

#include <algorithm>

#include "engine/core/field_visitor.h"
#include "engine/physics/collider.h"
#include "engine/rope/rope.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/core/characters/character.h"
#include "game/core/characters/player.h"
#include "game/core/flow/station_ledger.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/station/station_manager.h"
#include "game/core/zones/buyable_zone.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_hose.h"
#include "game/core/zones/gas_zone.h"
#include "game/core/zones/unlocked_zone.h"

namespace PebblewickGames::Game::Core {

namespace {
bool IsPlayer(const Character& character) { return character.Type() == CharacterType::Player; }

// The pump that owns a tank, if a pump does.
GasZone* PumpOf(const GasTank& tank) {
    const BuyableZone* zone = tank.Zone();
    // dynamic_cast gives null both for a zone that holds nothing and for one that holds something
    // other than a GasZone, so callers need a single null check.
    return zone ? dynamic_cast<GasZone*>(zone->Zone()) : nullptr;
}

// The station type of the pump that owns a tank (Gas for a tank of no pump).
StationType PumpStation(const GasTank& tank) {
    const GasZone* pump = PumpOf(tank);
    return pump ? pump->Station() : StationType::Gas;
}
}  // namespace

// With 2 active pumps and 4 hoses this is 2, with 5 pumps and 3 hoses it is 3. The cap at the list
// size is what lets callers index _hoseControllers below the result. Without a station manager or
// a source tank it is 0, and no hose is handed out.
int GasTankHoseDistributer::UsableHoseCount() const {
    const int hoses = static_cast<int>(_hoseControllers.size());
    const StationManager* station = StationManager::Instance();
    if (!station || !_distributerGasTank) return 0;
    return std::min(station->GetActiveGasPumpCount(_distributerGasTank->Station()), hoses);
}

void GasTankHoseDistributer::OnEnable() {
    for (auto& hose : _hoseControllers) {
        if (hose && hose->Hose() && hose->Hose()->GasHose()) hose->Hose()->GasHose()->ResetParticles();
    }
}

// Changes the flag at once and leaves a pending delayed change in place; the overload with a delay
// is the one that cancels those.
void GasTankHoseDistributer::ReadyHoses(bool status) { IsHosesEnabled = status; }

void GasTankHoseDistributer::ReadyHoses(bool status, float delay) {
    // Both pending calls go first, so the latest request wins and an older timer can't flip the
    // flag afterwards.
    CancelInvoke("EnableHoses");
    CancelInvoke("DisableHoses");
    if (delay <= 0) {
        ReadyHoses(status);
        return;
    }
    Invoke(status ? "EnableHoses" : "DisableHoses", delay);
}

// Takes one of two paths by the character's current action: with none it hands out a hose, and
// with a hose of this rack it takes it back. In the first path every check that can refuse comes
// before the hose is touched, so a refusal leaves both hose and character unchanged.
void GasTankHoseDistributer::OnDistributeZoneStayed(Engine::Collider& collider) {
    if (!IsHosesEnabled) return;
    Character* character = Character::GetFromCollider(collider);
    if (!character) return;
    const float now = Engine::Time::time();
    const CharacterAction action = character->Action().CurrentState();
    if (action == CharacterAction::None) {
        // The search stops at the usable count, not at the end of the list. With 2 usable hoses
        // out of 4 and the first one out, index 1 is taken; with both out, nobody gets one
        // although two still hang there.
        const int usable = UsableHoseCount();
        int index = -1;
        for (int i = 0; i < usable; ++i) {
            if (_hoseControllers[i] && _hoseControllers[i]->Status == GasTankHoseStatus::Ready) {
                index = i;
                break;
            }
        }
        if (index < 0) return;
        if (IsPlayer(*character) && !static_cast<Player*>(character)->CanMove()) return;
        if (!character->GasHoseAttachPoint()) return;
        if (!character->ChangeActionTo(CharacterAction::HoldingHose, this)) return;
        if (IsPlayer(*character)) {
            if (HapticManager* h = Haptics()) h->HapticOnHoseAttachStarted();
        }
        GasTankHoseController& hose = *_hoseControllers[index];
        hose.HoldHoseTo(*character->GasHoseAttachPoint());
        character->SetHoldingGasTankHoseController(&hose, index);
        // The character is still standing in the zone, so no exit counts yet. The put-back path
        // needs one, or the hose would go straight back.
        character->SetHoseDistributerZoneTiming(false, now);
        _onHosePicked.Invoke();
        character->OnCharacterWorkStarted(EventWorkType::GasHoseFromTank);
        return;
    }
    // Brought back: the hose springs home and the rack pauses before it gives another.
    if (action == CharacterAction::HoldingHose && character->CurrentActionOwner() == this &&
        character->IsExitedDistributeZoneHoldingHose &&
        now - character->ExitedDistributeZoneHoldingHoseTime >= PutBackAfterExit &&
        character->ChangeActionTo(CharacterAction::None, this)) {
        // ChangeActionTo stands last in the condition, and && stops at the first false, so the
        // action is dropped only when owner, exit and wait all fit. After an exit at 10.0 s, being
        // in the zone at 10.3 s does nothing, while from 10.5 s on the hose goes back.
        character->SetHoseDistributerZoneTiming(false, now);
        // Off now, and on again through the delayed call below. The character now has no action
        // and is still in the zone, so an enabled rack could hand out a hose again on the next
        // call.
        ReadyHoses(false);
        // Read before the call below sets the character's index to -1.
        const int index = character->HoldingGasTankHoseIndex;
        if (index >= 0 && index < static_cast<int>(_hoseControllers.size()) && _hoseControllers[index])
            StartCoroutine(IResetHose(_hoseControllers[index]));
        ReadyHoses(true, RefuseAfterPutBack);
        character->SetHoldingGasTankHoseController(nullptr, -1);
        _onHoseDropped.Invoke();
        character->OnCharacterWorkCancelled(EventWorkType::GasHoseFromTank);
    }
}

// Starts the clock that the put-back path reads. Leaving without a hose, or when the change back
// to no action isn't allowed for this rack, leaves the timing untouched.
void GasTankHoseDistributer::OnDistributeZoneExited(Engine::Collider& collider) {
    Character* character = Character::GetFromCollider(collider);
    if (!character || character->Action().CurrentState() != CharacterAction::HoldingHose) return;
    if (!character->CanChangeActionTo(CharacterAction::None, this)) return;
    character->SetHoseDistributerZoneTiming(true, Engine::Time::time());
}

// A tank takes one hose of this rack at a time. DropActiveHose erases the record at once, so the
// tank is free again while its old hose is still falling.
bool GasTankHoseDistributer::IsGasTankAvailableForHoseAttach(const GasTank& gasTank) const {
    return std::none_of(_activeHoses.begin(), _activeHoses.end(),
                        [&](const GasTankPumpingHose& h) { return h.TargetGasTank.Get() == &gasTank; });
}

void GasTankHoseDistributer::OnGasTankHoseAttachZoneStayed(GasTank& gasTank, Character& character) {
    if (character.Action().CurrentState() != CharacterAction::HoldingHose) return;
    // The rack's own tank is turned down as a target, or the hose would pump a tank into itself.
    if (!_distributerGasTank || &gasTank == _distributerGasTank.Get() || !gasTank.GasHoseAttachPoint()) return;
    // A petrol hose never goes into a charger, nor a charging cable into a petrol pump.
    if (PumpStation(gasTank) != _distributerGasTank->Station()) return;
    if (!IsGasTankAvailableForHoseAttach(gasTank)) return;
    const int index = character.HoldingGasTankHoseIndex;
    if (index < 0 || index >= static_cast<int>(_hoseControllers.size()) || !_hoseControllers[index]) return;
    // Last of the checks, so a refusal above leaves the hose in the character's hand and no record
    // is made.
    if (!character.ChangeActionTo(CharacterAction::None, this)) return;
    if (IsPlayer(character)) {
        if (HapticManager* h = Haptics()) h->HapticOnHoseAttachEnded();
    }
    GasTankPumpingHose record;
    record.HoseIndex = index;
    record.TargetGasTank = &gasTank;
    _activeHoses.push_back(record);
    GasTankHoseController& hose = *_hoseControllers[index];
    hose.AttachHoseTo(*gasTank.GasHoseAttachPoint(), PumpStation(gasTank));
    character.SetHoldingGasTankHoseController(nullptr, -1);
    _onHoseAttached.Invoke();
    if (GasZone* pump = PumpOf(gasTank)) pump->OnHoseAttached(hose);
    if (StationManager* station = StationManager::Instance()) station->OnHoseAttachedToGasTank();
    character.OnCharacterWorkCompleted(EventWorkType::GasHoseFromTank);
}

// The amount is cut twice, to what the target can still take and to what the source can give. A
// speed of 5 over 0.1 s asks for 0.5; with room for 0.3 and 0.2 left in the source, 0.2 flows.
// Nothing left to move returns false, which makes Update drop the hose.
bool GasTankHoseDistributer::Transfer(GasTank& target, float deltaTime) {
    GasTank* source = _distributerGasTank.Get();
    if (!source) return false;
    float amount = target.PumpSpeed() * deltaTime;
    target.GetAddableGasAmountToTank(amount);
    source->GetSpendableGasAmountFromTank(amount);
    if (amount <= 0) return false;
    bool all = false;
    source->SpendGasFromTank(amount, all);
    const float before = target.CurrentGasAmount();
    target.FillGasTank(amount);
    // Books the measured rise of the target rather than the amount asked for, so the ledger
    // matches what the tank really took.
    StationLedger::FuelThroughHose(static_cast<double>(target.CurrentGasAmount()) - before);
    return true;
}

void GasTankHoseDistributer::Update() {
    const float dt = Engine::Time::deltaTime();
    // Runs backwards because DropActiveHose erases from this list: the entries that shift down
    // have already been handled.
    for (int i = static_cast<int>(_activeHoses.size()) - 1; i >= 0; --i) {
        GasTankPumpingHose& record = _activeHoses[i];
        if (!record.StartedPumping) {
            // The frame that completes the delay still stops here. With frames of 0.25 s, four add
            // up to 1 s and the fifth starts the pumping.
            if (record.DelayToStartFillGasTimer < StartPumpingDelay) {
                record.DelayToStartFillGasTimer += dt;
                continue;
            }
            record.StartedPumping = true;
            if (auto& hose = _hoseControllers[record.HoseIndex]) hose->StartPumping();
        }
        GasTank* target = record.TargetGasTank.Get();
        // A target that is gone and a transfer that moved nothing end the same way. The drop
        // invalidates record, so nothing may use it after this line.
        if (!target || !Transfer(*target, dt)) DropActiveHose(i, false);
    }
}

void GasTankHoseDistributer::DropActiveHose(int activeHoseIndex, bool immediately) {
    if (activeHoseIndex < 0 || activeHoseIndex >= static_cast<int>(_activeHoses.size())) return;
    // A copy, because the next line erases the element it comes from.
    const GasTankPumpingHose record = _activeHoses[activeHoseIndex];
    _activeHoses.erase(_activeHoses.begin() + activeHoseIndex);
    auto& hose = _hoseControllers[record.HoseIndex];
    if (GasZone* pump = record.TargetGasTank ? PumpOf(*record.TargetGasTank) : nullptr; pump && hose)
        pump->OnHoseDetached(*hose);
    if (hose) StartCoroutine(IDropHose(hose, immediately));
}

// The reference is taken by value, so the running coroutine keeps its own handle and doesn't
// depend on the list entry it came from.
Engine::Task GasTankHoseDistributer::IDropHose(Engine::Ref<GasTankHoseController> hose, bool immediately) {
    if (!hose) co_return;
    co_await hose->DropHose(immediately);
}

Engine::Task GasTankHoseDistributer::IResetHose(Engine::Ref<GasTankHoseController> hose) {
    if (!hose) co_return;
    co_await hose->ResetHose();
}

void GasTankHoseDistributer::Fields(Engine::FieldVisitor& v) {
    v("_distributerGasTank", _distributerGasTank);
    v("_hosesContainer", _hosesContainer);
    v("_hoseControllers", _hoseControllers);
    v("_onHosePicked", _onHosePicked);
    v("_onHoseAttached", _onHoseAttached);
    v("_onHoseDropped", _onHoseDropped);
    v("IsHosesEnabled", IsHosesEnabled);
}

// ReadyHoses passes "EnableHoses" and "DisableHoses" to Invoke and CancelInvoke as strings, so a
// rename has to be made in both places.
void GasTankHoseDistributer::Methods(Engine::MethodVisitor& m) {
    m("EnableHoses", [this] { EnableHoses(); });
    m("DisableHoses", [this] { DisableHoses(); });
    m("ReadyHoses", [this](bool status) { ReadyHoses(status); });
    m("OnDistributeZoneStayed", [this](Engine::Collider& c) { OnDistributeZoneStayed(c); });
    m("OnDistributeZoneExited", [this](Engine::Collider& c) { OnDistributeZoneExited(c); });
}

}  // namespace PebblewickGames::Game::Core

/*
 * Runs a fuel truck's visit: it halts at the fill trigger, offers a hose, pumps fuel into the
 * zone's tank against the player's gold and drives off. _actionType leads through it, from None
 * over CanFillGas, HoldingHose and Pumping to GetOut, and the trigger and zone callbacks check it
 * first, so a step out of turn does nothing. An offer nobody takes, a dropped hose and a finished
 * fill all end in StopPumpingAndLeave, which acts on the first call alone. ResetPoolable returns
 * the state to None for the next visit.
 */
#include "game/core/zones/gas_tank_truck.h"

#include <fmt/format.h>

#include "engine/camera/virtual_camera.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "game/core/characters/character.h"
#include "game/core/characters/player.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/flow/level_manager.h"
#include "game/core/flow/station_ledger.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/services/remote_config.h"
#include "game/core/services/remote_keys.h"
#include "game/core/station/station_manager.h"
#include "game/core/ui/action_feedback.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_hose.h"
#include "game/core/zones/gas_tank_zone.h"
#include "game/core/zones/gas_truck_fill.h"

namespace PebblewickGames::Game::Core {

// Climbs from the collider through its parents, so a collider on a child part still finds its
// truck. Past the root the result is null.
GasTankTruck* GasTankTruck::GetFromCollider(Engine::Collider& collider) {
    for (Engine::Transform* t = &collider.transform(); t; t = t->parent())
        if (auto* truck = t->gameObject().GetComponent<GasTankTruck>()) return truck;
    return nullptr;
}

// The mover's own base speed goes in as the default, so a truck without a remote value keeps the
// speed it was set up with.
void GasTankTruck::Awake() {
    if (_isRemoteConfigEnabled && _vehicleMover)
        _vehicleMover->SetBaseSpeed(
            RemoteConfig::RemoteConfigGetFloat(RemoteKeys::GasTruckMoveSpeed, _vehicleMover->BaseVehicleSpeed()));
}

void GasTankTruck::PlayHint(Engine::ParticleSystem* particle, bool play) {
    if (!particle) return;
    if (play)
        particle->Play();
    else
        particle->Stop();
}

void GasTankTruck::OnEnable() {
    // The hose stays hidden until IOfferHose or a pickup shows it.
    if (_hoseController && _hoseController->Hose() && _hoseController->Hose()->GasHoseContainer())
        _hoseController->Hose()->GasHoseContainer()->gameObject().SetActive(false);
}

void GasTankTruck::SetIsFree(bool isFree) {
    _isFree = isFree;
    if (_freeUI) _freeUI->gameObject().SetActive(isFree);
}

void GasTankTruck::SetVehicleDestination(GasTankZone& zone) {
    // Stored even when there is no mover or spline, because the pumping, the hints and the
    // floating texts all reach the tank's zone through it.
    _currentGasTankZone = &zone;
    if (_vehicleMover && zone.Spline()) {
        _vehicleMover->SetVehicleDestination(*zone.Spline());
        _vehicleMover->StartMoving(true, 0);
    }
}

void GasTankTruck::OnFuelTriggerEntered() {
    // The second flag is needed because _actionType stays None during the offer delay. Without it,
    // another trigger call in that time would start a second offer.
    if (_actionType != ActionType::None || _isAtFillTrigger) return;
    _isAtFillTrigger = true;
    if (StationManager* station = StationManager::Instance()) station->OnTruckEnteredGasFillTrigger(*this);
    // Holds the truck in place until IStopPumpingAndLeave removes the same stopper.
    if (_vehicleMover) _vehicleMover->AddStopper(*this);
    ActionFeedback::Instance()->TruckArrived(&transform());
    StartCoroutine(IOfferHose());
}

// The state changes only after the first wait, so a player already standing in the hose zone can't
// take the hose before it is shown.
Engine::Task GasTankTruck::IOfferHose() {
    co_await Engine::WaitForSeconds{OfferDelay};
    _actionType = ActionType::CanFillGas;
    if (_hoseController && _hoseController->Hose() && _hoseController->Hose()->GasHoseContainer())
        _hoseController->Hose()->GasHoseContainer()->gameObject().SetActive(true);
    PlayHint(_gasHoseTutorialParticle.Get(), true);
    // This wait runs on even when the hose has been taken meanwhile. The state check after it
    // keeps the timeout from ending a visit that is under way.
    co_await Engine::WaitForSeconds{OfferTime};
    // Nobody took the hose.
    if (_actionType == ActionType::CanFillGas) StopPumpingAndLeave(false);
}

void GasTankTruck::OnGasHoseZoneInTruckStayed(Engine::Collider& collider) {
    if (_actionType != ActionType::CanFillGas || !_hoseController) return;
    Player* player = Player::GetFromCollider(collider);
    if (!player || !player->GasHoseAttachPoint()) return;
    // Comes before any change to the truck, so a refusal leaves the offer open. It also makes the
    // truck the owner of the action, which ReleasePlayer checks later.
    if (!player->ChangeActionTo(CharacterAction::HoldingHose, this)) return;
    _actionType = ActionType::HoldingHose;
    _holder = player;
    // The player is still beside the truck, so bringing the hose back can't count until they have
    // left the zone once.
    _isExitedFillZoneInTruckHoldingHose = false;
    if (HapticManager* h = Haptics()) h->HapticOnHoseAttachStarted();
    _hoseController->HoldHoseTo(*player->GasHoseAttachPoint());
    if (GasTankZone* zone = _currentGasTankZone.Get(); zone && zone->Tank())
        PlayHint(zone->Tank()->GasHoseTutorialParticle(), true);
    PlayHint(_gasHoseTutorialParticle.Get(), false);
    player->OnCharacterWorkStarted(EventWorkType::GasHoseFromTruck);
}

// Each exit while the hose is held sets the time anew, so the one-second wait in Update counts
// from the latest one.
void GasTankTruck::OnGasHoseZoneInTruckExited(Engine::Collider& collider) {
    if (_actionType != ActionType::HoldingHose || !Player::GetFromCollider(collider)) return;
    _isExitedFillZoneInTruckHoldingHose = true;
    _exitedFillZoneInTruckHoldingHoseTime = Engine::Time::time();
}

// Only the player who took the hose can plug it in. The tank comes from the zone given to
// SetVehicleDestination, not from the collider.
void GasTankTruck::OnGasHoseZoneInTankStayed(Engine::Collider& collider) {
    if (_actionType != ActionType::HoldingHose || !_hoseController) return;
    Player* player = Player::GetFromCollider(collider);
    GasTankZone* zone = _currentGasTankZone.Get();
    if (!player || player != _holder.Get() || !zone || !zone->Tank() || !zone->Tank()->GasHoseAttachPoint()) return;
    if (!player->ChangeActionTo(CharacterAction::None, this)) return;
    // The flag and the timer start afresh here, so each attach waits the full delay before fuel
    // flows.
    _startedPumping = false;
    _isExitedFillZoneInTruckHoldingHose = false;
    _actionType = ActionType::Pumping;
    _delayToStartFillGasTimer = 0;
    if (HapticManager* h = Haptics()) h->HapticOnHoseAttachEnded();
    _hoseController->AttachHoseTo(*zone->Tank()->GasHoseAttachPoint(), zone->Station());
    PlayHint(zone->Tank()->GasHoseTutorialParticle(), false);
    player->OnCharacterWorkCompleted(EventWorkType::GasHoseFromTruck);
}

void GasTankTruck::Update() {
    if (_actionType == ActionType::HoldingHose && _hoseController && _hoseController->Hose()) {
        const float d = _hoseController->Hose()->HorizontalEndDistance();
        // The start of the hose is at the truck, so a short distance alone would drop it right
        // after the pickup. An exit more than 1 s ago must come first.
        const bool broughtBack = d <= BroughtBackDistance && _isExitedFillZoneInTruckHoldingHose &&
                                 Engine::Time::time() - _exitedFillZoneInTruckHoldingHoseTime > 1;
        // The hose is lost at both extremes: pulled out to MaxHoseDistance or beyond, or carried
        // back to within BroughtBackDistance.
        if (d >= MaxHoseDistance || broughtBack) DropHose();
        return;
    }
    if (_actionType != ActionType::Pumping) return;
    if (!_startedPumping) {
        // Frames below the delay only add their time, and so does the one that reaches it; the
        // next frame starts the flow and pumps at once.
        if (_delayToStartFillGasTimer < StartPumpingDelay) {
            _delayToStartFillGasTimer += Engine::Time::deltaTime();
            return;
        }
        _startedPumping = true;
        if (_hoseController) _hoseController->StartPumping();
    }
    Pump(Engine::Time::deltaTime());
}

void GasTankTruck::Pump(float deltaTime) {
    GasTankZone* zone = _currentGasTankZone.Get();
    GasTank* tank = zone ? zone->Tank() : nullptr;
    // With no tank to fill, the truck leaves instead of blocking the trigger.
    if (!tank) {
        StopPumpingAndLeave(false);
        return;
    }
    // StepGasTruckFill gets plain numbers and returns the frame's amount, cost and remaining
    // money. Applying them to tank, ledger and gold happens below, so the rule itself can change
    // without touching these steps.
    GasTruckFillInput in;
    in.pumpSpeed = tank->PumpSpeed();
    in.deltaTime = deltaTime;
    in.room = tank->MaxGasAmount() - tank->CurrentGasAmount();
    in.isFree = _isFree;
    ProgressManager* progress = ProgressManager::Instance();
    // Without a ProgressManager the step sees no gold at all.
    in.money = progress ? progress->GetItemQuantity(ItemType::Gold) : 0.0;
    in.basePrice = zone->CurrentGasBasePrice;
    in.gasAmountScaler = _gasAmountScalerPerBasePrice;
    const GasTruckFillFrame frame = StepGasTruckFill(in);
    const float before = tank->CurrentGasAmount();
    tank->FillGasTank(frame.amount);
    // Ledger and visit total both take the measured rise of the tank, so they agree even if it
    // accepts less than the step worked out.
    StationLedger::FuelDelivered(static_cast<double>(tank->CurrentGasAmount()) - before);
    _fuelPumpedThisVisit += tank->CurrentGasAmount() - before;
    if (HapticManager* h = Haptics()) h->HapticOnHoseFillingGas();
    // A free truck leaves the gold alone. For a paid one the balance is also written when a frame
    // costs nothing but is limited by money, so moneyAfter is stored in that case too.
    if (!_isFree && (frame.cost > 0 || frame.isMoneyLimited)) {
        if (LevelManager* level = LevelManager::Instance()) level->SetItem(ItemType::Gold, frame.moneyAfter, MoneySource);
        ShowSpentMoney(frame.cost);
    }
    // Checked last, so the final frame's fuel and gold are booked before the visit ends and count
    // in the total that ShowFuelPumped shows.
    if (frame.Ends()) StopPumpingAndLeave(false);
}

void GasTankTruck::ShowSpentMoney(double cost) {
    _moneySpentTillFloatingMoneySpawn += cost;
    const StationManager* station = StationManager::Instance();
    const float threshold = station ? station->NewBaseGasPrice() : 0.0f;
    const float now = Engine::Time::time();
    if (_moneySpentTillFloatingMoneySpawn < threshold) return;
    // A negative time means that no text has been shown yet, so the first one isn't held back.
    if (_lastFloatingMoneyCreatedTime >= 0 && now - _lastFloatingMoneyCreatedTime < FloatingMoneyMinInterval) return;
    _moneySpentTillFloatingMoneySpawn = 0;
    _lastFloatingMoneyCreatedTime = now;
    GasTankZone* zone = _currentGasTankZone.Get();
    const glm::vec3 at = zone ? zone->FloatingMoneyStartPosition() : transform().position();
    ActionFeedback::Instance()->TruckFuelBought(at, fmt::format("- {:.2f}$", zone ? zone->CurrentGasBasePrice : 0.0f));
}

void GasTankTruck::ShowFuelPumped() {
    GasTankZone* zone = _currentGasTankZone.Get();
    // A visit that brought no fuel, such as an offer nobody took, shows nothing.
    if (!zone || _fuelPumpedThisVisit <= 0) return;
    ActionFeedback::Instance()->FuelDelivered(zone->FloatingMoneyStartPosition(), _fuelPumpedThisVisit);
}

void GasTankTruck::FocusToTruckCamera(std::function<void()> actionOnFocus, std::function<void()> actionOnUnFocus) {
    StartCoroutine(IFocusToTruckCamera(std::move(actionOnFocus), std::move(actionOnUnFocus)));
}

// The callbacks are taken by value so that they live in the coroutine through its waits.
// References would dangle once FocusToTruckCamera has returned.
Engine::Task GasTankTruck::IFocusToTruckCamera(std::function<void()> actionOnFocus,
                                               std::function<void()> actionOnUnFocus) {
    GameplayController* gameplay = GameplayController::Instance();
    // Without a camera the actions still run, so the caller's onboarding step always ends.
    if (!_cameraOnUnlock || !gameplay) {
        if (actionOnFocus) actionOnFocus();
        _onFocusCamera.Invoke();
        if (actionOnUnFocus) actionOnUnFocus();
        co_return;
    }
    co_await Engine::WaitForSeconds{_cameraDelayBeforeMove};
    gameplay->FocusToCamera(_cameraOnUnlock.Get(), this);
    // Gives the camera time to arrive before the focus action runs; the wait after it keeps the
    // view there before the camera is released.
    co_await Engine::WaitForSeconds{_cameraUnlockDelay};
    if (actionOnFocus) actionOnFocus();
    _onFocusCamera.Invoke();
    co_await Engine::WaitForSeconds{_cameraRestoreDelay};
    gameplay->UnFocusCamera(_cameraOnUnlock.Get(), this, CameraReleasePlayerDelay);
    if (actionOnUnFocus) actionOnUnFocus();
}

void GasTankTruck::DropHose() {
    _isExitedFillZoneInTruckHoldingHose = false;
    _exitedFillZoneInTruckHoldingHoseTime = Engine::Time::time();
    // This releases the player but leaves _holder set, which is why the cancelled work can still
    // be reported on the next line.
    StopPumpingAndLeave(true);
    if (Character* holder = _holder.Get()) holder->OnCharacterWorkCancelled(EventWorkType::GasHoseFromTruck);
}

void GasTankTruck::ReleasePlayer() {
    // After a successful attach the player is free and may already be doing something else, such
    // as carrying a hose from a rack. The owner check keeps the truck from ending that action.
    if (Character* holder = _holder.Get(); holder && holder->CurrentActionOwner() == this)
        holder->ChangeActionTo(CharacterAction::None, this);
}

// The offer timeout, Update and Pump can each ask for the end. Setting GetOut before the coroutine
// starts makes later calls return, so the hose isn't dropped twice.
void GasTankTruck::StopPumpingAndLeave(bool immediately) {
    if (_actionType == ActionType::GetOut) return;
    _actionType = ActionType::GetOut;
    ReleasePlayer();
    StartCoroutine(IStopPumpingAndLeave(immediately));
}

Engine::Task GasTankTruck::IStopPumpingAndLeave(bool immediately) {
    PlayHint(_gasHoseTutorialParticle.Get(), false);
    if (GasTankZone* zone = _currentGasTankZone.Get(); zone && zone->Tank())
        PlayHint(zone->Tank()->GasHoseTutorialParticle(), false);
    ShowFuelPumped();
    // Waits out the whole drop sequence, 2.6 s when immediate and 3.6 s otherwise, so the hose is
    // back at rest before it is hidden and the truck moves off.
    if (_hoseController) co_await _hoseController->DropHose(immediately);
    if (_hoseController && _hoseController->Hose() && _hoseController->Hose()->GasHoseContainer())
        _hoseController->Hose()->GasHoseContainer()->gameObject().SetActive(false);
    co_await Engine::WaitForSeconds{0.5f};
    if (_vehicleMover) {
        // The truck's own stopper goes before the mover is asked to start, as it is what has held
        // the truck here.
        _vehicleMover->RemoveStopper(*this);
        _vehicleMover->StartMovingIfPossible(0);
    }
    LeaveFillTrigger();
}

void GasTankTruck::LeaveFillTrigger() {
    // Called at the end of a visit and again from ResetPoolable. The flag lets the station hear of
    // one exit for each entry.
    if (!_isAtFillTrigger) return;
    _isAtFillTrigger = false;
    if (StationManager* station = StationManager::Existing()) station->OnTruckExitedGasFillTrigger(*this);
}

void GasTankTruck::ResetPoolable() {
    // Comes first so that a truck reset in the middle of a visit still reports its exit.
    LeaveFillTrigger();
    _actionType = ActionType::None;
    _moneySpentTillFloatingMoneySpawn = 0;
    // -1 stands for no text shown yet; 0 would count as a text shown at time zero and could hold
    // back an early one.
    _lastFloatingMoneyCreatedTime = -1;
    _fuelPumpedThisVisit = 0;
    _currentGasTankZone.Reset();
    _holder.Reset();
    _startedPumping = false;
    _delayToStartFillGasTimer = 0;
    if (_vehicleMover) _vehicleMover->ResetPoolable();
}

// The state of the visit, such as the action, the holder and the fuel total, is left out: it is
// built up during play and cleared by ResetPoolable.
void GasTankTruck::Fields(Engine::FieldVisitor& v) {
    v("_gasAmountScalerPerBasePrice", _gasAmountScalerPerBasePrice);
    v("_vehicleMover", _vehicleMover);
    v("_hoseController", _hoseController);
    v("_gasHoseTutorialParticle", _gasHoseTutorialParticle);
    v("_arrowTarget", _arrowTarget);
    v("_freeUI", _freeUI);
    v("_cameraOnUnlock", _cameraOnUnlock);
    v("_cameraDelayBeforeMove", _cameraDelayBeforeMove);
    v("_cameraUnlockDelay", _cameraUnlockDelay);
    v("_cameraRestoreDelay", _cameraRestoreDelay);
    v("_onFocusCamera", _onFocusCamera);
    v("_isRemoteConfigEnabled", _isRemoteConfigEnabled);
}

// Only the callbacks of the truck's own hose zone are registered by name; the one for the tank's
// zone is not among them.
void GasTankTruck::Methods(Engine::MethodVisitor& m) {
    m("OnGasHoseZoneInTruckStayed", [this](Engine::Collider& c) { OnGasHoseZoneInTruckStayed(c); });
    m("OnGasHoseZoneInTruckExited", [this](Engine::Collider& c) { OnGasHoseZoneInTruckExited(c); });
}

}  // namespace PebblewickGames::Game::Core

/*
 * Runs a hose through pick-up, carrying, plugging in, flow and drop, as a state machine on
 * _actionType driven by trigger callbacks and Update. Activate opens the cycle at CanFillGas; a
 * stay in the source zone leads to HoldingHose, a stay in the target zone to Pumping, and
 * StopPumping to GetOut, where it rests until Activate or ResetPoolable. The hose controller moves
 * the hose itself, while _holder ties zone events to the character who took it. On pick-up,
 * put-back and plug-in the character's action must change first, so character and pumper agree.
 */
#include "game/core/zones/gas_pumper.h"

#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "game/core/characters/character.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/zones/gas_tank_hose.h"

namespace PebblewickGames::Game::Core {

// ---- GasPumperConnector ----

void GasPumperConnector::PlayHint(bool status) {
    Engine::ParticleSystem* particle = _tutorialParticle.Get();
    if (!particle) return;
    if (status && !particle->isPlaying()) particle->Play();
    if (!status && particle->isPlaying()) particle->Stop();
}

void GasPumperConnector::Fields(Engine::FieldVisitor& v) {
    v("_tutorialParticle", _tutorialParticle);
    v("_gasHoseAttachPoint", _gasHoseAttachPoint);
    v("_onHoseAttached", _onHoseAttached);
}

// ---- GasPumper ----

namespace {
bool IsPlayer(const Character& character) { return character.Type() == CharacterType::Player; }
}  // namespace

// Stored as well as passed on, because OnGasToZoneStayed hands Station to the hose again when it
// attaches.
void GasPumper::SetStation(StationType stationType) {
    Station = stationType;
    if (GasTankHoseController* hose = _hoseController.Get()) hose->SetStation(stationType);
}

void GasPumper::PlayHints(bool from, bool to) {
    if (GasPumperConnector* c = _gasFrom.Get()) c->PlayHint(from);
    if (GasPumperConnector* c = _gasTo.Get()) c->PlayHint(to);
}

void GasPumper::Activate() {
    _actionType = ActionType::CanFillGas;
    PlayHints(true, false);
    ReadyHose(true);
}

void GasPumper::ReadyHose(bool status) { IsHoseEnabled = status; }

// The latest delayed request wins: both pending calls are cancelled first, so an earlier
// EnableHose can't undo a later disable. A delay of zero or less sets the flag directly and skips
// EnableHose, hence also its step back to CanFillGas.
void GasPumper::ReadyHose(bool status, float delay) {
    CancelInvoke("EnableHose");
    CancelInvoke("DisableHose");
    if (delay <= 0) {
        ReadyHose(status);
        return;
    }
    Invoke(status ? "EnableHose" : "DisableHose", delay);
}

// A hose put back waits here before it can be taken again.
void GasPumper::EnableHose() {
    ReadyHose(true);
    // After a put-back the state is still HoldingHose, left for this call to clear. In other
    // states, such as Pumping, the flag alone changes.
    if (_actionType == ActionType::HoldingHose) {
        _actionType = ActionType::CanFillGas;
        PlayHints(true, false);
    }
}

void GasPumper::OnGasFromZoneStayed(Engine::Collider& collider) {
    Character* character = Character::GetFromCollider(collider);
    if (!character) return;
    const float now = Engine::Time::time();
    const CharacterAction action = character->Action().CurrentState();
    if (action == CharacterAction::None && _actionType == ActionType::CanFillGas && IsHoseEnabled) {
        GasTankHoseController* hose = _hoseController.Get();
        Engine::Transform* hand = character->GasHoseAttachPoint();
        // Checked before the character's action changes, so an early return can't leave them in
        // HoldingHose without a hose.
        if (!hose || !hand || hose->Status != GasTankHoseStatus::Ready) return;
        if (!character->ChangeActionTo(CharacterAction::HoldingHose, this)) return;
        _actionType = ActionType::HoldingHose;
        _holder = character;
        // The character still stands in the source zone here; the put-back below waits for a
        // recorded exit, so the next stay callbacks don't take the hose straight back.
        _isExitedFromZoneWhileHoldingHose = false;
        _exitedFromZoneHoldingHoseTime = now;
        if (IsPlayer(*character))
            if (HapticManager* h = Haptics()) h->HapticOnHoseAttachStarted();
        hose->HoldHoseTo(*hand);
        PlayHints(false, true);
        _onHosePicked.Invoke();
        character->OnCharacterWorkStarted(EventWorkType::GasHoseFromPump);
        return;
    }
    // Brought back: the hose goes home and can be taken again a moment later.
    if (action == CharacterAction::HoldingHose && character->CurrentActionOwner() == this && _canDropHoseOnReEnterTrigger &&
        _isExitedFromZoneWhileHoldingHose && now - _exitedFromZoneHoldingHoseTime >= PutBackAfterExit &&
        character->ChangeActionTo(CharacterAction::None, this)) {
        // ChangeActionTo stands last in the condition, so the character is released only after the
        // other tests pass. With an exit at 10.0 s, being back at 10.3 s does nothing yet; at 10.5
        // s the hose goes home and can be taken again about a second later.
        _isExitedFromZoneWhileHoldingHose = false;
        _exitedFromZoneHoldingHoseTime = now;
        _holder.Reset();
        ReadyHose(false);
        ResetHose();
        ReadyHose(true, ReadyAfterPutBack);
        _onHoseDropped.Invoke();
        character->OnCharacterWorkCancelled(EventWorkType::GasHoseFromPump);
    }
}

void GasPumper::OnGasFromZoneExited(Engine::Collider& collider) {
    Character* character = Character::GetFromCollider(collider);
    if (!character || _actionType != ActionType::HoldingHose || character != _holder.Get()) return;
    _isExitedFromZoneWhileHoldingHose = true;
    _exitedFromZoneHoldingHoseTime = Engine::Time::time();
}

void GasPumper::OnGasToZoneStayed(Engine::Collider& collider) {
    Character* character = Character::GetFromCollider(collider);
    if (!character || _actionType != ActionType::HoldingHose || character != _holder.Get()) return;
    GasTankHoseController* hose = _hoseController.Get();
    GasPumperConnector* to = _gasTo.Get();
    if (!hose || !to || !to->GasHoseAttachPoint()) return;
    // If the character refuses the change, nothing here has been touched yet, so a later stay
    // callback can try again.
    if (!character->ChangeActionTo(CharacterAction::None, this)) return;
    _startedPumping = false;
    _isExitedFromZoneWhileHoldingHose = false;
    _actionType = ActionType::Pumping;
    _delayToStartFillGasTimer = 0;
    _holder.Reset();
    if (IsPlayer(*character))
        if (HapticManager* h = Haptics()) h->HapticOnHoseAttachEnded();
    hose->AttachHoseTo(*to->GasHoseAttachPoint(), Station);
    PlayHints(false, false);
    character->OnCharacterWorkCompleted(EventWorkType::GasHoseFromPump);
    if (GasPumperConnector* from = _gasFrom.Get()) from->OnHoseAttached().Invoke();
    to->OnHoseAttached().Invoke();
    _onHoseAttached.Invoke();
}

void GasPumper::Update() {
    if (_actionType == ActionType::HoldingHose && _isDistanceCheckEnabled) {
        GasTankHoseController* hose = _hoseController.Get();
        // Reaching the limit is enough: at the default 20, a horizontal distance of exactly 20
        // drops the hose.
        if (hose && hose->Hose() && hose->Hose()->HorizontalEndDistance() >= _distanceToDrop) {
            _isExitedFromZoneWhileHoldingHose = false;
            _exitedFromZoneHoldingHoseTime = Engine::Time::time();
            DropHose();
            return;
        }
    }
    if (_actionType == ActionType::Pumping && !_startedPumping) {
        // The timer is tested before it grows: with frames of 0.25 s, four frames bring it to 1
        // and the fifth starts the flow.
        if (_delayToStartFillGasTimer >= StartPumpingDelay) {
            _startedPumping = true;
            if (GasTankHoseController* hose = _hoseController.Get()) hose->StartPumping();
            _onPumpStarted.Invoke();
        } else {
            _delayToStartFillGasTimer += Engine::Time::deltaTime();
        }
    }
}

void GasPumper::DropHose() {
    // Read before StopPumping, which clears _holder; otherwise nobody would be told that the work
    // was cancelled.
    Character* holder = _holder.Get();
    StopPumping(true, nullptr);
    if (holder) holder->OnCharacterWorkCancelled(EventWorkType::GasHoseFromPump);
}

// State, holder and the ended-or-failed callback are settled before this returns; the hose drops
// in the coroutine. Stopping while the hose is carried, or during the delay after plugging in,
// counts as failed because _startedPumping is still false.
void GasPumper::StopPumping(bool immediately, std::function<void()> onComplete) {
    _actionType = ActionType::GetOut;
    if (Character* holder = _holder.Get(); holder && holder->CurrentActionOwner() == this)
        holder->ChangeActionTo(CharacterAction::None, this);
    _holder.Reset();
    if (_startedPumping) _onPumpEnded.Invoke();
    else _onPumpFailed.Invoke();
    StartCoroutine(IStopPumping(immediately, std::move(onComplete)));
}

Engine::Task GasPumper::IStopPumping(bool immediately, std::function<void()> onComplete) {
    PlayHints(false, false);
    // _startedPumping stays true until the drop has finished. Without a hose controller the wait
    // is skipped, and onComplete still runs ahead of the _onHoseDropped listeners.
    if (Engine::Ref<GasTankHoseController> hose = _hoseController; hose) co_await hose->DropHose(immediately);
    _startedPumping = false;
    if (onComplete) onComplete();
    _onHoseDropped.Invoke();
}

void GasPumper::ResetHose() { StartCoroutine(IResetHose()); }

Engine::Task GasPumper::IResetHose() {
    if (Engine::Ref<GasTankHoseController> hose = _hoseController; hose) co_await hose->ResetHose();
}

void GasPumper::Fields(Engine::FieldVisitor& v) {
    v("_canDropHoseOnReEnterTrigger", _canDropHoseOnReEnterTrigger);
    v("_hoseController", _hoseController);
    v("_gasFrom", _gasFrom);
    v("_gasTo", _gasTo);
    v("_isDistanceCheckEnabled", _isDistanceCheckEnabled);
    v("_distanceToDrop", _distanceToDrop);
    v("_onHosePicked", _onHosePicked);
    v("_onHoseAttached", _onHoseAttached);
    v("_onPumpStarted", _onPumpStarted);
    v("_onPumpEnded", _onPumpEnded);
    v("_onPumpFailed", _onPumpFailed);
    v("_onHoseDropped", _onHoseDropped);
}

void GasPumper::Methods(Engine::MethodVisitor& m) {
    // EnableHose and DisableHose must keep the same spelling as the strings ReadyHose passes to
    // Invoke and CancelInvoke.
    m("Activate", [this] { Activate(); });
    m("EnableHose", [this] { EnableHose(); });
    m("DisableHose", [this] { DisableHose(); });
    m("OnGasFromZoneStayed", [this](Engine::Collider& c) { OnGasFromZoneStayed(c); });
    m("OnGasFromZoneExited", [this](Engine::Collider& c) { OnGasFromZoneExited(c); });
    m("OnGasToZoneStayed", [this](Engine::Collider& c) { OnGasToZoneStayed(c); });
    m("OnGasToZoneExited", [this](Engine::Collider& c) { OnGasToZoneExited(c); });
}

}  // namespace PebblewickGames::Game::Core

/*
 * Covers money lying on the ground and the money model with its move tween. A touch is resolved to
 * a player, who may refuse the note; once accepted, the note gives feedback, starts the flight to
 * the counter and leaves through Destroy.
 */
#include "game/core/characters/money.h"

#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/physics/collider.h"
#include "game/core/characters/player.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/ui/action_feedback.h"
#include "game/core/ui/gui_manager.h"

namespace PebblewickGames::Game::Core {

void Money::OnMoneyTriggerEntered(Engine::Collider& collider) {
    if (_isPicked) return;
    Player* player = Player::GetFromCollider(collider);
    // The flag is set only after the player accepts, so a refused note can still be picked up
    // later.
    if (!player || !player->OnMoneyPicked(*this)) return;
    _isPicked = true;
    if (_moveSequence.IsActive()) _moveSequence.Kill();
    if (HapticManager* h = Haptics()) h->HapticOnMoneyPicked();
    ActionFeedback::Instance()->MoneyPicked(transform().position(), kGroundNoteValue);
    // The note flies to the money counter as an icon and is credited when it lands.
    GUIManager::Instance()->SpawnMoneyUI(transform().position(), kGroundNoteValue, 1, "money_ground");
    // Comes last, because the feedback and the flying icon both read this object's position.
    Destroy();
}

void Money::Destroy() {
    if (_moveSequence.IsActive()) _moveSequence.Kill();
    // Cleared so that a reused note can be picked again.
    _isPicked = false;
    PoolableObject::Destroy();
}

void Money::Fields(Engine::FieldVisitor& v) {
    PoolableObject::Fields(v);
    v("_moneyMoveDuration", _moneyMoveDuration);
    v("_moneyTargetOffset", _moneyTargetOffset);
    v("_moneyMoveWaypointOffset", _moneyMoveWaypointOffset);
    v("_moneyMoveEasing", _moneyMoveEasing);
}

void Money::Methods(Engine::MethodVisitor& m) {
    PoolableObject::Methods(m);
    // Callers find the handler by this string, so it has to change together with them.
    m("OnMoneyTriggerEntered", [this](Engine::Collider& c) { OnMoneyTriggerEntered(c); });
}

void MoneyModel::KillTweener() {
    if (MoveTweener.IsActive() && MoveTweener.IsPlaying()) MoveTweener.Kill();
    // The handle is emptied in every case, so later checks do not look at an old tween.
    MoveTweener = Engine::Tween();
}

void MoneyModel::Destroy() {
    // Runs before the base Destroy, so the model's state is reset before the base takes over.
    ResetPoolable();
    PoolableObject::Destroy();
}

void MoneyModel::Fields(Engine::FieldVisitor& v) {
    PoolableObject::Fields(v);
    v("MoneyAmount", MoneyAmount);
}

}  // namespace PebblewickGames::Game::Core

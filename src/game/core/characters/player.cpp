/*
 * Turns finger and joystick input into the movement of the player's character, and decides when it
 * may move, act, carry stacks or die. Each frame Update steps the touch and ground machines first,
 * then reads the joystick, then turns and moves the body; the late update lifts it back above a
 * minimum height. Station-screen and pause events just set flags that CanMove reads. The stack
 * picker reports count changes back here, where they become the action state, haptics and
 * feedback. Awake prepares the cached services and starting states that the frame code uses.
 */
#include "game/core/characters/player.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/field_visitor.h"
#include "engine/core/live_instances.h"
#include "engine/core/method_visitor.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/physics/character_controller.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/services/remote_keys.h"
#include "game/core/ui/action_feedback.h"
#include "game/core/ui/camera_controller.h"
// Only the zone's inline EquipType() is used: the characters do not link the zones.
#include "game/core/zones/equip_item_zone.h"
#include "library/control/pw_touch_following_joystick.h"
#include "library/control/touch_ui_controller.h"

namespace PebblewickGames::Game::Core {

namespace {

// Turns from `from` towards `to` by at most maxDegrees.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // A quaternion and its negative are the same rotation, so the absolute value measures the
    // shorter way round; the cap at 1 keeps rounding errors out of acos.
    const float dot = std::min(std::abs(glm::dot(from, to)), 1.0f);
    // For nearly equal rotations the angle is close to zero and the division below would blow up,
    // so the target is returned as it is.
    if (dot > 1.0f - 1e-6f) return to;
    const float angle = glm::degrees(std::acos(dot)) * 2.0f;
    // The slerp fraction is the allowed share of the whole angle: 9 degrees allowed out of 90
    // gives 0.1. The cap at 1 keeps the turn from overshooting.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}
}  // namespace

Player::Player()
    : _touchMachine(std::make_unique<Utils::StateMachine<TouchStatus>>(nullptr, true)),
      _groundMachine(std::make_unique<Utils::StateMachine<GroundStatus>>(nullptr, true)) {
    Engine::LiveInstances<Player>::Add(this);
}

Player::~Player() { Engine::LiveInstances<Player>::Remove(this); }

// Zone activators ask every frame: the registries of live instances answer, no scene is searched.
Player* Player::Instance() {
    if (auto* gameplay = GameplayController::Existing()) {
        if (gameplay->Player)
            if (auto* p = gameplay->Player->GetComponent<Player>()) return p;
    }
    return Engine::LiveInstances<Player>::FirstFindable();
}

Player* Player::GetFromCollider(Engine::Collider& collider) {
    Engine::Transform* parent = collider.transform().parent();
    return parent ? parent->gameObject().GetComponent<Player>() : nullptr;
}

Engine::Transform* Player::Body() const {
    return CustomCharController ? &CustomCharController->transform() : &transform();
}

bool Player::IsHoldingItem() const { return ItemPicker && ItemPicker->ItemCount() > 0; }

void Player::Awake() {
    CharacterAI::Awake();
    // The constructor gave the machines no target; it is set before the first ChangeState below,
    // so even the starting state is entered with one.
    _touchMachine->Target = &gameObject();
    _groundMachine->Target = &gameObject();
    _gameplay = GameplayController::Instance();
    _level = Engine::FindObjectOfType<LevelManager>();
    _touch = Library::Control::TouchUIController::Instance();
    _touchMachine->ChangeState(TouchStatus::NotTouching);
    _groundMachine->ChangeState(GroundStatus::Grounded);
    if (ItemPicker) {
        ItemPicker->Controller = this;
        ItemPicker->ItemCountChangedEvent().AddListener(this, [this](int o, int n) { OnStackItemCountChanged(o, n); });
        ItemPicker->OnPickStarted().AddListener(this, [this] { OnItemPickStarted(); });
        ItemPicker->OnPutEnded().AddListener(this, [this] { OnItemPutEnded(); });
    }
    if (_isRemoteConfigEnabled) {
        MoveSpeed = RemoteConfig::RemoteConfigGetFloat(RemoteKeys::PlayerRunSpeed, MoveSpeed);
        HoverboardAdditionalSpeed =
            RemoteConfig::RemoteConfigGetFloat(RemoteKeys::PlayerHoverboardAdditionalSpeed, HoverboardAdditionalSpeed);
    }
    // Taken after the remote values, so the default already includes a remotely set speed.
    DefaultMoveSpeed = MoveSpeed;
    if (!Joystick) Joystick = Engine::FindObjectOfType<Library::Control::PWTouchFollowingJoystick>(true);
}

void Player::OnEnable() {
    CharacterAI::OnEnable();
    Utils::EventManager::AddListener<LevelEvent>(this);
    Utils::EventManager::AddListener<EquipItemEvent>(this);
    Utils::EventManager::AddListener<StationUIEvent>(this);
    Utils::EventManager::AddListener<SdkPauseEvent>(this);
}

void Player::OnDisable() {
    Utils::EventManager::RemoveListener<LevelEvent>(this);
    Utils::EventManager::RemoveListener<EquipItemEvent>(this);
    Utils::EventManager::RemoveListener<StationUIEvent>(this);
    Utils::EventManager::RemoveListener<SdkPauseEvent>(this);
}

bool Player::CanMove() const {
    if (_gameplay && _gameplay->HasAnyStoppers()) return false;
    if (_isStationUIShown || _isPaused) return false;
    if (_level && _level->IsLevelCompleted()) return false;
    return true;
}

Engine::Camera* Player::MainCamera() const {
    if (!_camera) _camera = CameraController::Main();
    return _camera.Get();
}

bool Player::CanActivate() const {
    const bool gameplayAllows = !_gameplay || _gameplay->CanActivate();
    // JustNotTouching does not count as released yet, so zones can act one step after the finger
    // lifts at the earliest.
    return gameplayAllows && _touchMachine->CurrentState() == TouchStatus::NotTouching;
}

double Player::CurrentMoney() const {
    auto* progress = ProgressManager::InstanceIfExists();
    return progress ? progress->GetItemQuantity(ItemType::Gold) : 0.0;
}

bool Player::GroundCheck() const { return CustomCharController && CustomCharController->isGrounded(); }

namespace {
// The four states of an edge machine: steady on and off, and the one-frame states of a change.
template <class S>
struct EdgeStates {
    S on, off, justOn, justOff;
};
constexpr EdgeStates<TouchStatus> kTouchEdges{TouchStatus::Touching, TouchStatus::NotTouching,
                                              TouchStatus::JustTouching, TouchStatus::JustNotTouching};
constexpr EdgeStates<GroundStatus> kGroundEdges{GroundStatus::Grounded, GroundStatus::NotGrounded,
                                                GroundStatus::JustGrounded, GroundStatus::JustNotGrounded};

// One frame of the machine: a steady state flips into its one-frame state when the signal
// changes, and a one-frame state settles the next frame whatever the signal.
template <class S>
void StepEdgeMachine(Utils::StateMachine<S>& machine, bool signal, const EdgeStates<S>& s) {
    // A signal that is on for one frame only still passes through all four states: with on, off,
    // off, off the touch machine goes from NotTouching to JustTouching, Touching, JustNotTouching
    // and back to NotTouching. Code that waits for a one-frame state therefore does not miss a
    // quick tap.
    const S current = machine.CurrentState();
    S next = current;
    if (current == s.on) next = signal ? s.on : s.justOff;
    else if (current == s.off) next = signal ? s.justOn : s.off;
    else if (current == s.justOn) next = s.on;
    else if (current == s.justOff) next = s.off;
    if (next != current) machine.ChangeState(next);
}
}  // namespace

void Player::UpdateTouchState() { StepEdgeMachine(*_touchMachine, _touch && _touch->IsTouching(), kTouchEdges); }

void Player::UpdateGroundState() { StepEdgeMachine(*_groundMachine, GroundCheck(), kGroundEdges); }

void Player::Update() {
    UpdateTouchState();
    UpdateGroundState();
    const TouchStatus touch = _touchMachine->CurrentState();
    if (touch == TouchStatus::JustTouching && _touch) _previousTouchPosition = _touch->GetTouchPosition();
    if (Status().CurrentState() == CharacterStatus::Dead) return;

    // After release the last values stay, so a turn already begun goes on towards the last
    // direction while the walk below stops at once.
    if (touch == TouchStatus::Touching && Joystick) {
        LastJoystickValue = Joystick->JoystickValue();
        LastJoystickPercentage = Joystick->JoystickPercentage;
    }

    // The player keeps real-time speed whatever the game's time scale.
    const float dt = Engine::Time::unscaledDeltaTime();
    Engine::Transform* body = Body();
    const glm::vec3 up(0, 1, 0);
    const glm::quat facing = body->rotation();
    glm::quat rotation = facing;
    if (LastJoystickPercentage > 0) {
        Engine::Camera* camera = MainCamera();
        const glm::vec3 right = camera ? camera->transform().right() : glm::vec3(1, 0, 0);
        // The cross product is perpendicular to up and so lies flat, whatever the camera's pitch.
        // With right = (1, 0, 0) it is (0, 0, 1), and a stick at (0, 1) heads along +z.
        const glm::vec3 direction = right * LastJoystickValue.x + glm::cross(right, up) * LastJoystickValue.y;
        if (glm::length(direction) > 1e-6f) {
            const glm::quat target = Engine::LookRotation(glm::normalize(direction), up);
            // RotationSpeed is in degrees per second: 30 with a dt of 0.02 s allows 0.6 degrees
            // this frame.
            rotation = RotateTowards(rotation, target, RotationSpeed * dt);
        }
    }
    glm::vec3 move(0.0f);
    // Walks along the facing from before this frame's turn, so a sharp change of direction becomes
    // a curve. With MoveSpeed 4, a hoverboard bonus of 2 and a deflection of 0.5 the speed is 0.5
    // * 6 = 3.
    if (touch == TouchStatus::Touching) move = body->forward() * LastJoystickPercentage * ModifiedMoveSpeed();
    // Checked only here, so the joystick values keep following the finger during a stop, while
    // turning, walking and gravity are all held back.
    if (!CanMove()) return;

    // Turned only when it turns: a write moves everything the player carries (its labels, its
    // colliders) for the UI and physics, every frame it stands still.
    if (rotation != facing) body->SetRotation(rotation);
    if (CustomCharController) CustomCharController->Move((move - up * GravitySpeed * dt) * dt);
}

void Player::CharacterLateUpdate() {
    CharacterAI::CharacterLateUpdate();
    Engine::Transform* body = Body();
    glm::vec3 p = body->position();
    // A floor under the player: the height is written directly to the body, not through the
    // character controller's Move, and only when it is too low.
    if (p.y < SafeMinPositionY) {
        p.y = SafeMinPositionY;
        body->SetPosition(p);
    }
    _touchState = _touchMachine->CurrentState();
    _groundState = _groundMachine->CurrentState();
}

void Player::SetEquippedItemZone(Core::EquipItemZone* zone) {
    EquipItemZone = zone;
    // Any zone other than a hoverboard one, and no zone at all, hides the board and takes the
    // bonus back to zero.
    const bool hoverboard = zone && zone->EquipType() == EquippedItemType::Hoverboard;
    if (HoverBoard) HoverBoard->gameObject().SetActive(hoverboard);
    EquipItemAdditionalMoveSpeed = hoverboard ? HoverboardAdditionalSpeed : 0;
    SetIsHoverboarding(hoverboard);
    // Requests the status the player already has, and does so last, so that the new hoverboard
    // flag and speed are in place by then.
    ChangeStatus(Status().CurrentState(), true);
}

void Player::OnPWEvent(EquipItemEvent e) { SetEquippedItemZone(e.Status ? e.Zone.Get() : nullptr); }

void Player::OnPWEvent(LevelEvent e) {
    if (e.EventType == LevelEventType::Started) IsLevelStarted = true;
}

void Player::OnPWEvent(StationUIEvent e) { _isStationUIShown = e.Type == StationUIEventType::Shown; }

bool Player::CanPickStackItem() {
    // HoldingStack is allowed so that a pile can grow past its first stack; any other action
    // blocks picking.
    const CharacterAction a = Action().CurrentState();
    return a == CharacterAction::None || a == CharacterAction::HoldingStack;
}

void Player::OnStackItemCountChanged(int oldCount, int newCount) {
    // Runs once per stack, so dropping three passes the counts 2, 1 and 0, and the action falls
    // back to None only at the last.
    if (newCount > 0) ChangeActionTo(CharacterAction::HoldingStack, this);
    else ChangeActionTo(CharacterAction::None, this);
    if (HapticManager* h = Haptics()) {
        if (newCount > oldCount) h->HapticOnStackItemPicked();
        else h->HapticOnStackItemDropped();
    }
    if (newCount > oldCount) ActionFeedback::Instance()->BoxPicked(ItemPicker ? ItemPicker->StackContainer() : nullptr);
}

void Player::OnItemPickStarted() { OnCharacterWorkStarted(EventWorkType::VendingMachine); }
void Player::OnItemPutEnded() { OnCharacterWorkCompleted(EventWorkType::VendingMachine); }
void Player::OnItemsDropped() { OnCharacterWorkCancelled(EventWorkType::VendingMachine); }

void Player::DropStacks() {
    // Asked before the pile is emptied, because afterwards nothing would be held; with empty hands
    // neither the haptic nor the cancelled work is triggered.
    if (IsHoldingItem()) {
        if (HapticManager* h = Haptics()) h->HapticOnStacksDropped();
        OnItemsDropped();
    }
    if (ItemPicker) ItemPicker->RemoveAllStacks(true);
    ChangeActionTo(CharacterAction::None, this);
}

void Player::ShowNotEnoughMoneyDialogue(bool status) {
    // Hiding them all first keeps at most one bubble visible, and is the whole job when status is
    // false.
    for (auto& bubble : _dialoguesNotEnoughMoney)
        if (bubble) bubble->gameObject().SetActive(false);
    if (!status || _dialoguesNotEnoughMoney.empty()) return;
    const int i = Engine::Random::Range(0, static_cast<int>(_dialoguesNotEnoughMoney.size()));
    if (auto& bubble = _dialoguesNotEnoughMoney[static_cast<size_t>(i)]) bubble->gameObject().SetActive(true);
}

bool Player::OnMoneyPicked(Money&) { return true; }

void Player::Die(const DeathOptions& how) {
    if (Status().CurrentState() == CharacterStatus::Dead) return;
    // Set just around the status change: UpdateStatusAnimation returns while it is on, which
    // leaves the animation to the call below, and later status changes animate as usual.
    _dying = true;
    ChangeStatus(CharacterStatus::Dead);
    _dying = false;
    if (how.animationEnabled && !_dieAnimations.empty()) {
        PlayAnimation(_dieAnimations.front(), how.randomAnimationTime, how.crossFade, how.startTime, kStatusCrossFade);
    }
    if (HapticManager* h = Haptics()) h->HapticOnCharacterKilled();
    if (_gameplay) _gameplay->LevelFailed();
}

void Player::UpdateStatusAnimation() {
    // The status change of a death does not play its own cut or blend before Die's.
    if (_dying) return;
    CharacterAI::UpdateStatusAnimation();
}

void Player::OnLevelFinishEntered() {
    if (Status().CurrentState() == CharacterStatus::Dead || IsLevelFinishEntered) return;
    // Set before the callbacks run, so a listener that leads back here does not fire the event
    // again.
    IsLevelFinishEntered = true;
    OnLevelFinishEnteredEvent.Invoke();
}

// Work reports go to analytics, which the services add later; the hooks are where they are sent.
void Player::ReportWork(EventWorkType, EventWorkStatus) {}
void Player::OnCharacterWorkStarted(EventWorkType type) { ReportWork(type, EventWorkStatus::Started); }
void Player::OnCharacterWorkCancelled(EventWorkType type) { ReportWork(type, EventWorkStatus::Cancelled); }
void Player::OnCharacterWorkCompleted(EventWorkType type) { ReportWork(type, EventWorkStatus::Completed); }

void Player::Fields(Engine::FieldVisitor& v) {
    // DefaultMoveSpeed and the other state fields are left out of the visit, since they are filled
    // at run time.
    CharacterAI::Fields(v);
    v("CustomCharController", CustomCharController);
    v("MoneyThrowPoint", MoneyThrowPoint);
    v("ItemPicker", ItemPicker);
    v("Joystick", Joystick);
    v("MoveSpeed", MoveSpeed);
    v("GravitySpeed", GravitySpeed);
    v("RotationSpeed", RotationSpeed);
    v("SafeMinPositionY", SafeMinPositionY);
    v("HoverBoard", HoverBoard);
    v("HoverboardAdditionalSpeed", HoverboardAdditionalSpeed);
    v("_dialoguesNotEnoughMoney", _dialoguesNotEnoughMoney);
    v("OnLevelFinishEnteredEvent", OnLevelFinishEnteredEvent);
    v("_isRemoteConfigEnabled", _isRemoteConfigEnabled);
}

void Player::Methods(Engine::MethodVisitor& m) {
    m("GetKilled", [this] { GetKilled(); });
    m("DropStacks", [this] { DropStacks(); });
    m("OnLevelFinishEntered", [this] { OnLevelFinishEntered(); });
}

}  // namespace PebblewickGames::Game::Core

/*
 * Turns the measured motion of a body into a status, a clip and a playback speed, once per frame
 * in LateUpdate. ChangeStatus moves the status machine, UpdateStatusAnimation picks a clip from
 * status, action and hoverboarding, and PlayAnimation hands it to the animator of the current
 * model. ChangeActionTo guards the action by owner and refreshes the same clip. CharacterAI runs
 * an arrival check after this work, armed by SetDestination and disarmed on arrival. Awake has to
 * run first, since it puts both machines into their starting states.
 */
#include "game/core/characters/character.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/core/characters/object_model.h"

namespace PebblewickGames::Game::Core {

// Both machines exist from construction on, because Status() and Action() dereference them without
// a check; their target stays null until Awake.
Character::Character()
    : _statusMachine(std::make_unique<Utils::StateMachine<CharacterStatus>>(nullptr, true)),
      _actionMachine(std::make_unique<Utils::StateMachine<CharacterAction>>(nullptr, true)) {}

Character::~Character() = default;

void Character::Awake() {
    _statusMachine->Target = &gameObject();
    _actionMachine->Target = &gameObject();
    // Sets the machine directly, past ChangeStatus, so no clip is requested here; the forced
    // ChangeStatus in OnEnable does that.
    _statusMachine->ChangeState(CharacterStatus::Idle);
    _actionMachine->ChangeState(CharacterAction::None);
}

void Character::Start() {
    if (Engine::Transform* body = Body()) _previousPosition = body->position();
    _lastDeltaTime = Engine::Time::deltaTime();
    // Activates the model already selected, which also restarts the status clip on that model's
    // animator.
    if (_modelController) SetModel(_modelController->CurrentModelIndex());
}

void Character::OnEnable() {
    // Takes a fresh starting point, so a move made while disabled is not measured as speed.
    if (Engine::Transform* body = Body()) _previousPosition = body->position();
    ChangeStatus(Status().CurrentState(), true);
}

void Character::LateUpdate() { CharacterLateUpdate(); }

void Character::CharacterLateUpdate() {
    Engine::Transform* body = Body();
    const glm::vec3 position = body ? body->position() : _previousPosition;
    const float dt = Engine::Time::deltaTime();
    // A paused clock (time scale 0) gives a zero step: 0 / 0 would reach the animator as NaN, so a
    // frame with no time in it, or after one, measures nothing and keeps the last speed.
    const bool measurable = dt > 0 && _lastDeltaTime > 0 && std::isfinite(_lastDeltaTime);
    if (measurable) {
        // Divides by the step stored at the previous evaluation, not by the current one: 0.1 units
        // with a stored step of 0.02 s gives 5 units per second.
        _velocity = (position - _previousPosition) / _lastDeltaTime;
        CurrentSpeed = glm::length(_velocity);
        // Only Idle and Running follow the speed; Dead and Dancing are left alone. A speed of
        // exactly MinVelocityToIdle counts as idle, so the two tests cannot both fire in one
        // frame.
        if (Status().CurrentState() == CharacterStatus::Idle && CurrentSpeed > MinVelocityToIdle)
            ChangeStatus(CharacterStatus::Running);
        if (Status().CurrentState() == CharacterStatus::Running && CurrentSpeed <= MinVelocityToIdle)
            ChangeStatus(CharacterStatus::Idle);
    }
    // Copied after the tests above, so the playback speed below already uses this frame's status.
    _status = Status().CurrentState();
    _action = Action().CurrentState();
    // Stored even when nothing was measured, so the distance covered in a skipped frame is dropped
    // instead of showing up later as a jump in speed.
    _previousPosition = position;
    _lastDeltaTime = dt;

    if (measurable) {
        float speed = 1;
        if (_status == CharacterStatus::Running) {
            const auto& in = _runAnimationSpeedInterval;
            const auto& out = _runAnimationSpeed;
            // std::clamp needs its bounds in order, so they are sorted here, while the signed span
            // below keeps a reversed interval mapping Min to Min.
            const float lo = std::min(in.Min, in.Max), hi = std::max(in.Min, in.Max);
            const float s = std::clamp(CurrentSpeed, lo, hi);
            const float span = in.Max - in.Min;
            // Linear map between the two intervals. With the defaults 3..10 and 1..2, a speed of
            // 6.5 gives 1 + 3.5 / 7 = 1.5, and anything above 10 stays at 2. An interval of zero
            // width would divide by zero, so it yields out.Min.
            speed = span != 0 ? out.Min + (s - in.Min) / span * (out.Max - out.Min) : out.Min;
        }
        _animationSpeed = speed;
        if (Engine::Animator* animator = Animator()) animator->SetSpeed(speed);
    }
}

// Measures from the position saved by the last evaluation, so a call made right after it, before
// the body moves again, returns zero.
glm::vec3 Character::GetCharacterVelocity() const {
    Engine::Transform* body = Body();
    if (!body || !(_lastDeltaTime > 0) || !std::isfinite(_lastDeltaTime)) return _velocity;
    return (body->position() - _previousPosition) / _lastDeltaTime;
}

CharacterModel* Character::CurrentModel() const {
    return _modelController ? _modelController->CurrentCharacterModel() : nullptr;
}

Engine::Animator* Character::Animator() const {
    CharacterModel* model = CurrentModel();
    return model ? model->Animator() : nullptr;
}

Engine::CanvasGroup* Character::TimeCircleContainer() const { return _timeCircleContainer.Get(); }
Engine::Image* Character::TimeCircle() const { return _timeCircle.Get(); }
Engine::Transform* Character::GasHoseAttachPoint() const { return _gasHoseAttachPoint.Get(); }

// Looks at the direct parent only, unlike GetFromTransform, which climbs to the root; a collider
// nested deeper finds nothing.
Character* Character::GetFromCollider(Engine::Collider& collider) {
    Engine::Transform* parent = collider.transform().parent();
    return parent ? parent->gameObject().GetComponent<Character>() : nullptr;
}

Character* Character::GetFromTransform(Engine::Transform& t) {
    for (Engine::Transform* p = t.parent(); p; p = p->parent()) {
        if (Character* c = p->gameObject().GetComponent<Character>()) return c;
    }
    return nullptr;
}

void Character::ChangeStatus(CharacterStatus newStatus, bool force) {
    const CharacterStatus current = Status().CurrentState();
    // Force skips both tests: it can replay the clip of an unchanged status and can bring a
    // character out of Dead.
    if (!force && (newStatus == current || current == CharacterStatus::Dead)) return;
    Status().ChangeState(newStatus);
    OnStatusChanged();
}

void Character::OnStatusChanged() { UpdateStatusAnimation(); }

// Returns a reference into the list, or to a static empty string for an empty list, so callers may
// keep its address. PlayAnimation ignores the empty name.
const std::string& Character::PickOne(const std::vector<std::string>& names) const {
    static const std::string empty;
    if (names.empty()) return empty;
    return names[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(names.size())))];
}

void Character::UpdateStatusAnimation() {
    const CharacterAction action = Action().CurrentState();
    const std::string* name = nullptr;
    switch (Status().CurrentState()) {
        case CharacterStatus::Dead: name = &PickOne(_dieAnimations); break;
        case CharacterStatus::Idle:
            // The order of the tests is the priority: a carried stack outranks maintenance work,
            // which outranks the hoverboard.
            if (action == CharacterAction::HoldingStack) name = &PickOne(_idleItemHoldingAnimations);
            else if (action == CharacterAction::MechanicMaintaining) name = &_idleWorkAnimation;
            else if (IsHoverboarding()) name = &_hoverboardingAnimation;
            else name = &PickOne(_idleAnimations);
            break;
        case CharacterStatus::Running:
            // On a hoverboard the carrier is moved by the board, so the standing holding clip
            // replaces the running one; this test must precede the plain HoldingStack one.
            if (action == CharacterAction::HoldingStack && IsHoverboarding()) name = &PickOne(_idleItemHoldingAnimations);
            else if (action == CharacterAction::HoldingStack) name = &_walkItemHoldingAnimation;
            else if (IsHoverboarding()) name = &_hoverboardingAnimation;
            else name = &_walkAnimation;
            break;
        case CharacterStatus::Dancing: name = &PickOne(_danceAnimations); break;
    }
    if (name) PlayAnimation(*name, 0.0f, true, kStatusCrossFade);
}

// A claim needs the action to be None, so even the current owner must release before claiming
// another. A release needs the same owner pointer that made the claim; with nothing claimed, that
// is null.
bool Character::CanChangeActionTo(CharacterAction action, ICharacterActionOwner* owner) const {
    if (action != CharacterAction::None) return Action().CurrentState() == CharacterAction::None;
    return owner == _currentActionOwner;
}

bool Character::ChangeActionTo(CharacterAction action, ICharacterActionOwner* owner) {
    if (!CanChangeActionTo(action, owner)) {
        ChangeActionFailed(action, owner);
        return false;
    }
    if (action != CharacterAction::None) {
        Action().ChangeState(action);
        _currentActionOwner = owner;
    } else {
        // The owner is cleared before the state changes, so anything running inside ChangeState
        // already sees the action as unowned.
        _currentActionOwner = nullptr;
        Action().ChangeState(CharacterAction::None);
    }
    UpdateStatusAnimation();
    return true;
}

void Character::SetModel(int index) {
    if (_modelController) _modelController->ActivateModel(index);
    // A different model brings a different animator, so the unchanged status has to be forced for
    // its clip to start there.
    ChangeStatus(Status().CurrentState(), true);
}

void Character::PlayAnimation(const std::string& stateName, float startTime, bool crossfade, float crossFadeTime) {
    PlayAnimation(stateName, false, crossfade, startTime, crossFadeTime);
}

void Character::PlayAnimation(const std::string& stateName, bool randomTime, bool crossFade, float startTime,
                              float crossFadeTime) {
    PlayAnimation(Animator(), stateName, randomTime, crossFade, startTime, crossFadeTime);
}

void Character::PlayAnimation(Engine::Animator* animator, const std::string& stateName, bool randomTime,
                              bool crossFade, float startTime, float crossFadeTime) {
    if (stateName.empty()) return;
    // Recorded before the animator check, so CurrentAnimation is right even without a model; an
    // empty name leaves the previous record in place.
    _currentAnimation = stateName;
    if (!animator) return;
    // A random start wins over everything, and a crossfade otherwise begins at 0, so startTime
    // counts only for a plain cut.
    const float from = randomTime ? Engine::Random::value() : (crossFade ? 0.0f : startTime);
    if (crossFade) animator->CrossFadeInFixedTime(stateName, crossFadeTime, -1, from);
    else animator->Play(stateName, -1, from);
}

// Only stores the pair; neither the action nor the clip changes here.
void Character::SetHoldingGasTankHoseController(GasTankHoseController* controller, int hoseIndex) {
    HoldingGasTankHoseController = controller;
    HoldingGasTankHoseIndex = hoseIndex;
}

void Character::SetHoseDistributerZoneTiming(bool isExitedWhileHoldingZone, float exitTimeWhileHoldingHose) {
    IsExitedDistributeZoneHoldingHose = isExitedWhileHoldingZone;
    ExitedDistributeZoneHoldingHoseTime = exitTimeWhileHoldingHose;
}

void Character::Fields(Engine::FieldVisitor& v) {
    v("_modelController", _modelController);
    v("_runAnimationSpeedInterval", _runAnimationSpeedInterval);
    v("_runAnimationSpeed", _runAnimationSpeed);
    v("_timeCircleContainer", _timeCircleContainer);
    v("_timeCircle", _timeCircle);
    v("_gasHoseAttachPoint", _gasHoseAttachPoint);
}

// ---- CharacterAI ----

Engine::NavMeshAgent* CharacterAI::Agent() const { return _agent.Get(); }

// The agent may sit on another object than this component, and then that object is the one
// measured.
Engine::Transform* CharacterAI::Body() const { return _agent ? &_agent->transform() : &transform(); }

void CharacterAI::SetDestination(const glm::vec3& destination) {
    _destination = destination;
    // Armed even without an agent, but CheckDestinationReach then returns early and the event does
    // not fire.
    _isListeningDestinationReachedEvent = true;
    if (!_agent) return;
    _agent->SetEnabled(true);
    _agent->SetDestination(destination);
}

void CharacterAI::CharacterLateUpdate() {
    Character::CharacterLateUpdate();
    if (_isListeningDestinationReachedEvent) CheckDestinationReach();
}

void CharacterAI::CheckDestinationReach() {
    if (!_agent) return;
    // While a path is still being computed, the remaining distance does not yet describe the new
    // destination.
    if (_agent->pathPending()) return;
    if (!_agent->RemainsWithin(_agent->stoppingDistance)) return;
    // Being within the stopping distance is not enough while a path exists: the agent must also
    // have come to a full stop.
    if (_agent->hasPath() && _agent->velocity() != glm::vec3(0.0f)) return;
    OnDestinationReached();
}

void CharacterAI::OnDestinationReached() {
    // Disarmed before the listeners run, so one that calls SetDestination arms the next trip; the
    // reverse order would wipe that out.
    _isListeningDestinationReachedEvent = false;
    OnDestinationReachedEvent.Invoke();
}

void CharacterAI::Fields(Engine::FieldVisitor& v) {
    Character::Fields(v);
    v("_agent", _agent);
    v("OnDestinationReachedEvent", OnDestinationReachedEvent);
}

// ---- CharacterBody ----

void CharacterBody::Awake() {
    // The search starts at the parent, so a Character on this same object is not found.
    if (!Owner) Owner = Character::GetFromTransform(transform());
    if (!Collider) Collider = GetComponent<Engine::Collider>();
}

void CharacterBody::Fields(Engine::FieldVisitor& v) {
    v("Owner", Owner);
    v("Collider", Collider);
}

}  // namespace PebblewickGames::Game::Core

/*
 * Moves a vehicle along a spline and makes it stop for and restart after whatever blocks it.
 * Sensor events fill the hit list and other objects register as stoppers; either one starts a
 * braking tween, and a removal tries to move off again. The tweens write _currentVehicleSpeed,
 * which Update hands to the spline follower and LateUpdate to the model's wheels. ResetPoolable
 * clears all of this before the vehicle is reused.
 */
#include "game/core/station/vehicle_spline_mover.h"

#include <algorithm>

#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"
#include "game/core/characters/character.h"
#include "game/core/characters/object_model.h"
#include "game/core/station/station_manager.h"
#include "game/core/station/vehicle.h"
#include "game/core/station/vehicle_model.h"

namespace PebblewickGames::Game::Core {

namespace {
// The character carried by the collider's direct parent, if any (characters keep their collider on
// a child object).
Character* CharacterOfDirectParent(Engine::Collider& collider) {
    Engine::Transform* parent = collider.transform().parent();
    return parent ? parent->gameObject().GetComponent<Character>() : nullptr;
}
}  // namespace

VehicleModel* VehicleSplineMover::CurrentModel() const {
    return _modelController ? dynamic_cast<VehicleModel*>(_modelController->CurrentModel()) : nullptr;
}

VehicleSplineMover* VehicleSplineMover::GetFromCollider(Engine::Collider& collider) {
    return collider.gameObject().GetComponentInParent<VehicleSplineMover>();
}

// The flag records that the search was made, so a vehicle without a parent character does not
// search again on each call.
Character* VehicleSplineMover::ParentCharacter() {
    if (!_parentCharacterLooked) {
        _parentCharacterLooked = true;
        _parentCharacter = gameObject().GetComponentInParent<Character>();
    }
    return _parentCharacter.Get();
}

void VehicleSplineMover::Start() { ParentCharacter(); }

// The body stays hidden until a destination is set, so the car is not seen at its old place.
void VehicleSplineMover::OnEnable() { SetBodyVisible(false); }

void VehicleSplineMover::Update() {
    if (_follower) _follower->SetFollowSpeed(_currentVehicleSpeed);
    // Runs in the first Update after SetVehicleDestination, by which time the follower has been
    // given the new spline and rebuilt.
    if (_activateBodyNextUpdate) {
        _activateBodyNextUpdate = false;
        SetBodyVisible(true);
    }
}

void VehicleSplineMover::LateUpdate() {
    if (VehicleModel* model = CurrentModel(); model && model->Vehicle()) model->Vehicle()->SetSpeed(_currentVehicleSpeed);
}

void VehicleSplineMover::SetBodyVisible(bool visible) {
    if (_body) _body->gameObject().SetActive(visible);
}

void VehicleSplineMover::SetVehicleDestination(Engine::Spline& spline) {
    // The car enters its spline at full speed; only later stops and starts are eased.
    _currentVehicleSpeed = _vehicleSpeed;
    if (!_follower) return;
    _follower->SetSpline(&spline);
    _follower->SetPercent(0);
    _follower->SetFollowSpeed(_currentVehicleSpeed);
    _follower->SetFollow(true);
    _activateBodyNextUpdate = true;
    _follower->RebuildImmediate();
}

// Killing the running tween first keeps two tweens from writing the speed at once. The new one
// begins at the current speed, so a car caught halfway through braking speeds up from there.
// _moveAction is set at once, and so already reads Move during the delay.
void VehicleSplineMover::StartMoving(bool speedUp, float delay) {
    _vehicleSeq.Kill();
    _moveAction = speedUp ? MoveAction::Move : MoveAction::Stop;
    const float target = speedUp ? _vehicleSpeed : 0.0f;
    const float duration = speedUp ? SpeedUpDuration : StopDuration;
    _vehicleSeq = Engine::Tween::Float([this] { return _currentVehicleSpeed; },
                                       [this](float speed) { _currentVehicleSpeed = speed; }, target, duration)
                      .SetEase(Engine::Ease::InQuad)
                      .SetDelay(delay)
                      .SetTarget(this)
                      .OnComplete([this] { _moveAction = MoveAction::None; });
}

void VehicleSplineMover::StartMovingIfPossible(float delay) {
    // A start that is still waiting out its delay also counts as Move, so further calls do not
    // restart the delay.
    if (!_stoppers.empty() || _moveAction == MoveAction::Move) return;
    if (!_hitList.empty()) {
        // Only vehicles that no longer block may be in the sensor; a character keeps it standing.
        size_t clearVehicles = 0;
        for (Engine::Collider* hit : _hitList) {
            VehicleSplineMover* mover = GetFromCollider(*hit);
            // The crossing rule is asked again for hits already listed, since its answer may have
            // changed since they were added.
            if (mover && !IsHitOnVehicle(mover)) ++clearVehicles;
        }
        if (clearVehicles != _hitList.size()) return;
    }
    StartMoving(true, delay);
}

void VehicleSplineMover::StopMovingIfPossible() {
    // A car that is already braking keeps its tween; starting over would lengthen the stop with
    // every new blocker.
    if (_moveAction != MoveAction::Stop) StartMoving(false, 0);
}

void VehicleSplineMover::AddStopper(IVehicleSplineMover& stopper) {
    // Stoppers are not checked for duplicates and RemoveStopper erases one entry, so each add
    // needs its own remove. The pointer is not owned: a stopper must be removed before it is
    // destroyed.
    _stoppers.push_back(&stopper);
    StopMovingIfPossible();
}

void VehicleSplineMover::RemoveStopper(IVehicleSplineMover& stopper) {
    if (auto it = std::find(_stoppers.begin(), _stoppers.end(), &stopper); it != _stoppers.end()) _stoppers.erase(it);
    StartMovingIfPossible(0);
}

void VehicleSplineMover::AddHit(Engine::Collider& hit) {
    _hitList.push_back(&hit);
    StopMovingIfPossible();
}

void VehicleSplineMover::RemoveHit(Engine::Collider& hit) {
    if (auto it = std::find(_hitList.begin(), _hitList.end(), &hit); it != _hitList.end()) _hitList.erase(it);
    // After another vehicle leaves, the start waits a random time between Min and Max, so queued
    // cars do not all pull away together. After a character leaves, the car starts without delay.
    if (GetFromCollider(hit)) StartMovingIfPossible(Engine::Random::Range(_vehicleMoveDelay.Min, _vehicleMoveDelay.Max));
    else StartMovingIfPossible(0);
}

bool VehicleSplineMover::IsHitOnVehicle(Engine::Collider& collider) { return IsHitOnVehicle(GetFromCollider(collider)); }

// Decides whether the other vehicle must hold this one. On the same spline it does; on different
// splines the station decides, and without a station the answer is no. The vehicle's own colliders
// never block it.
bool VehicleSplineMover::IsHitOnVehicle(VehicleSplineMover* vehicleMover) {
    if (!vehicleMover || vehicleMover == this) return false;
    Engine::Spline* mine = _follower ? _follower->spline() : nullptr;
    Engine::Spline* theirs = vehicleMover->_follower ? vehicleMover->_follower->spline() : nullptr;
    if (mine == theirs) return true;
    StationManager* station = StationManager::Instance();
    return station && station->OnVehicleSplineMoverCollisionOccured(*this, *vehicleMover);
}

void VehicleSplineMover::OnVehicleHitSomething(Engine::Collider& collider) {
    // A car is a character too (its customer rides on it): any part of another vehicle, its
    // sensor included, goes by the crossing rule, else two crossing cars would both wait for ever.
    if (VehicleSplineMover* mover = GetFromCollider(collider)) {
        if (IsHitOnVehicle(mover)) AddHit(collider);
        return;
    }
    Character* character = CharacterOfDirectParent(collider);
    // The character riding on this vehicle is left out, else the car would stop for its own
    // customer.
    if (character && character != ParentCharacter()) AddHit(collider);
}

// The crossing rule is not asked on exit: a hit listed earlier has to go whatever the rule would
// say now. RemoveHit accepts colliders that were never listed.
void VehicleSplineMover::OnVehicleHitExitedSomething(Engine::Collider& collider) {
    VehicleSplineMover* mover = GetFromCollider(collider);
    if (CharacterOfDirectParent(collider) || (mover && mover != this)) RemoveHit(collider);
}

// The lists are emptied directly, because RemoveHit and RemoveStopper would try to start the car.
// The tween is killed before the speed is zeroed so that it cannot write a speed afterwards, and
// the pending body flag is cleared so that a later Update does not show a pooled car.
void VehicleSplineMover::ResetPoolable() {
    if (_follower) _follower->SetFollow(false);
    _hitList.clear();
    _stoppers.clear();
    SetBodyVisible(false);
    CollisionPriority = -1;
    _activateBodyNextUpdate = false;
    _vehicleSeq.Kill();
    _moveAction = MoveAction::None;
    _currentVehicleSpeed = 0;
    // Looked up, not made on demand: a car may go back to its pool while its level is closing.
    if (auto* station = StationManager::Existing()) station->OnVehicleSplineMoverPooled(*this);
}

void VehicleSplineMover::Fields(Engine::FieldVisitor& v) {
    v("_vehicleSpeed", _vehicleSpeed);
    v("_vehicleMoveDelay", _vehicleMoveDelay);
    v("_follower", _follower);
    v("_modelController", _modelController);
    v("_body", _body);
}

// Binds the sensor's enter and exit handlers to names, so the strings must match those used in the
// scene data.
void VehicleSplineMover::Methods(Engine::MethodVisitor& m) {
    m("OnVehicleHitSomething", [this](Engine::Collider& c) { OnVehicleHitSomething(c); });
    m("OnVehicleHitExitedSomething", [this](Engine::Collider& c) { OnVehicleHitExitedSomething(c); });
}

}  // namespace PebblewickGames::Game::Core

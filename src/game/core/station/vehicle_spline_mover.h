#pragma once
// Drives a vehicle along its path: starts it at the path's beginning at cruising speed, eases the
// speed up (1 s) and down (0.2 s), and keeps it standing while service code holds it (stoppers) or
// something is in its front sensor (hits). A vehicle always stops for one ahead on its own path;
// two vehicles meeting on different paths ask the station manager which of them yields.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/live_instances.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "library/utils/min_max_value.h"

namespace Engine {
class Collider;
class Spline;
class SplineFollower;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class Character;
class ObjectModelController;
class VehicleModel;

// What may hold a vehicle still: the customer it carries, a tanker truck.
class IVehicleSplineMover {
public:
    virtual ~IVehicleSplineMover() = default;
};

class VehicleSplineMover : public Engine::Behaviour {
public:
    enum class MoveAction : int { None = 0, Move = 1, Stop = 2 };

    static constexpr float SpeedUpDuration = 1.0f;
    static constexpr float StopDuration = 0.2f;

    // Kept in a registry: the scripted player keeps clear of every vehicle, pooled ones too.
    VehicleSplineMover() { Engine::LiveInstances<VehicleSplineMover>::Add(this); }
    ~VehicleSplineMover() override { Engine::LiveInstances<VehicleSplineMover>::Remove(this); }

    float BaseVehicleSpeed() const { return _vehicleSpeed; }
    float CurrentVehicleSpeed() const { return _currentVehicleSpeed; }
    MoveAction CurrentMoveAction() const { return _moveAction; }
    Engine::SplineFollower* Follower() const { return _follower.Get(); }
    ObjectModelController* ModelController() const { return _modelController.Get(); }
    VehicleModel* CurrentModel() const;
    Engine::Transform* Body() const { return _body.Get(); }
    const std::vector<IVehicleSplineMover*>& Stoppers() const { return _stoppers; }
    const std::vector<Engine::Collider*>& Hits() const { return _hitList; }

    // Crossing priority; negative means none yet.
    int CollisionPriority = -1;

    virtual void SetBaseSpeed(float speed) { _vehicleSpeed = speed; }
    // Starts at 0 % of the path at full cruising speed; the body shows one frame later.
    virtual void SetVehicleDestination(Engine::Spline& spline);
    virtual void StartMoving(bool speedUp, float delay);
    virtual void StartMovingIfPossible(float delay);
    virtual void StopMovingIfPossible();
    virtual void AddStopper(IVehicleSplineMover& stopper);
    virtual void RemoveStopper(IVehicleSplineMover& stopper);
    virtual void AddHit(Engine::Collider& hit);
    virtual void RemoveHit(Engine::Collider& hit);
    virtual bool IsHitOnVehicle(Engine::Collider& collider);
    virtual bool IsHitOnVehicle(VehicleSplineMover* vehicleMover);
    // Wired to the front sensor's trigger volume.
    virtual void OnVehicleHitSomething(Engine::Collider& collider);
    virtual void OnVehicleHitExitedSomething(Engine::Collider& collider);
    // When the owner goes back to its pool.
    virtual void ResetPoolable();

    // The mover on the collider's object or one of its ancestors.
    static VehicleSplineMover* GetFromCollider(Engine::Collider& collider);

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void SetBodyVisible(bool visible);
    Character* ParentCharacter();

    float _vehicleSpeed = 10;
    ::PebblewickGames::Library::Utils::MinMaxValue _vehicleMoveDelay{0.75f, 1.75f};
    Engine::Ref<Engine::SplineFollower> _follower;
    Engine::Ref<ObjectModelController> _modelController;
    Engine::Ref<Engine::Transform> _body;

    std::vector<IVehicleSplineMover*> _stoppers;
    std::vector<Engine::Collider*> _hitList;
    Engine::Tween _vehicleSeq;
    MoveAction _moveAction = MoveAction::None;
    float _currentVehicleSpeed = 0;
    bool _activateBodyNextUpdate = false;
    Engine::Ref<Character> _parentCharacter;
    bool _parentCharacterLooked = false;
};

}  // namespace PebblewickGames::Game::Core

#pragma once
// The components on a vehicle model: wheels that turn with the vehicle's speed, and for customer
// cars their tank (capacity and fuel on arrival), VIP data and the points the driver and the hose
// use.
#include "engine/core/behaviour.h"
#include "engine/core/live_instances.h"
#include "engine/core/object.h"

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class CameraFocuser;

enum class VehicleVIPType : int { Casual = 0, Formal = 1 };

class BaseVehicle : public Engine::Behaviour {
public:
    // Wheel revolutions per minute from units per second (a 0.025-unit-per-inch wheel scale).
    static float RpmFromSpeed(float speed);

    virtual void SetSpeed(float speed);
    virtual void RotateWheels();
    float CurrentSpeed() const { return _currentSpeed; }
    float CurrentRpm() const { return _currentRpm; }

    Engine::Ref<Engine::Transform> Model;

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void LateUpdate() override { RotateWheels(); }
    void OnEnable() override;
    void RotateWheel(Engine::Transform* wheel, float degrees) const;
    float WheelDegreesThisFrame() const;

    Engine::Ref<Engine::Transform> _wheelFrontLeft;
    Engine::Ref<Engine::Transform> _wheelFrontRight;
    Engine::Ref<Engine::Transform> _wheelRearLeft;
    Engine::Ref<Engine::Transform> _wheelRearRight;
    float _currentSpeed = 0;
    float _currentRpm = 0;
};

// A tanker truck's model: a second rear axle.
class Truck : public BaseVehicle {
public:
    void RotateWheels() override;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    Engine::Ref<Engine::Transform> _wheelSecondRearLeft;
    Engine::Ref<Engine::Transform> _wheelSecondRearRight;
};

// A customer car's model.
class Vehicle : public BaseVehicle {
public:
    Vehicle() { Engine::LiveInstances<Vehicle>::Add(this); }
    ~Vehicle() override { Engine::LiveInstances<Vehicle>::Remove(this); }

    float StartFuel = 2;
    float MaxFuel = 12;
    Engine::Ref<Engine::Transform> DriverDoorPoint;
    Engine::Ref<Engine::Transform> GasFillPoint;
    Engine::Ref<Engine::Collider> RopeCollider;
    bool IsVIP = false;
    VehicleVIPType VIPType = VehicleVIPType::Casual;
    Engine::Ref<CameraFocuser> CMFocuser;
    int StarRewardForVIP = 1;
    float CurrentFuel = 0;

    void SetRopeColliderActive(bool status);
    // The remote tank settings, read each time the model becomes active, then made sane.
    void ReadRemoteSettings();

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;

private:
    bool _isRemoteConfigEnabled = true;
};

}  // namespace PebblewickGames::Game::Core

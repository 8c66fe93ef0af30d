/*
 * Turns a vehicle's speed into wheel rotation and sets up a customer car's tank. SetSpeed stores
 * the speed with its matching rpm, and LateUpdate then turns the wheels by that rpm and the frame
 * time. Truck adds its extra axle to the same step. For Vehicle, enabling is the moment when
 * remote settings are read and the current fuel is filled in.
 */
#include "game/core/station/vehicle.h"

#include "engine/core/field_visitor.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/core/services/remote_keys.h"
#include "game/core/ui/camera_focuser.h"

namespace PebblewickGames::Game::Core {

// A speed of 10 gives 10 * 0.025 = 0.25, then 15840, then 264, and finally about 84.03 rpm.
// Regrouping the factors could change the last bits of the float result.
float BaseVehicle::RpmFromSpeed(float speed) {
    // Single precision, left to right, as the wheels were tuned.
    return speed * 0.025f * 63360.0f / 60.0f / 3.1415927f;
}

void BaseVehicle::SetSpeed(float speed) {
    _currentSpeed = speed;
    _currentRpm = RpmFromSpeed(speed);
}

// At 84.03 rpm this is about 504 degrees per second, so a frame of 0.02 s turns a wheel by about
// 10 degrees.
float BaseVehicle::WheelDegreesThisFrame() const {
    return Engine::Time::deltaTime() * (_currentRpm / 60.0f * 360.0f);
}

void BaseVehicle::RotateWheel(Engine::Transform* wheel, float degrees) const {
    // A model may leave wheel slots empty; those are skipped.
    if (wheel) wheel->Rotate(glm::vec3(degrees, 0, 0));
}

void BaseVehicle::RotateWheels() {
    const float degrees = WheelDegreesThisFrame();
    RotateWheel(_wheelFrontLeft.Get(), degrees);
    RotateWheel(_wheelFrontRight.Get(), degrees);
    RotateWheel(_wheelRearLeft.Get(), degrees);
    RotateWheel(_wheelRearRight.Get(), degrees);
}

void BaseVehicle::OnEnable() {
    _currentSpeed = 0;
    _currentRpm = 0;
}

void BaseVehicle::Fields(Engine::FieldVisitor& v) {
    v("Model", Model);
    v("_wheelFrontLeft", _wheelFrontLeft);
    v("_wheelFrontRight", _wheelFrontRight);
    v("_wheelRearLeft", _wheelRearLeft);
    v("_wheelRearRight", _wheelRearRight);
}

void Truck::RotateWheels() {
    BaseVehicle::RotateWheels();
    // Asking again within the same frame gives the same angle, so the extra axle stays in step
    // with the base wheels.
    const float degrees = WheelDegreesThisFrame();
    RotateWheel(_wheelSecondRearLeft.Get(), degrees);
    RotateWheel(_wheelSecondRearRight.Get(), degrees);
}

void Truck::Fields(Engine::FieldVisitor& v) {
    BaseVehicle::Fields(v);
    v("_wheelSecondRearLeft", _wheelSecondRearLeft);
    v("_wheelSecondRearRight", _wheelSecondRearRight);
}

void Vehicle::OnEnable() {
    _currentSpeed = 0;
    _currentRpm = 0;
    if (_isRemoteConfigEnabled) ReadRemoteSettings();
    // Must follow ReadRemoteSettings, which may replace and clamp StartFuel; the other order would
    // fill the car with the old amount.
    CurrentFuel = StartFuel;
}

// Each read passes the member's present value as the fallback, so a missing key leaves it alone.
// The VIP values come after the shared ones and therefore win for a VIP car.
void Vehicle::ReadRemoteSettings() {
    const bool sameStart = RemoteConfig::RemoteConfigGetBool("GameSetting_DoVehiclesHaveSameStartGasAmount", false);
    const bool sameCapacity = RemoteConfig::RemoteConfigGetBool("GameSetting_DoVehiclesHaveSameGasCapacity", false);
    if (sameStart) StartFuel = RemoteConfig::RemoteConfigGetFloat(RemoteKeys::VehicleStartGasAmount, StartFuel);
    if (sameCapacity) MaxFuel = RemoteConfig::RemoteConfigGetFloat(RemoteKeys::VehicleGasCapacity, MaxFuel);
    if (IsVIP) {
        if (RemoteConfig::RemoteConfigGetBool("GameSetting_IsVehicleVIPGasCapacityDefined", false)) {
            StartFuel = RemoteConfig::RemoteConfigGetFloat(RemoteKeys::VehicleVIPStartGasAmount, StartFuel);
            MaxFuel = RemoteConfig::RemoteConfigGetFloat(RemoteKeys::VehicleVIPGasCapacity, MaxFuel);
        }
        StarRewardForVIP = RemoteConfig::RemoteConfigGetInt(RemoteKeys::VehicleVIPGasFillStarReward, StarRewardForVIP);
    }
    // Capacity is settled first because the starting fuel is then limited by it. With MaxFuel 0
    // and StartFuel 15, the capacity becomes 12 and the start is cut to 12.
    if (MaxFuel <= 0) MaxFuel = 12;
    if (StartFuel <= 0) StartFuel = 0;
    if (StartFuel > MaxFuel) StartFuel = MaxFuel;
}

void Vehicle::SetRopeColliderActive(bool status) {
    if (RopeCollider) RopeCollider->SetEnabled(status);
}

void Vehicle::Fields(Engine::FieldVisitor& v) {
    BaseVehicle::Fields(v);
    v("StartFuel", StartFuel);
    v("MaxFuel", MaxFuel);
    v("DriverDoorPoint", DriverDoorPoint);
    v("GasFillPoint", GasFillPoint);
    v("RopeCollider", RopeCollider);
    v("IsVIP", IsVIP);
    v("VIPType", VIPType);
    v("CMFocuser", CMFocuser);
    v("StarRewardForVIP", StarRewardForVIP);
    v("_isRemoteConfigEnabled", _isRemoteConfigEnabled);
}

}  // namespace PebblewickGames::Game::Core

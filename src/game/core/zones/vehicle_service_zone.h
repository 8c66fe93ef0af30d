#pragma once
// The frame every zone that customer vehicles visit shares (pumps, car wash, mechanic bay,
// restaurant): the vehicles' path through the zone, where they appear and leave on it, and the
// station manager's spawn bookkeeping, which the zone only stores.
#include "engine/core/object.h"
#include "game/core/zones/unlocked_zone.h"

namespace Engine {
class Collider;
class Spline;
class SplinePositioner;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class VehicleServiceZone : public UnlockedZone {
public:
    Engine::Spline* Spline() const { return _spline.Get(); }
    Engine::SplinePositioner* SpawnPositioner() const { return _spawnPositioner.Get(); }
    Engine::SplinePositioner* ExitPositioner() const { return _exitPositioner.Get(); }

    float CustomerInVehicleSpawnTimer = 0;
    int CustomerInVehicleSpawnFrameCount = 0;

    // Wired to the exit trigger volume: a customer of this zone that reaches it goes back to its
    // pool through the station manager.
    virtual void OnCustomerInVehicleExitPointEnter(Engine::Collider& collider);

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    // True when the customer was sent to this zone.
    virtual bool IsCustomerOfThisZone(const class CustomerInVehicle& customer) const = 0;

    Engine::Ref<Engine::Spline> _spline;
    Engine::Ref<Engine::SplinePositioner> _spawnPositioner;
    Engine::Ref<Engine::SplinePositioner> _exitPositioner;
    bool _isRemoteConfigEnabled = true;
};

}  // namespace PebblewickGames::Game::Core

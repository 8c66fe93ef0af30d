#pragma once
// A blob of fuel travelling along a hose while it pumps, so the player sees the fuel flow. Taken
// from the flow-object pool by the hose, it runs from the hose's start at the hose's flow speed and
// is given back when it reaches the far end or the hose drops (shrinking away first).
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "library/utils/game_types.h"

namespace Engine {
class Transform;
}

namespace PebblewickGames::Game::Core {

class GasTankHoseController;

class GasPumpingObj : public Engine::Behaviour {
public:
    // Where a new blob starts along the hose, units from its start.
    static constexpr float StartDistance = 2;

    bool IsActive() const { return _isActive; }
    float DistanceOnGasHose() const { return _distanceOnGasHose; }
    GasTankHoseController* Hose() const { return _gasHoseController.Get(); }

    virtual void StartMoving(GasTankHoseController& gasHoseController, StationType stationType);
    // Places the blob `distance` along the rope (arc length from its start), facing along it; a
    // rope that is not simulated, or a distance past its last point, leaves it where it is.
    virtual void SetPosition(float distance);
    virtual void Shrink(float duration);
    void ResetPoolable();

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Transform> _electrictContainer;
    Engine::Ref<GasTankHoseController> _gasHoseController;
    float _distanceOnGasHose = 0;
    bool _isActive = false;
    Engine::Tween _shrinkTweener;
    glm::vec3 _localScale{1.0f};
};

}  // namespace PebblewickGames::Game::Core

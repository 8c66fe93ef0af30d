#pragma once
// One hose: a rope between a fixed start and a loose end that characters carry and plug in. The
// controller knows where the end rests, follows whoever holds it, snaps it to an attach point and
// lets it fall back to the rest pose in the drop sequence.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "library/utils/game_types.h"

namespace Engine {
class Rope;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class GasPumpingObj;

enum class GasTankHoseStatus : int { Ready = 0, Holding = 1, Attached = 2, Pumping = 3, Dropped = 4 };

class GasTankHose : public Engine::Behaviour {
public:
    Engine::Transform* GasHoseContainer() const { return _gasHoseContainer.Get(); }
    Engine::Rope* GasHose() const { return _gasHose.Get(); }
    Engine::Transform* GasHoseStart() const { return _gasHoseStart.Get(); }
    Engine::Transform* GasHoseEnd() const { return _gasHoseEnd.Get(); }
    // The rope's current length (0 without a rope).
    float GasHoseLength() const;
    // Distance between the ends with height ignored.
    float HorizontalEndDistance() const;

    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Transform> _gasHoseContainer;
    Engine::Ref<Engine::Rope> _gasHose;
    Engine::Ref<Engine::Transform> _gasHoseStart;
    Engine::Ref<Engine::Transform> _gasHoseEnd;
};

class GasTankHoseController : public Engine::Behaviour {
public:
    // Seconds of the drop sequence: flow objects shrink, then (unless immediate) a pause, then the
    // end falls and lies loose before it is back at rest.
    static constexpr float DropShrinkWait = 0.6f;
    static constexpr float DropPause = 1;
    static constexpr float DropLieTime = 2;
    // While pumping, one flow object sets off along the hose this often (the first at once).
    static constexpr float FillGasPumpObjSpawnInterval = 1;
    static constexpr float FlowShrinkDuration = 0.5f;

    GasTankHoseStatus Status = GasTankHoseStatus::Ready;
    StationType Station = StationType::Gas;
    GasTankHose* Hose() const { return _hose.Get(); }
    float GasPumpingSpeed() const { return _gasPumpingObjSpeed; }

    void SetStation(StationType stationType) { Station = stationType; }
    virtual void HoldHoseTo(Engine::Transform& holdTo);
    virtual void AttachHoseTo(Engine::Transform& attachTo, StationType stationType);
    virtual void StartPumping();
    // Frame tasks that callers run nested.
    virtual Engine::Task DropHose(bool immediately);
    virtual Engine::Task ResetHose();
    // The flow objects on the hose now, oldest first.
    const std::vector<Engine::Ref<GasPumpingObj>>& GasPumpingObjs() const { return _gasPumpingObjs; }
    virtual void DestroyGasPumpingObj(GasPumpingObj& gasPumpingObj);
    virtual void OnGasPumpingObjReachedEnd(GasPumpingObj& gasPumpingObj) { DestroyGasPumpingObj(gasPumpingObj); }

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void SnapEndTo(Engine::Transform& parent);
    void RestoreRestPose();
    void SpawnGasPumpingObj();
    void DestroyAllGasPumpingObjs();

    float _gasHoseStretchingOnAttach = 6;
    float _gasPumpingObjSpeed = 5;
    Engine::Ref<GasTankHose> _hose;

    Engine::Ref<Engine::Transform> _gasHoseEndParent;
    glm::vec3 _gasHoseEndLocalPosition{0.0f};
    glm::quat _gasHoseEndLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _gasHoseDefaultStretching = 1;
    bool _restPoseCaptured = false;
    std::vector<Engine::Ref<GasPumpingObj>> _gasPumpingObjs;
    float _fillGasPumpObjSpawnTimer = 0;
};

}  // namespace PebblewickGames::Game::Core

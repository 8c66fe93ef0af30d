#pragma once
// One hose carried between two fixed connectors: the player picks it up in the source
// connector's zone and plugs it in in the target connector's zone. The pump uses one as its VIP
// hose, carried from the pump to a VIP car. Walking back into the source zone with the hose puts
// it back; carrying it too far drops it.
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "game/core/characters/character_types.h"

namespace Engine {
class Collider;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class Character;
class GasTankHoseController;

// Where a carried hose starts or ends: a hint particle and the point the hose end snaps to.
class GasPumperConnector : public Engine::Behaviour {
public:
    Engine::ParticleSystem* TutorialParticle() const { return _tutorialParticle.Get(); }
    Engine::Transform* GasHoseAttachPoint() const { return _gasHoseAttachPoint.Get(); }
    Engine::CallbackList<>& OnHoseAttached() { return _onHoseAttached; }
    void PlayHint(bool status);

    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::ParticleSystem> _tutorialParticle;
    Engine::Ref<Engine::Transform> _gasHoseAttachPoint;
    Engine::CallbackList<> _onHoseAttached;
};

class GasPumper : public Engine::Behaviour, public ICharacterActionOwner {
public:
    enum class ActionType : int { None = 0, CanFillGas = 1, HoldingHose = 2, Pumping = 3, GetOut = 4 };

    // Seconds: out of the source zone before walking back puts the hose back, until the put-back
    // hose can be taken again, and from plugging in to the flow.
    static constexpr float PutBackAfterExit = 0.5f;
    static constexpr float ReadyAfterPutBack = 1;
    static constexpr float StartPumpingDelay = 1;

    bool IsHoseEnabled = false;
    StationType Station = StationType::Gas;
    ActionType CurrentActionType() const { return _actionType; }
    bool IsStartedPumping() const { return _startedPumping; }
    GasTankHoseController* HoseController() const { return _hoseController.Get(); }
    GasPumperConnector* GasFrom() const { return _gasFrom.Get(); }
    GasPumperConnector* GasTo() const { return _gasTo.Get(); }
    // The character carrying the hose now (none once it is plugged in or put back).
    Character* Holder() const { return _holder.Get(); }
    Engine::CallbackList<>& OnHosePicked() { return _onHosePicked; }
    Engine::CallbackList<>& OnHoseAttached() { return _onHoseAttached; }
    Engine::CallbackList<>& OnPumpStarted() { return _onPumpStarted; }
    Engine::CallbackList<>& OnPumpEnded() { return _onPumpEnded; }
    Engine::CallbackList<>& OnPumpFailed() { return _onPumpFailed; }
    Engine::CallbackList<>& OnHoseDropped() { return _onHoseDropped; }

    void SetStation(StationType stationType);
    // Ready to be picked up at the source connector.
    virtual void Activate();
    // Carried too far: the hose falls off at once and the work counts as cancelled.
    virtual void DropHose();
    // Ends the pumping: the hose drops (at once or after the usual pause), then `onComplete` runs.
    virtual void StopPumping(bool immediately, std::function<void()> onComplete);
    virtual void ReadyHose(bool status);
    virtual void ReadyHose(bool status, float delay);
    virtual void EnableHose();
    virtual void DisableHose() { ReadyHose(false); }
    virtual void ResetHose();
    bool IsWaitingToFill() const { return _actionType == ActionType::CanFillGas || _actionType == ActionType::HoldingHose; }

    // Wired to the trigger volumes at the two connectors.
    virtual void OnGasFromZoneStayed(Engine::Collider& collider);
    virtual void OnGasFromZoneExited(Engine::Collider& collider);
    virtual void OnGasToZoneStayed(Engine::Collider& collider);
    virtual void OnGasToZoneExited(Engine::Collider&) {}

    void ResetPoolable() { _actionType = ActionType::None; }
    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Update() override;

private:
    Engine::Task IStopPumping(bool immediately, std::function<void()> onComplete);
    Engine::Task IResetHose();
    void PlayHints(bool from, bool to);

    bool _canDropHoseOnReEnterTrigger = true;
    Engine::Ref<GasTankHoseController> _hoseController;
    Engine::Ref<GasPumperConnector> _gasFrom;
    Engine::Ref<GasPumperConnector> _gasTo;
    bool _isDistanceCheckEnabled = true;
    float _distanceToDrop = 20;
    Engine::CallbackList<> _onHosePicked;
    Engine::CallbackList<> _onHoseAttached;
    Engine::CallbackList<> _onPumpStarted;
    Engine::CallbackList<> _onPumpEnded;
    Engine::CallbackList<> _onPumpFailed;
    Engine::CallbackList<> _onHoseDropped;

    ActionType _actionType = ActionType::None;
    float _delayToStartFillGasTimer = 0;
    bool _startedPumping = false;
    bool _isExitedFromZoneWhileHoldingHose = false;
    float _exitedFromZoneHoldingHoseTime = 0;
    Engine::Ref<Character> _holder;
};

}  // namespace PebblewickGames::Game::Core

#pragma once
// The hose rack of a station tank. A character walking into the rack's zone takes the first free
// hose of those the unlocked pumps can use, carries it to a pump's tank and plugs it in there; fuel
// then flows from the station tank at the pump tank's speed until one is full or the other empty,
// and the hose drops and springs back. Walking back into the rack with a hose puts it back.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/live_instances.h"
#include "engine/core/object.h"
#include "game/core/zones/hose_action_owner.h"

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class GasTank;
class GasTankHoseController;

// A plugged-in hose and the pump tank it feeds.
struct GasTankPumpingHose {
    int HoseIndex = -1;
    bool StartedPumping = false;
    float DelayToStartFillGasTimer = 0;
    Engine::Ref<GasTank> TargetGasTank;
};

class GasTankHoseDistributer : public Engine::Behaviour, public ICharacterHoldingHoseActionOwner {
public:
    // Seconds a character must have been out of the rack's zone before walking back puts the hose
    // back, the pause of the rack after that, and the wait before a plugged hose starts pumping.
    static constexpr float PutBackAfterExit = 0.5f;
    static constexpr float RefuseAfterPutBack = 2;
    static constexpr float StartPumpingDelay = 1;

    enum class ActionType : int { None = 0, HoldingHose = 1, Attached = 2 };

    // Kept in a registry: the scripted player looks over the racks on every decision.
    GasTankHoseDistributer() { Engine::LiveInstances<GasTankHoseDistributer>::Add(this); }
    ~GasTankHoseDistributer() override { Engine::LiveInstances<GasTankHoseDistributer>::Remove(this); }

    bool IsHosesEnabled = false;
    GasTank* DistributerGasTank() const { return _distributerGasTank.Get(); }
    const std::vector<Engine::Ref<GasTankHoseController>>& HoseControllers() const { return _hoseControllers; }
    const std::vector<GasTankPumpingHose>& ActiveHoses() const { return _activeHoses; }
    // Hoses the unlocked pumps of the tank's station can take: min(pumps, hoses on the rack).
    int UsableHoseCount() const;
    Engine::CallbackList<>& OnHosePicked() { return _onHosePicked; }
    Engine::CallbackList<>& OnHoseAttached() { return _onHoseAttached; }
    Engine::CallbackList<>& OnHoseDropped() { return _onHoseDropped; }

    void OnGasTankHoseAttachZoneStayed(GasTank& gasTank, Character& character) override;
    void OnGasTankHoseAttachZoneExited(GasTank&, Character&) override {}

    virtual void ReadyHoses(bool status);
    virtual void ReadyHoses(bool status, float delay);
    void EnableHoses() { ReadyHoses(true); }
    void DisableHoses() { ReadyHoses(false); }
    virtual void DropActiveHose(int activeHoseIndex, bool immediately);
    virtual bool IsGasTankAvailableForHoseAttach(const GasTank& gasTank) const;

    // Wired to the rack's trigger volume.
    virtual void OnDistributeZoneStayed(Engine::Collider& collider);
    virtual void OnDistributeZoneExited(Engine::Collider& collider);

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    // One frame of fuel through a plugged hose; false when nothing could flow.
    bool Transfer(GasTank& target, float deltaTime);
    Engine::Task IDropHose(Engine::Ref<GasTankHoseController> hose, bool immediately);
    Engine::Task IResetHose(Engine::Ref<GasTankHoseController> hose);

    Engine::Ref<GasTank> _distributerGasTank;
    Engine::Ref<Engine::Transform> _hosesContainer;
    std::vector<Engine::Ref<GasTankHoseController>> _hoseControllers;
    Engine::CallbackList<> _onHosePicked;
    Engine::CallbackList<> _onHoseAttached;
    Engine::CallbackList<> _onHoseDropped;
    std::vector<GasTankPumpingHose> _activeHoses;
};

}  // namespace PebblewickGames::Game::Core

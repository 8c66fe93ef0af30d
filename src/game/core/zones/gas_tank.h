#pragma once
// A fuel store: every pump has a small one, every station tank zone a big one. The amount is
// clamped to the capacity, saved under the owning buyable zone's id on every change, and shown as
// a liquid level (a material parameter) or a row of battery cells.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/live_instances.h"
#include "engine/core/object.h"
#include "library/utils/game_types.h"
#include "library/utils/min_max_value.h"

namespace Engine {
class Collider;
class ParticleSystem;
class Renderer;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

namespace Utils = ::PebblewickGames::Library::Utils;

class BuyableZone;

enum class GasTankFillType : int { Liquid = 0, Battery = 1 };

// (old amount, new amount)
using GasTankEvent = Engine::CallbackList<float, float>;

class GasTank : public Engine::Behaviour {
public:
    GasTank() { Engine::LiveInstances<GasTank>::Add(this); }
    ~GasTank() override { Engine::LiveInstances<GasTank>::Remove(this); }

    // The material float of the liquid level.
    inline static const char* const LiquidLevelProperty = "_doluluk_orani";

    BuyableZone* Zone() const { return _buyableZone.Get(); }
    // The owner's id (-1 without an owner: such a tank is not saved).
    int ProgressId() const;
    StationType Station() const;

    float PumpSpeed() const { return _pumpSpeed; }
    float StartGasAmount() const { return _startGasAmount; }
    float MaxGasAmount() const { return _maxGasAmount; }
    float CurrentGasAmount() const { return _currentGasAmount; }
    bool IsTankEmpty() const { return _currentGasAmount <= 0; }
    bool IsReady() const { return _isReady; }
    GasTankFillType FillType() const { return _fillType; }
    Engine::Transform* GasHoseAttachPoint() const { return _gasHoseAttachPoint.Get(); }
    Engine::ParticleSystem* GasHoseTutorialParticle() const { return _gasHoseTutorialParticle.Get(); }
    // Battery cells shown filled (what the row shows; 0 for a liquid tank).
    int LitBatteryCells() const { return _litBatteryCells; }

    Engine::CallbackList<>& OnGasEmpitied() { return _onGasEmpitied; }
    Engine::CallbackList<>& OnGasEmpityRecovered() { return _onGasEmpityRecovered; }
    GasTankEvent& OnGasAmountChanged() { return _onGasAmountChanged; }

    virtual void SetStartGasAmount(float startGasAmount) { _startGasAmount = startGasAmount; }
    // Takes up to `requested` out; `requested` becomes what was taken. `isRequestedGasSpent` tells
    // whether all of it was there. True when anything was taken.
    virtual bool SpendGasFromTank(float& requested, bool& isRequestedGasSpent);
    // What could be taken out of `requested` (no change to the tank).
    virtual void GetSpendableGasAmountFromTank(float& requested) const;
    // What room there is for `requested` (no change to the tank).
    virtual void GetAddableGasAmountToTank(float& requested) const;
    virtual void FillGasTank(float additionalGasAmount);
    virtual void SetCurrentGasAmount(float newAmount);
    // Capacity and pump speed: the scene's values (upgrade levels replace them once upgrades exist),
    // then the amount is clamped and drawn again.
    virtual void SetMaxGasAmount();

    // Wired to the tank's hose attach trigger volume: the carrier's hose owner decides.
    virtual void OnGasHoseZoneStayed(Engine::Collider& collider);
    virtual void OnGasHoseZoneExited(Engine::Collider& collider);

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void Redraw();

    Engine::Ref<BuyableZone> _buyableZone;
    GasTankFillType _fillType = GasTankFillType::Liquid;
    float _pumpSpeed = 25;
    float _startGasAmount = 200;
    float _maxGasAmount = 200;
    bool _isCapacityFromUpgrade = true;
    UpgradeType _capacityUpgradeType = UpgradeType::GasPumpTankCapacity;
    Engine::Ref<Engine::ParticleSystem> _gasHoseTutorialParticle;
    Engine::Ref<Engine::Transform> _gasHoseAttachPoint;
    Engine::Ref<Engine::Transform> _gasEmptyWarningContainer;
    Engine::Ref<Engine::ParticleSystem> _tutorialParticle;
    Engine::Ref<Engine::Renderer> _gasTankLiquid;
    Utils::MinMaxValue _gasTankLiquidInterval{0, 1};
    std::vector<Engine::Ref<Engine::Transform>> _emptyBatteries;
    std::vector<Engine::Ref<Engine::Transform>> _filledBatteries;
    Engine::CallbackList<> _onGasEmpitied;
    Engine::CallbackList<> _onGasEmpityRecovered;
    GasTankEvent _onGasAmountChanged;

    float _currentGasAmount = 0;
    float _defaultMaxGasAmount = 200;
    float _defaultPumpSpeed = 25;
    bool _isReady = false;
    int _litBatteryCells = 0;
};

}  // namespace PebblewickGames::Game::Core

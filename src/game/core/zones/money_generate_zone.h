#pragma once
// A zone that makes money by itself once unlocked: every few seconds a note worth the value of
// its curve at the station's running time flies onto the next free spot, until every spot holds
// one and the label says "FULL". The player standing on it collects the lot.
#include <vector>

#include "engine/core/live_instances.h"
#include "engine/core/object.h"
#include "game/core/zones/money_zone.h"
#include "game/core/zones/unlocked_zone.h"
#include "library/utils/animation_curve.h"

namespace Engine {
class Collider;
class Text;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class BuyableZone;

class MoneyGenerateZone : public UnlockedZone {
public:
    ~MoneyGenerateZone() override { Engine::LiveInstances<MoneyGenerateZone>::Remove(this); }
    MoneyGenerateZone() {
        Engine::LiveInstances<MoneyGenerateZone>::Add(this);
        _activateDelay = 1;
        _activateTimer = 1;
    }

    const Library::Utils::AnimationCurve& MoneyCurve() const { return _moneyCurve; }
    int MoneyCount() const { return static_cast<int>(_moneys.size()); }
    int Capacity() const { return static_cast<int>(_moneyPositioners.size()); }
    int CurrentMoneyAmount() const { return _currentMoneyAmount; }
    float CurrentMoneyGenerateTime() const { return _currentMoneyGenerateTime; }
    const std::vector<Engine::Ref<MoneyModel>>& Moneys() const { return _moneys; }

    // Value of the next note: the curve at the station time (held past its last key) times the
    // income scaler, floored.
    virtual int GetMoney() const;
    virtual void EarnMoney();

    // Wired to the pick trigger volume.
    void OnPlayerMoneyPickTriggerEntered(Engine::Collider& collider);
    void OnPlayerMoneyPickTriggerStayed(Engine::Collider& collider);
    void OnPlayerMoneyPickTriggerExited(Engine::Collider&) {}

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void Update() override;
    void OnUnlocked() override;

    virtual void SetRemoteConfigs();
    virtual bool CanSpawnMoney() { return true; }
    virtual void OnMoneySpawned(MoneyModel&) {}

    Library::Utils::AnimationCurve _moneyCurve = Library::Utils::AnimationCurve::Linear(0, 10, 1, 10);
    float _moneyGenerateTime = 2;
    int _spawnCount = 1;
    MoneyFlight _flight;
    Engine::Ref<Engine::Transform> _moneyFrom;
    std::vector<Engine::Ref<Engine::Transform>> _moneyPositioners;
    Engine::Ref<Engine::Text> _moneyText;
    Engine::Ref<Library::Utils::SimpleObjectPooler> _moneyPooler;
    Engine::Ref<BuyableZone> _buyableZone;  // names the remote curve by its area
    bool _isRemoteConfigEnabled = true;

private:
    void SpawnOne();
    void SetLabel(const std::string& text);

    std::vector<Engine::Ref<MoneyModel>> _moneys;
    int _moneyPositionerIndex = -1;
    float _currentMoneyGenerateTime = 0;
    float _spawnTimer = 0;
    int _moneyToEarn = 0;
    int _currentMoneyAmount = 0;
};

}  // namespace PebblewickGames::Game::Core

#pragma once
// The purchasable patch in front of a zone. The player stands still on it and money (or stars)
// drains into it at a fixed speed after a short delay; at the price the zone is bought, its
// unlocked zone opens and a star reward flies to the counter. Every paying step is saved, so a
// half-paid zone keeps its progress across restarts, and a bought one is bought again at load.
#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "library/utils/game_types.h"

namespace Engine {
class Collider;
class TextMesh;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class Area;
class UnlockedZone;

enum class BuyablePayType { None = 0, Rewarded = 1, Money = 2, Star = 3 };

class BuyableZone : public Engine::Behaviour {
public:
    int ProgressId = -1;
    bool CanBePaid = true;  // false while a condition (the cosmetic one) holds paying back
    bool IsCosmetic() const { return _isCosmetic; }
    int Cost() const { return _cost; }
    int TotalPaid = 0;
    int RemainingCost() const { return _cost - TotalPaid; }
    BuyablePayType PayType() const { return _payType; }
    float PaySpeedPerSecond() const { return _paySpeedPerSecond; }
    int RewardStarCount() const { return _rewardStarCount; }
    bool IsBuyed() const { return _isBuyed; }
    bool IsActivated() const { return _isActivated; }
    bool CanBeBought() const { return _canBeBought; }
    bool IsInitialized() const { return _isInitialized; }
    bool IsUnlocked() const;
    Area* CurrentArea() const { return _area.Get(); }
    UnlockedZone* Zone() const { return _unlockedZone.Get(); }
    Engine::CallbackList<>& OnInitialized() { return _onInitialized; }
    Engine::CallbackList<>& OnActivated() { return _onActivated; }
    Engine::CallbackList<>& OnBought() { return _onBuy; }
    Engine::CallbackList<>& OnUnlocked() { return _onUnlocked; }
    Engine::CallbackList<>& OnLocked() { return _onLocked; }

    // The currency a pay type is paid in: Gold for Money, Star for Star; false for the others.
    static bool IsItemTypeExistsForPayType(BuyablePayType payType, ItemType& itemType);
    bool IsItemTypeExistsForPayType(ItemType& itemType) const {
        return IsItemTypeExistsForPayType(_payType, itemType);
    }

    // Marks bought and unlocks, without rewards (also the load of a saved purchase).
    virtual void Buy(bool instant);
    // Buy plus the star reward and the notifications: the moment of buying.
    void BuyNow(bool instant);
    // A bought zone goes back to buyable with nothing paid.
    void LockNow();
    void ActivateBuyableZone(bool status, bool playAnimation);
    // Only acts on a zone neither activated nor bought.
    void ActivateBuyableZone(bool playAnimation);

    // Wired to the pay trigger volume; only the player pays.
    void OnBuyableZoneTriggerEntered(Engine::Collider& collider);
    void OnBuyableZoneTriggerStayed(Engine::Collider& collider);
    // Wired to the rewarded activator's notification. No ads service exists yet: the request is
    // refused at once, which leaves the zone unbought (see RequestRewardedUnlock).
    void OnRewardZoneActivated();

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void Start() override;

    // The ads seam: asks for a rewarded ad and calls `onResult(true)` when it was watched to the end.
    // Returns false when the request is refused at once.
    virtual bool RequestRewardedUnlock(const std::string& placement, std::function<void(bool success)> onResult);

    bool _isCosmetic = false;
    BuyablePayType _payType = BuyablePayType::Money;
    int _rewardStarCount = 0;
    bool _canBought = true;
    int _cost = 0;
    float _delayToPay = 0.5f;
    float _paySpeedPerSecond = 60;
    bool _startAsUnlocked = false;
    bool _isRemoteConfigEnabled = true;
    Engine::Ref<Area> _area;
    Engine::Ref<UnlockedZone> _unlockedZone;
    Engine::Ref<Engine::TextMesh> _costText;
    Engine::Ref<Engine::TextMesh> _costTextStar;
    Engine::Ref<Engine::Transform> _buyableContainer;
    Engine::Ref<Engine::Transform> _buyableContainerStar;
    Engine::Ref<Engine::Transform> _rewardableContainer;
    Engine::Ref<Engine::Transform> _activateContainer;
    Engine::Ref<Engine::Transform> _beforeBuyContainer;
    Engine::CallbackList<> _onDelayToPayEnded;
    Engine::CallbackList<> _onActivated;
    Engine::CallbackList<> _onInitialized;
    Engine::CallbackList<> _onBuy;
    Engine::CallbackList<> _onUnlocked;
    Engine::CallbackList<> _onLocked;

private:
    void ApplyRemoteSettings();
    void ShowBuyableContainer(bool status);
    void SetCostLabels();
    void Save();

    bool _isBuyed = false;
    bool _isActivated = false;
    bool _canBeBought = false;
    bool _isInitialized = false;
    float _paidSurplasInFrame = 0;
    float _triggerDuration = 0;
    bool _isDelayToPayEnded = false;
};

}  // namespace PebblewickGames::Game::Core

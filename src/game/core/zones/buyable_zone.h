#pragma once
// The purchasable patch in front of a zone. The player stands still on it and money (or stars)
// drains into it at a fixed speed after a short delay; at the price the zone is bought, its
// unlocked zone opens and a star reward flies to the counter. Every paying step is saved, so a
// half-paid zone keeps its progress across restarts, and a bought one is bought again at load.
// A zone can also be free (an activator in its activation container buys it), or unlocked by a
// rewarded ad watched to the end. With an unlock camera, a purchase made in play is shown: the
// camera cuts to the zone, the player is held, the building appears, and the camera comes back.
#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/live_instances.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "game/core/flow/gameplay_interfaces.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "library/utils/game_types.h"

namespace Engine {
class Collider;
class GameObject;
class Model;
class TextMesh;
class Transform;
class VirtualCamera;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class Area;
class UnlockedZone;
class ZoneActivator;

enum class BuyablePayType { None = 0, Rewarded = 1, Money = 2, Star = 3 };

class BuyableZone : public Engine::Behaviour,
                    public IPlayerStopper,
                    public IOnBoarding,
                    public Utils::EventListener<SdkManagerRewardAdAvailabilityEvent> {
public:
    // Kept in a registry: the scripted player looks over the patches on every decision.
    BuyableZone() { Engine::LiveInstances<BuyableZone>::Add(this); }
    ~BuyableZone() override { Engine::LiveInstances<BuyableZone>::Remove(this); }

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
    // Wired to the rewarded activator's notification: one rewarded ad per completed ring; watched to
    // the end it buys the zone, any other answer leaves it as it was.
    void OnRewardZoneActivated();
    bool IsRewardRequestPending() const { return _isRewardRequestPending; }
    // Wired to the activator of a free zone (pay type None): buys it, shown by the unlock camera.
    void OnActivateZoneActivated();
    // Shows the ready or loading icon and lets the rewarded activator fill only while an ad is ready.
    virtual void SetRewardLoadingStatus();
    void OnPWEvent(SdkManagerRewardAdAvailabilityEvent e) override;

    // Bought at once (and saved so), then the camera presentation ends in BuyNow. Needs the unlock
    // camera; without the onboarding slot it buys at once.
    void BuyWithCamera();
    // Made available at once (saved so), shown by the camera the same way.
    void ActivateWithCamera();
    // The unlock presentation is running (the player is held).
    bool IsFocusing() const { return _isFocusing; }
    // The fraction paid, as the patch's fill shows it.
    float PaidFraction() const;

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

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
    Engine::Ref<Engine::GameObject> _rewardPlayIcon;
    Engine::Ref<Engine::GameObject> _rewardLoadingIcon;
    Engine::Ref<ZoneActivator> _rewardZoneActivator;
    // The patch's model whose part "fill" (a fill property "_paid") shows the part paid.
    Engine::Ref<Engine::Model> _paidFill;
    Engine::Ref<Engine::VirtualCamera> _cameraOnUnlock;
    float _cameraDelayBeforeMove = 0;
    float _cameraUnlockDelay = 2;
    float _cameraRestoreDelay = 2;
    float _payFeedbackInterval = 0.25f;  // least seconds between two paying ticks
    Engine::CallbackList<> _onDelayToPayEnded;
    Engine::CallbackList<> _onFocusCamera;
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
    // A purchase completed in play: with the presentation when there is a camera.
    void BuyInPlay();
    void PayFeedback(int paid);
    Engine::Task IFocusCamera(std::function<void()> actionOnFocus, std::function<void()> actionOnUnFocus);

    bool _isBuyed = false;
    bool _isActivated = false;
    bool _canBeBought = false;
    bool _isInitialized = false;
    float _paidSurplasInFrame = 0;
    float _triggerDuration = 0;
    bool _isDelayToPayEnded = false;
    bool _isRewardRequestPending = false;
    bool _isFocusing = false;
    float _sincePayFeedback = 0;
    int _paidSinceFeedback = 0;
};

}  // namespace PebblewickGames::Game::Core

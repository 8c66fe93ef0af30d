/*
 * Takes payment for a zone and turns it into an unlock. Start restores the saved amount and state;
 * trigger steps then move currency from the player's balance into TotalPaid. Once the cost is
 * covered, BuyInPlay leads to BuyNow and Buy, either directly or through the camera coroutine, and
 * the rewarded and free routes join at the same point. Save writes _isBuyed, _canBeBought and
 * TotalPaid, while _isFocusing holds off payment and a second presentation as long as the camera
 * is busy.
 */
#include "game/core/zones/buyable_zone.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera/virtual_camera.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/graphics/model.h"
#include "engine/graphics/text_mesh.h"
#include "engine/physics/collider.h"
#include "game/core/characters/player.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/flow/level_manager.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/services/ads_service.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/services/remote_config.h"
#include "game/core/services/remote_keys.h"
#include "game/core/station/area.h"
#include "game/core/station/station_manager.h"
#include "game/core/ui/action_feedback.h"
#include "game/core/ui/bounce.h"
#include "game/core/ui/gui_manager.h"
#include "game/core/zones/unlocked_zone.h"
#include "game/core/zones/zone_activator.h"

namespace PebblewickGames::Game::Core {

namespace {
// Containers that are not linked are skipped, so a patch needs only those its pay type uses.
void SetShown(const Engine::Ref<Engine::Transform>& container, bool shown) {
    if (container) container->gameObject().SetActive(shown);
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

constexpr std::string_view kFillPart = "fill";
constexpr std::string_view kFillProperty = "_paid";
}  // namespace

// When the answer is false itemType is left untouched, so check the result before reading it.
bool BuyableZone::IsItemTypeExistsForPayType(BuyablePayType payType, ItemType& itemType) {
    if (payType == BuyablePayType::Money) {
        itemType = ItemType::Gold;
        return true;
    }
    if (payType == BuyablePayType::Star) {
        itemType = ItemType::Star;
        return true;
    }
    return false;
}

// A linked zone's own flag decides; _isBuyed answers only for a patch without one. During the
// unlock presentation both can still be false although the purchase is already saved.
bool BuyableZone::IsUnlocked() const {
    if (const UnlockedZone* zone = _unlockedZone.Get()) return zone->Unlocked;
    return _isBuyed;
}

// The remote cost has to be in place before Start, which clamps the saved payment against it.
void BuyableZone::Awake() {
    if (_isRemoteConfigEnabled) ApplyRemoteSettings();
    if (auto* station = StationManager::Instance()) station->RegisterBuyableZone(*this);
}

void BuyableZone::ApplyRemoteSettings() {
    const std::string id = std::to_string(ProgressId);
    const std::string area = _area ? _area->AreaRemoteName() : std::string();
    // This flag can only turn a patch into a rewarded one. A false value does not take that pay
    // type away, but a valid pay type read below still replaces it.
    if (RemoteConfig::RemoteConfigGetBool(RemoteConfig::FormatKey(RemoteKeys::BuyableIsRewarded, id),
                                          _payType == BuyablePayType::Rewarded))
        _payType = BuyablePayType::Rewarded;

    // The area's pay type comes first, with -1 for none, and is the fallback for the zone's own.
    // With 2 for the area and 3 for the zone, the result is 3 (Star) if the zone's flag is set,
    // otherwise 2 (Money).
    int payType = RemoteConfig::RemoteConfigGetInt(RemoteKeys::AreaPayType, area, -1);
    if (RemoteConfig::RemoteConfigGetBool(RemoteConfig::FormatKey(RemoteKeys::BuyableUseOwnPayType, id), false))
        payType = RemoteConfig::RemoteConfigGetInt(RemoteKeys::BuyablePayType, id, payType);
    // Only the kinds of payment there are; anything else (or "none given") keeps the scene's.
    if (payType >= static_cast<int>(BuyablePayType::None) && payType <= static_cast<int>(BuyablePayType::Star))
        _payType = static_cast<BuyablePayType>(payType);

    // The current values are passed as the fallbacks for cost, speed and stars.
    _cost = RemoteConfig::RemoteConfigGetInt(RemoteKeys::BuyableBuyCost, id, _cost);
    _paySpeedPerSecond = RemoteConfig::RemoteConfigGetFloat(RemoteKeys::BuyablePaySpeed, id, _paySpeedPerSecond);
    // Same order as the pay type: the area's count first, then the zone's own if its flag is set.
    _rewardStarCount = RemoteConfig::RemoteConfigGetInt(RemoteKeys::AreaStarCount, area, _rewardStarCount);
    if (RemoteConfig::RemoteConfigGetBool(RemoteConfig::FormatKey(RemoteKeys::BuyableUseOwnStarCount, id), false))
        _rewardStarCount = RemoteConfig::RemoteConfigGetInt(RemoteKeys::BuyableRewardStarCount, id, _rewardStarCount);
}

void BuyableZone::Start() {
    // The scene's settings count only until a saved record is found; the record then replaces
    // both.
    bool canBought = _canBought;
    bool asUnlocked = _startAsUnlocked;
    if (ProgressManager* progress = ProgressManager::InstanceIfExists()) {
        if (const PlayerBuyable* saved = progress->GetBuyable(ProgressId)) {
            // A hand-edited or stale record never pays more than the price, nor a part of a unit.
            const double paid = std::isfinite(saved->PayedAmount) ? saved->PayedAmount : 0.0;
            // With a cost of 100, a saved 37.8 becomes 37, 250 becomes 100 and a value that is not
            // finite becomes 0.
            TotalPaid = static_cast<int>(std::floor(std::clamp(paid, 0.0, static_cast<double>(_cost))));
            canBought = saved->CanBeBought;
            asUnlocked = saved->IsBought;
        }
    }
    SetCostLabels();
    // Has to come before the activation below, which reads _isBuyed to keep a bought zone from
    // being offered again.
    if (asUnlocked) Buy(true);
    if (ZoneActivator* activator = _rewardZoneActivator.Get()) {
        // Switched off first, because the activation below turns it on again through
        // SetRewardLoadingStatus if the patch is a rewarded one on show and an ad is ready.
        activator->CanBeActivated = false;
        activator->IsListeningActivate = false;
    }
    ActivateBuyableZone(canBought && !_isBuyed, false);
    // Set before the listeners run, since BuyWithCamera and ActivateWithCamera do nothing until it
    // is true.
    _isInitialized = true;
    _onInitialized.Invoke();
}

void BuyableZone::Save() {
    if (ProgressManager* progress = ProgressManager::InstanceIfExists())
        progress->SetBuyable(ProgressId, _isBuyed, _canBeBought, static_cast<float>(TotalPaid));
}

void BuyableZone::OnEnable() { Utils::EventManager::AddListener<SdkManagerRewardAdAvailabilityEvent>(this); }

void BuyableZone::OnDisable() { Utils::EventManager::RemoveListener<SdkManagerRewardAdAvailabilityEvent>(this); }

// A cost of zero or less cannot be divided by, so the bought flag alone gives 0 or 1. Otherwise 25
// paid of 100 gives 0.25.
float BuyableZone::PaidFraction() const {
    if (_cost <= 0) return _isBuyed ? 1.0f : 0.0f;
    return std::clamp(static_cast<float>(TotalPaid) / static_cast<float>(_cost), 0.0f, 1.0f);
}

void BuyableZone::SetCostLabels() {
    const std::string remaining = std::to_string(RemainingCost());
    if (Engine::TextMesh* text = _costText.Get()) text->SetText(remaining);
    if (Engine::TextMesh* text = _costTextStar.Get()) text->SetText(remaining);
    if (Engine::Model* model = _paidFill.Get())
        if (Engine::Material* fill = model->PartMaterial(kFillPart)) fill->SetFloat(kFillProperty, PaidFraction());
}

// Availability is stored, saved and shown on every call, but the pop and the notification come
// only the first time. Hiding the patch does not clear _isActivated, so showing it again is not
// announced twice.
void BuyableZone::ActivateBuyableZone(bool status, bool playAnimation) {
    _canBeBought = status;
    Save();
    ShowBuyableContainer(status);
    if (status && !_isActivated && !_isBuyed) {
        _isActivated = true;
        // A patch that turns up in play pops into place.
        if (playAnimation && _beforeBuyContainer) Bounce::Pop(*_beforeBuyContainer, 0.25f);
        _onActivated.Invoke();
    }
}

void BuyableZone::ActivateBuyableZone(bool playAnimation) {
    if (!_isActivated && !_isBuyed) ActivateBuyableZone(true, playAnimation);
}

// At most one of the four payment containers is on, picked by pay type, and a false status turns
// them all off. The shared container is left alone once the zone is bought, as Buy has already
// hidden it.
void BuyableZone::ShowBuyableContainer(bool status) {
    SetShown(_rewardableContainer, status && _payType == BuyablePayType::Rewarded);
    SetShown(_buyableContainer, status && _payType == BuyablePayType::Money);
    SetShown(_buyableContainerStar, status && _payType == BuyablePayType::Star);
    SetShown(_activateContainer, status && _payType == BuyablePayType::None);
    if (!_isBuyed) SetShown(_beforeBuyContainer, status);
    if (status && _payType == BuyablePayType::Rewarded) SetRewardLoadingStatus();
    if (status) SetCostLabels();
}

// The state is complete before Save and before the unlock, so the record and the listeners both
// see a bought zone with its full price paid. A second call returns at once and does not unlock or
// notify again.
void BuyableZone::Buy(bool instant) {
    if (_isBuyed) return;
    _isBuyed = true;
    _isActivated = true;
    TotalPaid = _cost;
    Save();
    SetShown(_beforeBuyContainer, false);
    ShowBuyableContainer(false);
    if (_unlockedZone) _unlockedZone->Unlock(instant);
    _onUnlocked.Invoke();
    Engine::Log::Info("Buy Completed!");
}

void BuyableZone::BuyNow(bool instant) {
    Buy(instant);
    Engine::Transform* building = nullptr;
    if (UnlockedZone* zone = _unlockedZone.Get()) building = zone->UnlockedContainer();
    ActionFeedback::Instance()->Bought(building ? building : &transform());
    if (ProgressManager* progress = ProgressManager::InstanceIfExists()) progress->IncreaseGameDataLastUnlockedBuildingIndex();
    if (HapticManager* haptics = Haptics()) haptics->HapticOnBuyZoneBought();
    if (_rewardStarCount > 0) {
        // The stars start from the money container if it is linked, whatever the pay type, and
        // otherwise from the patch itself.
        const glm::vec3 from = (_buyableContainer ? _buyableContainer->position() : transform().position());
        if (GUIManager* gui = GUIManager::Existing()) {
            gui->SpawnStarUI(from, _rewardStarCount, "unlocked");
        } else if (LevelManager* level = LevelManager::Existing()) {
            // With no counter to fly to, the reward is credited at once.
            level->PickItem(ItemType::Star, _rewardStarCount, "unlocked");
        }
    }
    // Sent last, so listeners find the zone bought and its star reward already handed on.
    Utils::EventManager::TriggerEvent(BoughtZoneEvent{Engine::Ref<BuyableZone>(this)});
    _onBuy.Invoke();
}

// Payment and bought flag are cleared before the containers are shown, because the labels read
// TotalPaid and the shared container appears only for an unbought zone. _isActivated stays true,
// so the zone's return raises _onLocked but not _onActivated.
void BuyableZone::LockNow() {
    if (!_isBuyed) return;
    TotalPaid = 0;
    _isBuyed = false;
    _isActivated = true;
    _canBeBought = true;
    Save();
    ShowBuyableContainer(true);
    if (_unlockedZone) _unlockedZone->Lock();
    _onLocked.Invoke();
    Engine::Log::Info("Lock Completed!");
}

// Each time the player steps on, the delay starts over and any carried fraction of a unit is
// dropped.
void BuyableZone::OnBuyableZoneTriggerEntered(Engine::Collider& collider) {
    if (!Player::GetFromCollider(collider)) return;
    _isDelayToPayEnded = false;
    _paidSurplasInFrame = 0;
    _triggerDuration = 0;
    if (HapticManager* haptics = Haptics()) haptics->HapticOnBuyZoneEntered();
}

void BuyableZone::OnBuyableZoneTriggerStayed(Engine::Collider& collider) {
    Player* player = Player::GetFromCollider(collider);
    // During an unlock presentation the price is covered but _isBuyed is still false, so
    // _isFocusing is what stops further steps here.
    if (!player || _isBuyed || !_canBeBought || _isFocusing) return;
    if (_payType == BuyablePayType::Rewarded || _payType == BuyablePayType::None) return;  // not paid on foot
    if (!CanBePaid || !player->CanActivate()) {
        // A finger on the screen (or a blocked player) starts the delay over.
        _isDelayToPayEnded = false;
        _paidSurplasInFrame = 0;
        _triggerDuration = 0;
        return;
    }
    ProgressManager* progress = ProgressManager::InstanceIfExists();
    LevelManager* level = LevelManager::Existing();
    if (!progress || !level) return;
    const ItemType currency = _payType == BuyablePayType::Star ? ItemType::Star : ItemType::Gold;
    const double balance = progress->GetItemQuantity(currency);
    // Only whole units can be spent: 12.75 gives 12 and a negative balance gives 0. The cap keeps
    // the cast within the range of an int.
    const int have = static_cast<int>(std::min(std::floor(std::max(balance, 0.0)), 2.0e9));
    const float dt = Engine::Time::fixedDeltaTime();

    int paid = 0;
    // With nothing left to pay, as with a cost of 0, the delay and the speed are skipped and the
    // step goes straight on to buying.
    if (RemainingCost() >= 1) {
        _triggerDuration += dt;
        if (_triggerDuration < _delayToPay) return;
        if (!_isDelayToPayEnded) {
            _isDelayToPayEnded = true;
            _onDelayToPayEnded.Invoke();
        }
        // Tested before the surplus grows, so waiting with an empty balance does not build up a
        // payment that would drain in one go later.
        if (have < 1) return;
        // At 60 per second and a step of 0.02 s this adds 1.2: 1 is paid, 0.2 is carried, and five
        // steps pay about 6 in all. Rounding each step down without the carry would pay only 5.
        _paidSurplasInFrame += _paySpeedPerSecond * dt;
        const float whole = std::floor(_paidSurplasInFrame);
        if (whole < 1) return;
        // The whole step leaves the carried fraction, also when the balance covered less of it.
        _paidSurplasInFrame -= whole;
        // Limited by the balance, then by the price: a step of 5 with 3 in hand and 2 remaining
        // pays 2.
        paid = static_cast<int>(std::min<double>(whole, have));
        paid = std::min(paid, RemainingCost());
        if (paid < 1) return;
        TotalPaid += paid;
    }
    SetCostLabels();
    // The balance less what was paid: its fraction (fuel sales bring in cents) stays the player's.
    if (paid > 0) level->SetItem(currency, balance - paid, "area_paying");
    PayFeedback(paid);
    // Buying writes its own record, so the Save below is for a zone still short of its cost.
    if (TotalPaid >= _cost) {
        BuyInPlay();
        return;
    }
    Save();
    if (HapticManager* haptics = Haptics()) haptics->HapticOnBuyZonePaying();
}

// Ticks come at most every _payFeedbackInterval, each showing what was paid since the last one,
// so a fast drain is heard as a steady run rather than a buzz.
void BuyableZone::PayFeedback(int paid) {
    _sincePayFeedback += Engine::Time::fixedDeltaTime();
    _paidSinceFeedback += paid;
    if (_paidSinceFeedback <= 0) return;
    // The payment that covers the price is reported without waiting for the interval, since no
    // later step would report the rest.
    const bool last = TotalPaid >= _cost;
    // With an interval of 0.25 s, steps of 0.02 s and 60 per second, a tick comes on the 13th step
    // and shows about 15 units.
    if (_sincePayFeedback < _payFeedbackInterval && !last) return;
    const glm::vec3 at = _beforeBuyContainer ? _beforeBuyContainer->position() : transform().position();
    ActionFeedback::Instance()->MoneyPaid(at, _paidSinceFeedback);
    _sincePayFeedback = 0;
    _paidSinceFeedback = 0;
}

void BuyableZone::BuyInPlay() {
    if (_cameraOnUnlock) BuyWithCamera();
    else BuyNow(false);
}

void BuyableZone::BuyWithCamera() {
    if (!_isInitialized || _isBuyed || _isFocusing || !_cameraOnUnlock) return;
    // Saved as bought before the presentation: a game that stops during it keeps the purchase.
    if (ProgressManager* progress = ProgressManager::InstanceIfExists()) progress->SetBuyable(ProgressId, true, _canBeBought, static_cast<float>(_cost));
    GameplayController* gameplay = GameplayController::Instance();
    if (!gameplay || !gameplay->AddOnBoarding(this)) {
        BuyNow(false);
        return;
    }
    // Set only once the onboarding slot is granted. The second callback clears it and gives the
    // slot back, so the two always end together.
    _isFocusing = true;
    // The callbacks run seconds later, so they check through this reference that the zone still
    // exists.
    Engine::Ref<BuyableZone> self(this);
    StartCoroutine(IFocusCamera([self] { if (self) self->BuyNow(false); },
                                [self] {
                                    if (!self) return;
                                    self->_isFocusing = false;
                                    if (GameplayController* g = GameplayController::Instance()) g->RemoveOnBoarding(self.Get(), 0);
                                }));
}

void BuyableZone::ActivateWithCamera() {
    if (!_isInitialized || !_cameraOnUnlock || _isFocusing) return;
    // The record offers the zone at once, while _canBeBought is not touched until the camera
    // callback, so a game that stops in between loads with the patch available.
    if (ProgressManager* progress = ProgressManager::InstanceIfExists()) progress->SetBuyable(ProgressId, _isBuyed, true, static_cast<float>(TotalPaid));
    GameplayController* gameplay = GameplayController::Instance();
    if (!gameplay || !gameplay->AddOnBoarding(this)) {
        ActivateBuyableZone(true, true);
        return;
    }
    _isFocusing = true;
    Engine::Ref<BuyableZone> self(this);
    StartCoroutine(IFocusCamera([self] { if (self) self->ActivateBuyableZone(true, true); },
                                [self] {
                                    if (!self) return;
                                    self->_isFocusing = false;
                                    if (GameplayController* g = GameplayController::Instance()) g->RemoveOnBoarding(self.Get(), 0);
                                }));
}

// With the default delays of 0, 2 and 2 s, the camera is sent off at once, the action runs at 2 s
// and the camera is released at 4 s. The callbacks are taken by value so that the coroutine keeps
// its own copies across the waits.
Engine::Task BuyableZone::IFocusCamera(std::function<void()> actionOnFocus, std::function<void()> actionOnUnFocus) {
    co_await Engine::WaitForSeconds{_cameraDelayBeforeMove};
    GameplayController* gameplay = GameplayController::Instance();
    if (gameplay) gameplay->FocusToCamera(_cameraOnUnlock.Get(), this);
    co_await Engine::WaitForSeconds{_cameraUnlockDelay};
    // Runs before the notification, so its listeners see the zone already bought or made
    // available.
    if (actionOnFocus) actionOnFocus();
    _onFocusCamera.Invoke();
    co_await Engine::WaitForSeconds{_cameraRestoreDelay};
    // Looked up again because the controller may have gone during the waits.
    gameplay = GameplayController::Instance();
    if (gameplay) gameplay->UnFocusCamera(_cameraOnUnlock.Get(), this, 0.75f);
    if (actionOnUnFocus) actionOnUnFocus();
}

void BuyableZone::OnRewardZoneActivated() {
    // One request at a time: a ring completed again while an ad is on its way asks for nothing.
    if (_isBuyed || _isFocusing || _isRewardRequestPending) return;
    // An area named "Dock" with id 2 gives "rw_area_unlock_Dock_2"; without an area the prefix is
    // used alone.
    std::string placement = "rw_area_unlock_";
    if (const Area* area = _area.Get()) placement += area->AreaName() + "_" + std::to_string(area->AreaIdInGroup());
    // Set before the request, so an answer that arrives at once can clear it instead of being
    // overwritten by it.
    _isRewardRequestPending = true;
    SetRewardLoadingStatus();
    Engine::Ref<BuyableZone> self(this);
    AdsService::RequestRewardedAd(placement, [self](SDKAdsResponseType result) {
        BuyableZone* zone = self.Get();
        if (!zone) return;
        // Cleared whatever the result, and before the refresh below, which would otherwise still
        // show the ad as loading.
        zone->_isRewardRequestPending = false;
        // The zone may have been bought some other way while the ad was playing; it is then not
        // bought a second time.
        if (result == SDKAdsResponseType::Success && !zone->IsBuyed()) zone->BuyInPlay();
        zone->SetRewardLoadingStatus();
    });
}

// Having no ads service counts as not ready, and so does a pending request. Of the two icons one
// is on and the other off, and the activator's two flags follow the ready one.
void BuyableZone::SetRewardLoadingStatus() {
    const IAdsService* ads = AdsService::Current();
    const bool available = ads && ads->IsRewardedAdReady() && !_isRewardRequestPending;
    SetShown(_rewardPlayIcon, available);
    SetShown(_rewardLoadingIcon, !available);
    if (ZoneActivator* activator = _rewardZoneActivator.Get()) {
        activator->CanBeActivated = available;
        activator->IsListeningActivate = available;
    }
}

void BuyableZone::OnPWEvent(SdkManagerRewardAdAvailabilityEvent) {
    if (_payType == BuyablePayType::Rewarded && !_isBuyed) SetRewardLoadingStatus();
}

// The cost is not checked on this route; Buy sets TotalPaid to it all the same.
void BuyableZone::OnActivateZoneActivated() {
    if (_isBuyed || !_canBeBought || _payType != BuyablePayType::None) return;
    BuyInPlay();
}

// Lists the set-up only. The bought state, the availability and TotalPaid are left out because
// Start works them out from the progress record and these settings.
void BuyableZone::Fields(Engine::FieldVisitor& v) {
    v("ProgressId", ProgressId);
    v("_isCosmetic", _isCosmetic);
    v("_payType", _payType);
    v("_rewardStarCount", _rewardStarCount);
    v("_canBought", _canBought);
    v("_cost", _cost);
    v("_delayToPay", _delayToPay);
    v("_paySpeedPerSecond", _paySpeedPerSecond);
    v("_startAsUnlocked", _startAsUnlocked);
    v("_isRemoteConfigEnabled", _isRemoteConfigEnabled);
    v("_area", _area);
    v("_unlockedZone", _unlockedZone);
    v("_costText", _costText);
    v("_costTextStar", _costTextStar);
    v("_buyableContainer", _buyableContainer);
    v("_buyableContainerStar", _buyableContainerStar);
    v("_rewardableContainer", _rewardableContainer);
    v("_activateContainer", _activateContainer);
    v("_beforeBuyContainer", _beforeBuyContainer);
    v("_rewardPlayIcon", _rewardPlayIcon);
    v("_rewardLoadingIcon", _rewardLoadingIcon);
    v("_rewardZoneActivator", _rewardZoneActivator);
    v("_paidFill", _paidFill);
    v("_cameraOnUnlock", _cameraOnUnlock);
    v("_cameraDelayBeforeMove", _cameraDelayBeforeMove);
    v("_cameraUnlockDelay", _cameraUnlockDelay);
    v("_cameraRestoreDelay", _cameraRestoreDelay);
    v("_payFeedbackInterval", _payFeedbackInterval);
    v("_onDelayToPayEnded", _onDelayToPayEnded);
    v("_onFocusCamera", _onFocusCamera);
    v("_onActivated", _onActivated);
    v("_onInitialized", _onInitialized);
    v("_onBuy", _onBuy);
    v("_onUnlocked", _onUnlocked);
    v("_onLocked", _onLocked);
}

void BuyableZone::Methods(Engine::MethodVisitor& m) {
    m("Buy", [this](bool instant) { Buy(instant); });
    m("BuyNow", [this](bool instant) { BuyNow(instant); });
    m("LockNow", [this] { LockNow(); });
    // This name stands for the overload with one argument, which does nothing for a zone already
    // activated or bought.
    m("ActivateBuyableZone", [this](bool playAnimation) { ActivateBuyableZone(playAnimation); });
    m("OnBuyableZoneTriggerEntered", [this](Engine::Collider& c) { OnBuyableZoneTriggerEntered(c); });
    m("OnBuyableZoneTriggerStayed", [this](Engine::Collider& c) { OnBuyableZoneTriggerStayed(c); });
    m("OnRewardZoneActivated", [this] { OnRewardZoneActivated(); });
    m("OnActivateZoneActivated", [this] { OnActivateZoneActivated(); });
    m("BuyWithCamera", [this] { BuyWithCamera(); });
    m("ActivateWithCamera", [this] { ActivateWithCamera(); });
}

}  // namespace PebblewickGames::Game::Core

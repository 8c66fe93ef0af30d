/*
 * Keeps a reward button in step with whether a rewarded ad is ready. Enabling the component and
 * each availability event both lead to ReDrawUI(), which sets the button and its two icons from
 * one answer so they cannot disagree. SetClickable() touches the button alone and leaves the icons
 * as they were.
 */
#include "game/core/ui/rewarded_button_ui.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/core/services/ads_service.h"

namespace PebblewickGames::Game::Core {

void RewardedButtonUI::OnEnable() {
    Utils::EventManager::AddListener<SdkManagerRewardAdAvailabilityEvent>(this);
    ReDrawUI();
}

void RewardedButtonUI::OnDisable() { Utils::EventManager::RemoveListener<SdkManagerRewardAdAvailabilityEvent>(this); }

void RewardedButtonUI::OnPWEvent(SdkManagerRewardAdAvailabilityEvent) { ReDrawUI(); }

// The service is asked rather than the event read: a button enabled after the last change still
// draws the truth.
void RewardedButtonUI::ReDrawUI() {
    const IAdsService* ads = AdsService::Current();
    // A missing ads service counts as no ad ready: the button is disabled and the loading icon
    // shows.
    const bool canShow = ads && ads->IsRewardedAdReady();
    SetClickable(canShow);
    if (_rewardButtonIcon) _rewardButtonIcon->SetActive(canShow);
    if (_rewardButtonLoadingIcon) _rewardButtonLoadingIcon->SetActive(!canShow);
}

void RewardedButtonUI::SetClickable(bool clickable) {
    if (Engine::Button* button = _rewardButton.Get()) button->interactable = clickable;
}

bool RewardedButtonUI::IsClickable() const {
    const Engine::Button* button = _rewardButton.Get();
    // False for an unassigned button as well as for a disabled one, so callers need no null check
    // of their own.
    return button && button->interactable;
}

void RewardedButtonUI::Fields(Engine::FieldVisitor& v) {
    v("_rewardButton", _rewardButton);
    v("_rewardButtonIcon", _rewardButtonIcon);
    v("_rewardButtonLoadingIcon", _rewardButtonLoadingIcon);
}

}  // namespace PebblewickGames::Game::Core

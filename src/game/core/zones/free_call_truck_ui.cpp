/*
 * Runs the panel through which the player asks a tank zone for a free truck. The zone is handed
 * over when the panel is shown, used by the button and forgotten on closing. Ad availability is
 * read on enabling and then kept current by events, and each change goes through
 * RefreshRewardButton.
 */
#include "game/core/zones/free_call_truck_ui.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/ui/button.h"
#include "game/core/services/ads_service.h"
#include "game/core/zones/gas_tank_zone.h"

namespace PebblewickGames::Game::Core {

void FreeCallTruckUI::OnEnable() {
    BaseStationUI::OnEnable();
    Utils::EventManager::AddListener<SdkManagerRewardAdAvailabilityEvent>(this);
    // An event sent before this listener was added would have been missed, so the current state is
    // asked for once. No ads service counts as no ad.
    const IAdsService* ads = AdsService::Current();
    _canShowRewarded = ads && ads->IsRewardedAdReady();
    RefreshRewardButton();
}

void FreeCallTruckUI::OnDisable() {
    Utils::EventManager::RemoveListener<SdkManagerRewardAdAvailabilityEvent>(this);
    BaseStationUI::OnDisable();
}

void FreeCallTruckUI::ShowUI(bool status, GasTankZone* gasTankZone) {
    // Set before showing, so code that runs while the panel opens can already read the zone.
    _gasTankZone = gasTankZone;
    ShowUI(status);
}

void FreeCallTruckUI::OnShown() {
    BaseStationUI::OnShown();
    RefreshRewardButton();
}

void FreeCallTruckUI::OnClosed() {
    BaseStationUI::OnClosed();
    _gasTankZone.Reset();
}

void FreeCallTruckUI::OnPWEvent(SdkManagerRewardAdAvailabilityEvent e) {
    _canShowRewarded = e.CanShow;
    RefreshRewardButton();
}

void FreeCallTruckUI::RefreshRewardButton() {
    if (_rewardButton) _rewardButton->interactable = _canShowRewarded;
    if (_rewardButtonIcon) _rewardButtonIcon->SetActive(_canShowRewarded);
    if (_rewardButtonLoadingIcon) _rewardButtonLoadingIcon->SetActive(!_canShowRewarded);
}

void FreeCallTruckUI::OnRewardButtonClicked() {
    // Tested again here because the method can also be reached by name, without the button's own
    // lock.
    if (!IsShowing() || !_canShowRewarded) return;
    GasTankZone* zone = _gasTankZone.Get();
    // Closing forgets the zone: keep it for the request.
    Engine::Ref<GasTankZone> keep(zone);
    ShowUI(false);
    // Resolved anew, as the zone may have gone while the panel closed.
    if (GasTankZone* z = keep.Get()) z->OnGasTruckCalledFree();
}

void FreeCallTruckUI::Fields(Engine::FieldVisitor& v) {
    BaseStationUI::Fields(v);
    v("_rewardButton", _rewardButton);
    v("_rewardButtonIcon", _rewardButtonIcon);
    v("_rewardButtonLoadingIcon", _rewardButtonLoadingIcon);
    v("_gasTankZone", _gasTankZone);
}

void FreeCallTruckUI::Methods(Engine::MethodVisitor& m) {
    BaseStationUI::Methods(m);
    m("OnRewardButtonClicked", [this] { OnRewardButtonClicked(); });
}

}  // namespace PebblewickGames::Game::Core

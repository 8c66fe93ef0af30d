/*
 * Shows the station's gas price and the countdown to its next automatic change, and opens the
 * price panel when the player activates the zone. The price arrives by event, while the countdown
 * is polled in LateUpdate. Opening the panel first claims the gameplay controller's onboarding
 * slot, which OnGasPriceUIClosed gives back, so the two have to stay paired.
 */
#include "game/core/zones/gas_price_zone.h"

#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/core/object.h"
#include "engine/graphics/text_mesh.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/station/area.h"
#include "game/core/station/station_manager.h"
#include "game/core/ui/gui_manager.h"
#include "game/core/ui/hud_texts.h"
#include "game/core/zones/buyable_zone.h"

namespace PebblewickGames::Game::Core {

void GasPriceZone::OnEnable() { Utils::EventManager::AddListener<StationGasPriceEvent>(this); }

void GasPriceZone::OnDisable() { Utils::EventManager::RemoveListener<StationGasPriceEvent>(this); }

void GasPriceZone::OnPWEvent(StationGasPriceEvent e) {
    if (Engine::TextMesh* text = _gasPriceText.Get()) {
        const std::string& shown = _priceShown.For(e.NewPrice, PriceText);
        // Setting the text only when it differs spares the mesh needless work.
        if (text->text() != shown) text->SetText(shown);
    }
}

void GasPriceZone::LateUpdate() {
    Engine::TextMesh* timer = _gasPriceAutoTimerText.Get();
    if (!timer) return;
    // Looked up until found, since the station may not exist yet on the first frames.
    if (!_station) _station = StationManager::Existing();
    StationManager* station = _station.Get();
    const bool running = station && station->IsGasPriceAutoAdjustEnabled();
    if (running) {
        // Whole seconds are shown: the text is made again once a second.
        const float left = station->GasPriceAutoAdjustTimeLeft();
        // Rounded down, so 75.8 seconds counts as 75; an infinite or NaN time counts as 0.
        const float seconds = std::isfinite(left) ? std::floor(left) : 0.0f;
        const std::string& shown = _timerShown.For(seconds, MinutesSecondsText);
        if (timer->text() != shown) timer->SetText(shown);
    }
    // Switched after the text is set, so the timer never appears with an old value. With no
    // station it is hidden.
    if (timer->gameObject().activeSelf() != running) timer->gameObject().SetActive(running);
}

void GasPriceZone::OnUnlocked() {
    if (StationManager* station = StationManager::Existing()) station->OnGasPriceZoneUnlocked();
}

void GasPriceZone::OnActivateStarted() {
    GameplayController* gameplay = GameplayController::Existing();
    if (!gameplay || !gameplay->AddOnBoarding(this)) return;  // another sequence runs: the panel waits
    if (GUIManager* gui = GUIManager::Existing()) gui->ShowGasPriceUI(true, this);
}

// Only hides the panel; the onboarding slot is released in OnGasPriceUIClosed.
void GasPriceZone::OnActivateStopped() {
    if (GUIManager* gui = GUIManager::Existing()) gui->ShowGasPriceUI(false, this);
}

void GasPriceZone::OnGasPriceUIClosed() {
    if (GameplayController* gameplay = GameplayController::Existing())
        gameplay->RemoveOnBoarding(this, kOnBoardingReleaseDelay);
}

// Finds the buyable zone that sells this one by searching the scene once. The flag is set before
// the search, so a miss is remembered too and later calls return null without searching again.
BuyableZone* GasPriceZone::Buyable() {
    if (!_buyableZoneLooked) {
        _buyableZoneLooked = true;
        for (BuyableZone* zone : Engine::FindObjectsOfType<BuyableZone>())
            if (zone->Zone() == this) {
                _buyableZone = zone;
                break;
            }
    }
    return _buyableZone.Get();
}

// Gives an empty name when there is no buyable zone or it has no area.
std::string GasPriceZone::AreaNameWithId() {
    BuyableZone* buyable = Buyable();
    Area* area = buyable ? buyable->CurrentArea() : nullptr;
    return area ? area->GetAreaNameWithId() : std::string();
}

void GasPriceZone::Fields(Engine::FieldVisitor& v) {
    UnlockedZone::Fields(v);
    v("_gasPriceText", _gasPriceText);
    v("_gasPriceAutoTimerText", _gasPriceAutoTimerText);
}

void GasPriceZone::Methods(Engine::MethodVisitor& m) {
    UnlockedZone::Methods(m);
    m("OnGasPriceUIClosed", [this] { OnGasPriceUIClosed(); });
}

}  // namespace PebblewickGames::Game::Core

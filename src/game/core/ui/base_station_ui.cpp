/*
 * Shows and hides a station panel. ShowUI sets the flag, switches the container, triggers the
 * StationUIEvent and then calls the OnShown or OnClosed hook, in that order. Tutorial events reach
 * the panel only while it is enabled, as listening starts in OnEnable and stops in OnDisable.
 */
#include "game/core/ui/base_station_ui.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"

namespace PebblewickGames::Game::Core {

using Utils::EventRegister;

void BaseStationUI::Awake() {
    // Hides the container directly, because ShowUI(false) would also announce a Closed for a panel
    // that was never open.
    if (_container) _container->gameObject().SetActive(false);
}

void BaseStationUI::OnEnable() { EventRegister::EventStartListening<TutorialShownEvent>(this); }

void BaseStationUI::OnDisable() { EventRegister::EventStopListening<TutorialShownEvent>(this); }

// A panel that goes away while open (its scene is replaced) lets the player walk again.
void BaseStationUI::OnDestroy() {
    if (_isShowing) {
        // Cleared before the event, so a listener that asks IsShowing already gets false.
        _isShowing = false;
        Utils::EventManager::TriggerEvent(StationUIEvent{StationUIEventType::Closed, this});
    }
}

void BaseStationUI::ShowUI(bool status) {
    // The old state is not compared, so a repeated call with the same status triggers the event
    // and the hook again.
    _isShowing = status;
    if (_container) _container->gameObject().SetActive(status);
    Utils::EventManager::TriggerEvent(
        StationUIEvent{status ? StationUIEventType::Shown : StationUIEventType::Closed, this});
    if (status) OnShown();
    else OnClosed();
}

void BaseStationUI::OnPWEvent(TutorialShownEvent e) {
    // Without the _isShowing test every closed panel would also announce Closed when a tutorial
    // appears.
    if (e.IsShown && _isShowing) ShowUI(false);
}

void BaseStationUI::OnShown() {
    _lastOpenedTime = Engine::Time::unscaledTime();
    Engine::Log::Info("popup shown: {}", _viewName);
}

void BaseStationUI::OnClosed() {
    if (_lastOpenedTime > 0) Engine::Log::Info("popup closed: {} after {:.1f} s", _viewName, SecondsOpen());
    _lastOpenedTime = 0;
}

float BaseStationUI::SecondsOpen() const {
    if (!_isShowing) return 0;
    return Engine::Time::unscaledTime() - _lastOpenedTime;
}

void BaseStationUI::Fields(Engine::FieldVisitor& v) {
    v("_viewName", _viewName);
    v("_container", _container);
}

void BaseStationUI::Methods(Engine::MethodVisitor& m) {
    m("ShowUI", [this](bool status) { ShowUI(status); });
    m("OnCloseButtonClicked", [this] { OnCloseButtonClicked(); });
}

}  // namespace PebblewickGames::Game::Core

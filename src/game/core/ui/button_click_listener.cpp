/*
 * Clicks the button on this object straight from a first-tap event. While enabled it listens for
 * the tap, checks that the button and its image accept input and that the tap began inside the
 * object's screen rectangle, then invokes onClick.
 */
#include "game/core/ui/button_click_listener.h"

#include "engine/core/field_visitor.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

namespace PebblewickGames::Game::Core {

using Library::Control::TouchFirstTapEvent;
using Library::Control::TouchUIController;

void ButtonClickListener::OnEnable() { Utils::EventRegister::EventStartListening<TouchFirstTapEvent>(this); }

void ButtonClickListener::OnDisable() { Utils::EventRegister::EventStopListening<TouchFirstTapEvent>(this); }

void ButtonClickListener::OnPWEvent(TouchFirstTapEvent e) {
    if (!_isListeningClicks) return;
    // Looked up on the first tap and kept; a missing component is searched for again on the next
    // one.
    if (!_button) _button = GetComponent<Engine::Button>();
    if (!_buttonImage) _buttonImage = GetComponent<Engine::Image>();
    if (!_button || !_button->IsInteractable() || !_buttonImage || !_buttonImage->raycastTarget) return;
    Engine::UiRect rect;
    if (!Engine::UiSystem::Current().ScreenRectOf(gameObject(), rect) || !rect.Contains(e.SwipeOrigin)) return;
    // The touch is reset before the handlers run, so they start with that already done.
    if (TouchUIController* touch = TouchUIController::Instance()) touch->ResetTouch();
    _button->onClick.Invoke();
}

void ButtonClickListener::Fields(Engine::FieldVisitor& v) { v("_isListeningClicks", _isListeningClicks); }

}  // namespace PebblewickGames::Game::Core

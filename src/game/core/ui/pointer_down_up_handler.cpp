/*
 * Turns pointer presses into callbacks, with a coroutine between press and release that reports
 * the hold once per frame. A press starts the coroutine and a release stops it, while _isPressed
 * tracks the same span for callers that poll.
 */
#include "game/core/ui/pointer_down_up_handler.h"

#include "engine/core/field_visitor.h"
#include "engine/ui/button.h"

namespace PebblewickGames::Game::Core {

void PointerDownUpHandler::Awake() { _button = GetComponent<Engine::Button>(); }

void PointerDownUpHandler::OnPointerDown(Engine::PointerEventData&) {
    if (_button && !_button->IsInteractable()) return;
    // Ends a loop left over from an earlier press; otherwise a second press without a release
    // would report the hold twice per frame.
    StopAllCoroutines();
    _isPressed = true;
    StartCoroutine(WhilePressed());
    onPointerDown.Invoke();
}

// A press that began on a button that was not interactable still ends here.
void PointerDownUpHandler::OnPointerUp(Engine::PointerEventData&) {
    StopAllCoroutines();
    _isPressed = false;
    onPointerUp.Invoke();
}

void PointerDownUpHandler::OnDisable() { _isPressed = false; }

Engine::Task PointerDownUpHandler::WhilePressed() {
    if (pressedDetectionDelay > 0) co_await Engine::WaitForSeconds{pressedDetectionDelay};
    // The loop has no exit of its own and runs until StopAllCoroutines() ends it.
    for (;;) {
        whilePointerPressed.Invoke();
        co_await Engine::NextFrame{};
    }
}

void PointerDownUpHandler::Fields(Engine::FieldVisitor& v) {
    v("onPointerDown", onPointerDown);
    v("onPointerUp", onPointerUp);
    v("whilePointerPressed", whilePointerPressed);
    v("pressedDetectionDelay", pressedDetectionDelay);
}

}  // namespace PebblewickGames::Game::Core

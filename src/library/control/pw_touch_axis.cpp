/*
 * Runs a held control through Off, ButtonDown, ButtonPressed and ButtonUp. Pointer events enter
 * ButtonDown or ButtonUp, and LateUpdate moves each of those on. Update sends the value while the
 * state is ButtonPressed, so the first-press callback comes before the first value.
 */
#include "library/control/pw_touch_axis.h"

#include "engine/core/field_visitor.h"
#include "engine/ui/canvas_group.h"

namespace PebblewickGames::Library::Control {

void PWTouchAxis::Fields(Engine::FieldVisitor& v) {
    v("AxisPressedFirstTime", AxisPressedFirstTime);
    v("AxisReleased", AxisReleased);
    v("AxisPressed", AxisPressed);
    v("PressedOpacity", PressedOpacity);
    v("AxisValue", AxisValue);
    v("MouseMode", MouseMode);
}

void PWTouchAxis::Awake() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    // This alpha is what resets and releases restore. Without a canvas group the opacity calls do
    // nothing.
    if (Engine::CanvasGroup* g = _canvasGroup.Get()) _initialOpacity = g->alpha;
    ResetButton();
}

void PWTouchAxis::OnEnable() { ResetButton(); }

void PWTouchAxis::ResetButton() {
    CurrentState = ButtonStates::Off;
    SetOpacity(_initialOpacity);
}

void PWTouchAxis::SetOpacity(float o) {
    if (Engine::CanvasGroup* g = _canvasGroup.Get()) g->alpha = o;
}

void PWTouchAxis::Press() {
    // With MouseMode off, one touch can raise both an enter and a down; the second finds the state
    // no longer Off and is ignored.
    if (CurrentState != ButtonStates::Off) return;
    CurrentState = ButtonStates::ButtonDown;
    SetOpacity(PressedOpacity);
    AxisPressedFirstTime.Invoke();
}

void PWTouchAxis::Lift() {
    if (CurrentState != ButtonStates::ButtonDown && CurrentState != ButtonStates::ButtonPressed) return;
    CurrentState = ButtonStates::ButtonUp;
    SetOpacity(_initialOpacity);
    AxisReleased.Invoke();
    // Update stops sending once the state leaves ButtonPressed, so without this 0 a listener that
    // keeps the last value would stay at AxisValue.
    AxisPressed.Invoke(0.0f);
}

void PWTouchAxis::OnPointerDown(Engine::PointerEventData&) { Press(); }
void PWTouchAxis::OnPointerUp(Engine::PointerEventData&) { Lift(); }
void PWTouchAxis::OnPointerEnter(Engine::PointerEventData&) {
    if (!MouseMode) Press();
}
void PWTouchAxis::OnPointerExit(Engine::PointerEventData&) {
    if (!MouseMode) Lift();
}

void PWTouchAxis::Update() {
    const bool bound = AxisPressed.GetPersistentEventCount() > 0 || AxisPressed.ListenerCount() > 0;
    if (bound && CurrentState == ButtonStates::ButtonPressed) AxisPressed.Invoke(AxisValue);
}

void PWTouchAxis::LateUpdate() {
    // Until this runs, a new press in ButtonUp is dropped, because Press starts from Off alone.
    if (CurrentState == ButtonStates::ButtonUp) CurrentState = ButtonStates::Off;
    else if (CurrentState == ButtonStates::ButtonDown) CurrentState = ButtonStates::ButtonPressed;
}

}  // namespace PebblewickGames::Library::Control

/*
 * Runs an on-screen button's press states and paints its image, opacity and animator from them.
 * Pointer events go through Press and Lift, which change the state and fire or schedule the edge
 * callbacks. Update applies the look of the current state and fires the held callback, then
 * LateUpdate advances the two transitional states. Initialization caches the components and the
 * starting look that the later restores depend on.
 */
#include "library/control/pw_touch_button.h"

#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

namespace PebblewickGames::Library::Control {

void PWTouchButton::Fields(Engine::FieldVisitor& v) {
    v("ButtonPressedFirstTime", ButtonPressedFirstTime);
    v("ButtonReleased", ButtonReleased);
    v("ButtonPressed", ButtonPressed);
    v("DisabledSprite", DisabledSprite);
    v("PressedSprite", PressedSprite);
    v("HighlightedSprite", HighlightedSprite);
    v("DisabledChangeColor", DisabledChangeColor);
    v("PressedChangeColor", PressedChangeColor);
    v("HighlightedChangeColor", HighlightedChangeColor);
    v("DisabledColor", DisabledColor);
    v("PressedColor", PressedColor);
    v("HighlightedColor", HighlightedColor);
    v("PressedOpacity", PressedOpacity);
    v("IdleOpacity", IdleOpacity);
    v("DisabledOpacity", DisabledOpacity);
    v("PressedFirstTimeDelay", PressedFirstTimeDelay);
    v("ReleasedDelay", ReleasedDelay);
    v("BufferDuration", BufferDuration);
    v("Animator", Animator);
    v("IdleAnimationParameterName", IdleAnimationParameterName);
    v("DisabledAnimationParameterName", DisabledAnimationParameterName);
    v("PressedAnimationParameterName", PressedAnimationParameterName);
    v("MouseMode", MouseMode);
}

// Press and Lift pass the first two names to Invoke as strings, so renaming an entry means
// changing the matching string there too.
void PWTouchButton::Methods(Engine::MethodVisitor& m) {
    m("InvokePressedFirstTime", [this] { InvokePressedFirstTime(); });
    m("InvokeReleased", [this] { InvokeReleased(); });
    m("DisableButton", [this] { DisableButton(); });
    m("EnableButton", [this] { EnableButton(); });
    m("ResetButton", [this] { ResetButton(); });
    m("SetOpacity", [this](float o) { SetOpacity(o); });
}

void PWTouchButton::Awake() { Initialization(); }

void PWTouchButton::Initialization() {
    // Overrides the member's default of false, so a value set before Awake is lost.
    ReturnToInitialSpriteAutomatically = true;
    _selectable = GetComponent<Engine::Button>();
    _image = GetComponent<Engine::Image>();
    _animator = Animator ? Animator : Engine::Ref<Engine::Animator>(GetComponent<Engine::Animator>());
    // The look is captured here, before Update changes it, because the Off state paints these
    // values back.
    if (Engine::Image* img = _image.Get()) {
        _initialColor = img->color;
        _initialSprite = img->sprite;
    }
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    // IdleOpacity replaces the alpha the group came with. _initialOpacity has to be set before
    // ResetButton below, which applies it.
    if (Engine::CanvasGroup* g = _canvasGroup.Get()) {
        g->alpha = IdleOpacity;
        _initialOpacity = IdleOpacity;
    }
    ResetButton();
}

void PWTouchButton::OnEnable() { ResetButton(); }

// This leaves Disabled as well, so enabling the component makes a disabled button pressable again.
// The time of the last press is kept, so the buffer still counts across a reset.
void PWTouchButton::ResetButton() {
    SetOpacity(_initialOpacity);
    CurrentState = ButtonStates::Off;
}

void PWTouchButton::SetOpacity(float o) {
    if (Engine::CanvasGroup* g = _canvasGroup.Get()) g->alpha = o;
}

// Press and Lift both return early in Disabled, so disabling a held button ends the hold without
// ButtonReleased.
void PWTouchButton::DisableButton() { CurrentState = ButtonStates::Disabled; }

void PWTouchButton::EnableButton() {
    // Without this check, enabling a button that is being held would put it in Off, and lifting
    // the finger would then fire nothing.
    if (CurrentState == ButtonStates::Disabled) CurrentState = ButtonStates::Off;
}

void PWTouchButton::InvokePressedFirstTime() { ButtonPressedFirstTime.Invoke(); }
void PWTouchButton::InvokeReleased() { ButtonReleased.Invoke(); }
void PWTouchButton::OnPointerPressed() {
    CurrentState = ButtonStates::ButtonPressed;
    ButtonPressed.Invoke();
}

void PWTouchButton::Press() {
    // With BufferDuration 0.5 and an accepted press at 10.0, a press at 10.3 is dropped and one at
    // 10.5 passes. The time is stamped further down for accepted presses alone, so dropped tries
    // do not extend the wait.
    if (Engine::Time::timeAsDouble() - _lastClickTimestamp < BufferDuration) return;
    if (CurrentState != ButtonStates::Off) return;
    CurrentState = ButtonStates::ButtonDown;
    _lastClickTimestamp = Engine::Time::timeAsDouble();
    // At time scale 0 the delay is skipped and the callback fires at once, so the button still
    // answers while the game is paused.
    if (Engine::Time::timeScale() != 0 && PressedFirstTimeDelay > 0) Invoke("InvokePressedFirstTime", PressedFirstTimeDelay);
    else ButtonPressedFirstTime.Invoke();
}

void PWTouchButton::Lift() {
    if (CurrentState != ButtonStates::ButtonDown && CurrentState != ButtonStates::ButtonPressed) return;
    CurrentState = ButtonStates::ButtonUp;
    // The two delays run independently. With PressedFirstTimeDelay 0.5, ReleasedDelay 0 and a hold
    // of 0.2 seconds, the release callback comes at 0.2 and the first-press callback is due at
    // 0.5.
    if (Engine::Time::timeScale() != 0 && ReleasedDelay > 0) Invoke("InvokeReleased", ReleasedDelay);
    else ButtonReleased.Invoke();
}

void PWTouchButton::OnPointerDown(Engine::PointerEventData&) { Press(); }
void PWTouchButton::OnPointerUp(Engine::PointerEventData&) { Lift(); }
void PWTouchButton::OnPointerEnter(Engine::PointerEventData&) {
    if (!MouseMode) Press();
}
void PWTouchButton::OnPointerExit(Engine::PointerEventData&) {
    if (!MouseMode) Lift();
}

// Fires both callbacks directly, past the state, the buffer and the delays, so a submit has no
// held phase.
void PWTouchButton::OnSubmit() {
    ButtonPressedFirstTime.Invoke();
    ButtonReleased.Invoke();
}

void PWTouchButton::Update() {
    Engine::Image* img = _image.Get();
    switch (CurrentState) {
        case ButtonStates::Off:
            SetOpacity(IdleOpacity);
            if (img && ReturnToInitialSpriteAutomatically) {
                img->color = _initialColor;
                img->sprite = _initialSprite;
            }
            if (Engine::Button* b = _selectable.Get()) {
                // Undoes the false that the Disabled case sets.
                b->interactable = true;
                // The highlight goes on after the initial look has been restored, so it wins while
                // the button is selected and is gone once the selection moves away.
                if (img && Engine::UiSystem::Current().currentSelectedGameObject() == &gameObject()) {
                    if (HighlightedChangeColor) img->color = HighlightedColor;
                    if (!HighlightedSprite.empty()) img->sprite = HighlightedSprite;
                }
            }
            break;
        case ButtonStates::ButtonPressed:
            SetOpacity(PressedOpacity);
            // Listeners run before the pressed look is painted. If one disables the button, this
            // frame still paints the pressed sprite and color, and the next Update paints the
            // disabled look.
            OnPointerPressed();
            if (img) {
                if (!PressedSprite.empty()) img->sprite = PressedSprite;
                if (PressedChangeColor) img->color = PressedColor;
            }
            break;
        case ButtonStates::Disabled:
            SetOpacity(DisabledOpacity);
            if (img) {
                if (!DisabledSprite.empty()) img->sprite = DisabledSprite;
                if (DisabledChangeColor) img->color = DisabledColor;
            }
            if (Engine::Button* b = _selectable.Get()) b->interactable = false;
            break;
        // Nothing is painted in the transitional states, so the previous look stays until
        // LateUpdate has moved the state on.
        case ButtonStates::ButtonDown:
        case ButtonStates::ButtonUp:
            break;
    }
    UpdateAnimatorStates();
}

// Each parameter is true for exactly one state, so during ButtonDown and ButtonUp all three are
// false. An empty name skips its parameter.
void PWTouchButton::UpdateAnimatorStates() {
    Engine::Animator* a = _animator.Get();
    if (!a) return;
    if (!DisabledAnimationParameterName.empty()) a->SetBool(DisabledAnimationParameterName, CurrentState == ButtonStates::Disabled);
    if (!PressedAnimationParameterName.empty()) a->SetBool(PressedAnimationParameterName, CurrentState == ButtonStates::ButtonPressed);
    if (!IdleAnimationParameterName.empty()) a->SetBool(IdleAnimationParameterName, CurrentState == ButtonStates::Off);
}

void PWTouchButton::LateUpdate() {
    // A tap whose down and up both arrive before one LateUpdate goes from ButtonDown to ButtonUp
    // to Off: both edge callbacks are fired or scheduled, but ButtonPressed is not.
    if (CurrentState == ButtonStates::ButtonUp) CurrentState = ButtonStates::Off;
    else if (CurrentState == ButtonStates::ButtonDown) CurrentState = ButtonStates::ButtonPressed;
}

}  // namespace PebblewickGames::Library::Control

/*
 * Turns pointer events into click callbacks and a state tint. Enter, exit, down and up keep two
 * flags current, and each change ends in RefreshTint, which picks one colour from those flags, the
 * button's own switch and the canvas groups above. A click arrives as a separate event and does
 * not consult the flags.
 */
#include "engine/ui/button.h"

#include "engine/audio/audio.h"
#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace Engine {

void Button::Fields(FieldVisitor& v) {
    v("onClick", onClick);
    v("interactable", interactable);
    v("targetGraphic", targetGraphic);
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("clickSound", clickSound);
}

void Button::Methods(MethodVisitor& m) {
    m("SetInteractable", [this](bool b) { interactable = b; });
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    RefreshTint();
}

// A disabled behaviour is skipped by event dispatch, so the matching up or exit would never arrive
// to clear these flags.
void Button::OnDisable() {
    _pointerDown = false;
    _pointerInside = false;
    RefreshTint();
}

bool Button::IsInteractable() const { return interactable && EffectiveGroupState(gameObject()).interactable; }

void Button::RefreshTint() { RefreshTint(EffectiveGroupState(gameObject()).interactable); }

void Button::RefreshTint(bool groupsInteractable) {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // The first match wins. A press needs both flags, so holding it with the pointer outside shows
    // the normal colour.
    if (!interactable || !groupsInteractable) g->SetTint(disabledColor);
    else if (isPressed()) g->SetTint(pressedColor);
    else if (_pointerInside) g->SetTint(highlightedColor);
    else g->SetTint(normalColor);
}

void Button::OnPointerDown(PointerEventData&) {
    _pointerDown = true;
    RefreshTint();
}

void Button::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    RefreshTint();
}

void Button::OnPointerClick(PointerEventData&) {
    // Tested at the click itself: switching interactable off between press and release stops both
    // sound and callbacks.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (!clickSound.empty()) Audio::Current().PlayEffect(clickSound);
    onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    RefreshTint();
}

void Button::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    RefreshTint();
}

}  // namespace Engine

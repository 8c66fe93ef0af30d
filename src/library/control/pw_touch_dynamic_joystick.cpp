/*
 * Recentres a joystick on the pressed point and can build its own knob image at start. The press
 * handler converts the point to canvas space and hands it to the base joystick as the new neutral
 * position.
 */
#include "library/control/pw_touch_dynamic_joystick.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace PebblewickGames::Library::Control {

void PWTouchDynamicJoystick::Fields(Engine::FieldVisitor& v) {
    PWTouchJoystick::Fields(v);
    v("JoystickKnobImage", JoystickKnobImage);
    v("RestorePosition", RestorePosition);
}

void PWTouchDynamicJoystick::Start() {
    Initialize();
    // Stored as a local position, so the restore still fits if the parent has moved. It is read
    // before the early return because restoring works without a knob too.
    _initialPosition = transform().localPosition();
    if (JoystickKnobImage.empty()) return;
    auto* knob = Engine::GameObject::Create("DynamicJoystickKnob", &transform());
    auto* rect = knob->AddComponent<Engine::RectTransform>();
    if (auto* own = GetComponent<Engine::RectTransform>()) rect->SetSizeDelta(own->rect().size);
    knob->transform().SetPosition(transform().position());
    knob->transform().SetLocalScale(transform().localScale());
    auto* image = knob->AddComponent<Engine::Image>();
    image->sprite = JoystickKnobImage;
    image->raycastTarget = false;  // presses belong to the joystick itself
    _knobCanvasGroup = knob->AddComponent<Engine::CanvasGroup>();
}

void PWTouchDynamicJoystick::OnPointerDown(Engine::PointerEventData& e) {
    if (!_initialized) return;
    _newPosition = ToCanvasPoint(e.position);
    // Keeps the element's own depth, so a press shifts the centre in x and y alone.
    _newPosition.z = transform().position().z;
    SetNeutralPosition(_newPosition);
}

void PWTouchDynamicJoystick::OnEndDrag(Engine::PointerEventData& e) {
    // The base class finishes the drag first, so the restore has the last word on the position.
    PWTouchJoystick::OnEndDrag(e);
    if (RestorePosition) transform().SetLocalPosition(_initialPosition);
}

}  // namespace PebblewickGames::Library::Control

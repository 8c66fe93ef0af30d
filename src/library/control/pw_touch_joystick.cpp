/*
 * Turns drags of a UI knob into a value per axis. Initialize captures the neutral position, depth
 * and opacity that the later steps rely on, so OnDrag and OnEndDrag do nothing until it has
 * succeeded. A drag converts the pointer into canvas space and goes through ApplyTarget, which
 * places the knob and stores the value; the end of the drag resets both. Update separately passes
 * the stored value to listeners each frame, so they hear zero at rest too.
 */
#include "library/control/pw_touch_joystick.h"

#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/graphics/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace PebblewickGames::Library::Control {

void PWTouchJoystick::Fields(Engine::FieldVisitor& v) {
    v("TargetCamera", TargetCamera);
    v("PressedOpacity", PressedOpacity);
    v("HorizontalAxisEnabled", HorizontalAxisEnabled);
    v("VerticalAxisEnabled", VerticalAxisEnabled);
    v("MaxRange", MaxRange);
    v("JoystickValueEvent", JoystickValueEvent);
}

void PWTouchJoystick::Start() { Initialize(); }

void PWTouchJoystick::OnEnable() {
    Initialize();
    SetKnobOpacity(_initialOpacity);
}

void PWTouchJoystick::Initialize() {
    Engine::Canvas::ForceUpdateCanvases();  // positions are read below
    const Engine::Transform* parent = transform().parent();
    Engine::Canvas* canvas = parent ? Engine::Canvas::Of(parent->gameObject()) : Engine::Canvas::Of(gameObject());
    _canvas = canvas;
    _canvasRectTransform = canvas ? canvas->GetComponent<Engine::RectTransform>() : nullptr;
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    if (!TargetCamera) TargetCamera = Engine::Camera::main();
    SetNeutralPosition();
    if (!TargetCamera) {
        Engine::Log::Error("PWTouchJoystick : you have to set a target camera");
        // OnEnable runs Initialize again, so a camera found at a later enable makes the joystick
        // respond after all.
        _initialized = false;
        return;
    }
    ParentCanvasRenderMode = canvas ? canvas->renderMode : Engine::RenderMode::ScreenSpaceOverlay;
    _initialZPosition = transform().position().z;
    _initialOpacity = _canvasGroup ? _canvasGroup->alpha : 1.0f;
    _joystickValue = glm::vec2(0.0f);
    const glm::vec3 local = transform().localPosition();
    transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, local.z));
    _initialized = true;
}

void PWTouchJoystick::SetNeutralPosition() {
    const glm::vec3 p = transform().position();
    _neutralPosition = glm::vec2(p.x, p.y);
}

void PWTouchJoystick::SetNeutralPosition(glm::vec3 newPosition) { _neutralPosition = glm::vec2(newPosition); }

float PWTouchJoystick::Range() const { return (std::isfinite(MaxRange) && MaxRange > 0) ? MaxRange : 0.0f; }

float PWTouchJoystick::EvaluateInputValue(float v) const {
    const float range = Range();
    // Guards the division, as Range() gives exactly 0 for an unusable MaxRange. With a range of
    // 1.5, -0.75 gives -0.5 and -3 is capped at -1.
    if (range == 0 || !std::isfinite(v)) return 0.0f;
    const float magnitude = std::min(std::abs(v) / range, 1.0f);
    return v >= 0 ? magnitude : -magnitude;
}

glm::vec3 PWTouchJoystick::ToCanvasPoint(glm::vec2 screen) const {
    if (Engine::Canvas* c = _canvas.Get()) return c->ScreenToCanvasPoint(screen);
    return glm::vec3(screen, 0.0f);
}

bool PWTouchJoystick::ValueEventWanted() const {
    return (HorizontalAxisEnabled || VerticalAxisEnabled) &&
           (JoystickValueEvent.GetPersistentEventCount() > 0 || JoystickValueEvent.ListenerCount() > 0);
}

void PWTouchJoystick::SetKnobOpacity(float alpha) {
    if (Engine::CanvasGroup* g = _canvasGroup.Get()) g->alpha = alpha;
}

void PWTouchJoystick::Update() {
    if (ValueEventWanted()) JoystickValueEvent.Invoke(_joystickValue);
}

void PWTouchJoystick::ApplyTarget(glm::vec2 target) {
    const float range = Range();
    _newTargetPosition = target - _neutralPosition;
    const float sq = _newTargetPosition.x * _newTargetPosition.x + _newTargetPosition.y * _newTargetPosition.y;
    // Limits the offset to a circle while keeping its direction: with a range of 1.5, (3, 4) has
    // length 5 and shrinks to (0.9, 1.2), which reads as 0.6 and 0.8. A zero offset never gets
    // here, so the square root is not zero.
    if (sq > range * range) _newTargetPosition *= range / std::sqrt(sq);
    // Axes are masked after the limit, so a disabled axis still uses up range: the (3, 4) drag
    // with the horizontal axis off reads 0.8 vertically, not 1.
    if (!HorizontalAxisEnabled) _newTargetPosition.x = 0;
    if (!VerticalAxisEnabled) _newTargetPosition.y = 0;
    _joystickValue = glm::vec2(EvaluateInputValue(_newTargetPosition.x), EvaluateInputValue(_newTargetPosition.y));
    // The depth is the one saved by Initialize; the pointer's own z was dropped in OnDrag.
    _newJoystickPosition = glm::vec3(_neutralPosition + _newTargetPosition, _initialZPosition);
    transform().SetPosition(_newJoystickPosition);
}

void PWTouchJoystick::OnDrag(Engine::PointerEventData& e) {
    if (!_initialized) return;
    SetKnobOpacity(PressedOpacity);
    ApplyTarget(glm::vec2(ToCanvasPoint(e.position)));
}

void PWTouchJoystick::ResetKnob() {
    transform().SetPosition(glm::vec3(_neutralPosition, _initialZPosition));
    _joystickValue = glm::vec2(0.0f);
    SetKnobOpacity(_initialOpacity);
}

void PWTouchJoystick::OnEndDrag(Engine::PointerEventData&) {
    if (!_initialized) return;
    ResetKnob();
}

}  // namespace PebblewickGames::Library::Control

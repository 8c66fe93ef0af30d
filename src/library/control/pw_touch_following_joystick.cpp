/*
 * Steers a knob from the shared touch surface while its parent, the base, trails behind. Touch
 * events show or hide the pair. While a touch lasts, Update reads the finger, pulls the base into
 * range, moves the knob and reports the value. It also gives the input system the joystick's range
 * for the keyboard.
 */
#include "library/control/pw_touch_following_joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "library/control/touch_ui_controller.h"

namespace PebblewickGames::Library::Control {

void PWTouchFollowingJoystick::Fields(Engine::FieldVisitor& v) {
    PWTouchJoystick::Fields(v);
    v("_targetAlpha", _targetAlpha);
    v("_maxRangeObject", _maxRangeObject);
    v("_isEnabled", _isEnabled);
}

void PWTouchFollowingJoystick::Methods(Engine::MethodVisitor& m) {
    m("SetStatus", [this](bool enabled) { SetStatus(enabled); });
}

void PWTouchFollowingJoystick::Awake() {
    // Without a parent both references stay empty, and SetBaseOpacity then does nothing.
    if (const Engine::Transform* parent = transform().parent()) {
        _parentCanvasGroup = parent->gameObject().GetComponent<Engine::CanvasGroup>();
        _parentRectTransform = parent->gameObject().GetComponent<Engine::RectTransform>();
    }
    // The alpha used for showing comes from _targetAlpha, not from the group's present alpha. The
    // base then starts hidden.
    _parentCanvasAlpha = _targetAlpha;
    SetBaseOpacity(0.0f);
}

void PWTouchFollowingJoystick::Start() {
    Initialize();
    // A range object replaces MaxRange with its distance from the knob: an offset of (90, 120, 0)
    // gives 150. It is measured once, so moving the object later does not change the range.
    if (Engine::RectTransform* r = _maxRangeObject.Get()) {
        MaxRange = glm::length(transform().position() - r->transform().position());
    }
}

void PWTouchFollowingJoystick::OnEnable() {
    Initialize();
    SetKnobOpacity(_initialOpacity);
    Utils::EventRegister::EventStartListening<TouchEvent>(this);
}

void PWTouchFollowingJoystick::OnDisable() {
    Utils::EventRegister::EventStopListening<TouchEvent>(this);
    // Without a joystick the keys lean by their own radius again (and a runtime shutting down
    // is not asked to make an input system).
    if (Engine::Runtime::HasCurrent()) {
        if (auto* input = Engine::Runtime::Current().GetSystem<Engine::InputSystem>()) input->keyboardReach = 0;
    }
}

void PWTouchFollowingJoystick::PublishKeyboardReach() const {
    // The keys lean their finger by the full push, in screen pixels: this joystick's range on a
    // screen canvas. A world canvas has no fixed pixel range, so the keys keep their own there.
    const bool pixels = !_canvas || _canvas->renderMode != Engine::RenderMode::WorldSpace;
    Engine::InputSystem::Current().keyboardReach = pixels ? Range() : 0.0f;
}

void PWTouchFollowingJoystick::SetBaseOpacity(float alpha) {
    if (Engine::CanvasGroup* g = _parentCanvasGroup.Get()) g->alpha = alpha;
}

void PWTouchFollowingJoystick::SetStatus(bool enabled) {
    // Set before Show, which reads the flag to decide whether the base becomes visible.
    _isEnabled = enabled;
    if (enabled) Show();
    else Hide();
}

void PWTouchFollowingJoystick::OnPWEvent(TouchEvent e) {
    if (e.NewState) {
        // A switched-off joystick stays where it is: touches must not move it.
        if (_isEnabled) Show();
    } else {
        Hide();
    }
}

glm::vec2 PWTouchFollowingJoystick::TouchTarget() const {
    return glm::vec2(ToCanvasPoint(TouchUIController::Instance()->GetTouchPosition()));
}

void PWTouchFollowingJoystick::Show() {
    const glm::vec2 target = TouchTarget();
    if (const Engine::Transform* parent = transform().parent()) {
        const_cast<Engine::Transform*>(parent)->SetPosition(glm::vec3(target, 0.0f));
    }
    // With the parent already moved, a zero local position puts the knob on the base's centre, so
    // a touch starts with no lean.
    transform().SetLocalPosition(glm::vec3(0.0f));
    // SetStatus can call this with no finger down; the base then moves but its opacity is left as
    // it was.
    if (_isEnabled && TouchUIController::Instance()->IsTouching()) SetBaseOpacity(_parentCanvasAlpha);
}

void PWTouchFollowingJoystick::Hide() {
    SetBaseOpacity(0.0f);
    ResetKnob();
}

void PWTouchFollowingJoystick::Update() {
    if (!_isEnabled || !_initialized) return;
    // Published before the touch check, so the keys have their reach before any touch begins.
    PublishKeyboardReach();
    TouchUIController* surface = TouchUIController::Instance();
    if (!surface || !surface->IsTouching()) return;
    SetKnobOpacity(PressedOpacity);
    const glm::vec2 target = TouchTarget();
    const float range = Range();
    Engine::Transform* base = transform().parent();
    // Without a parent, the neutral position stored by the previous pass serves as the base.
    glm::vec2 basePos = base ? glm::vec2(base->position()) : _neutralPosition;
    const glm::vec2 away = basePos - target;
    const float distance = std::sqrt(away.x * away.x + away.y * away.y);
    if (distance > range) {
        // The base trails the finger at exactly MaxRange.
        const glm::vec2 direction = distance < 1e-5f ? glm::vec2(0.0f) : away / distance;
        // With range 100, the base at x 0 and the finger at x 300, away is (-300, 0) and direction
        // (-1, 0), so the base moves to x 200 and the finger is 100 ahead. The tiny-distance case
        // above avoids dividing by zero when the range is negative and the finger is on the
        // centre.
        basePos = target + direction * range;
        if (base) base->SetPosition(glm::vec3(basePos, 0.0f));
    }
    // Stored before ApplyTarget, so the neutral position already matches this frame's base when
    // the knob is moved.
    _neutralPosition = basePos;
    ApplyTarget(target);
    if (range > 0) {
        const glm::vec2 knob(transform().position());
        // Measured from the knob after ApplyTarget, not from the finger: a knob 30 from the base
        // with range 120 gives 0.25. The finite check turns a NaN into 0, which the clamp alone
        // would let through.
        const float p = glm::length(knob - basePos) / range;
        JoystickPercentage = std::isfinite(p) ? std::clamp(p, 0.0f, 1.0f) : 0.0f;
    } else {
        JoystickPercentage = 0;
    }
    if (ValueEventWanted()) JoystickValueEvent.Invoke(_joystickValue);
}

}  // namespace PebblewickGames::Library::Control

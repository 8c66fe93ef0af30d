/*
 * Follows one pointer on the touch surface from press to release and reports it both on the event
 * bus and through the zone callback lists. The pointer handlers decide which engine events start
 * or end a touch and pass them to TouchDown and Release. In between, Update measures the drag from
 * an anchor point that moves whenever the finger turns round. Release measures from that same
 * anchor and sorts the result into swipe, tap or neither.
 */
#include "library/control/touch_ui_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "library/control/swipe_direction.h"
#include "library/utils/event_manager.h"
#include "library/utils/pw_maths.h"

namespace PebblewickGames::Library::Control {

using Utils::EventManager;

void TouchUIController::Fields(Engine::FieldVisitor& v) {
    v("MinimalSwipeLength", MinimalSwipeLength);
    v("MaximumPressLength", MaximumPressLength);
    v("MaximumInputNormalizedLength", MaximumInputNormalizedLength);
    v("MinimumSwipeLengthToMove", MinimumSwipeLengthToMove);
    v("ZoneSwiped", ZoneSwiped);
    v("ZonePressed", ZonePressed);
    v("ZoneTapped", ZoneTapped);
    v("MouseMode", MouseMode);
}

void TouchUIController::Methods(Engine::MethodVisitor& m) { m("ResetTouch", [this] { ResetTouch(); }); }

void TouchUIController::Awake() {
    Utils::Singleton<TouchUIController>::Awake();
    // An object that already has a graphic or a canvas is left as it was set up.
    if (GetComponent<Engine::Graphic>() || Engine::Canvas::Of(gameObject())) return;
    auto* canvas = gameObject().AddComponent<Engine::Canvas>();
    canvas->renderMode = Engine::RenderMode::ScreenSpaceCamera;
    canvas->sortingOrder = -32768;
    auto* image = gameObject().AddComponent<Engine::Image>();
    image->color = glm::vec4(1, 1, 1, 0);
}

glm::vec2 TouchUIController::GetTouchPosition() const {
    if (_pointerId >= 0) {
        // A lifted finger may no longer be in the touch list, and negative ids are not looked up;
        // both fall back to the position saved by Track. That is why the handlers call Track
        // before Release.
        if (const Engine::Touch* t = Engine::InputSystem::Current().FindTouch(_pointerId)) return t->position;
    }
    return _lastPointerPosition;
}

bool TouchUIController::HasMovedHorizontally() const { return std::abs(_inputDelta.x) > MinimumSwipeLengthToMove; }

void TouchUIController::Track(const Engine::PointerEventData& e) {
    _pointerId = e.pointerId;
    _lastPointerPosition = e.position;
}

void TouchUIController::OnPointerDown(Engine::PointerEventData& e) {
    // The press of a finger whose arrival already started this touch is that same touch, even
    // when a first-tap listener has ended it in between (a tap taken for a button).
    if (_touchFromEnter && e.pointerId == _pointerId) {
        _touchFromEnter = false;
        return;
    }
    TouchDown(e);
}
void TouchUIController::OnPointerUp(Engine::PointerEventData& e) {
    _touchFromEnter = false;
    Track(e);
    Release();
    // Remembered after the release so that the exit which follows a lift does not end the touch a
    // second time.
    _releasedPointer = e.pointerId;
}
void TouchUIController::OnPointerEnter(Engine::PointerEventData& e) {
    if (MouseMode) return;
    TouchDown(e);
    // Has to come after TouchDown, which clears the flag; set earlier, the finger's own press
    // would start a second touch.
    _touchFromEnter = true;
}
void TouchUIController::OnPointerExit(Engine::PointerEventData& e) {
    if (MouseMode) return;
    _touchFromEnter = false;
    // A lifted finger leaves the surface right after its release: that release was the end.
    if (!_isTouching && e.pointerId == _releasedPointer) {
        _releasedPointer = -1;
        return;
    }
    Track(e);
    Release();
}

void TouchUIController::TouchDown(const Engine::PointerEventData& e) {
    Track(e);
    _touchFromEnter = false;
    _releasedPointer = -1;
    // Set before the event goes out, so listeners that read IsTouching() already see the new
    // state.
    _isTouching = true;
    EventManager::TriggerEvent(TouchEvent{true});
    const glm::vec2 p = GetTouchPosition();
    _firstTouchPosition = p;
    _previousTouchPosition = p;
    FirstTouch();
}

void TouchUIController::FirstTouch() {
    EventManager::TriggerEvent(TouchFirstTapEvent{_firstTouchPosition});
    ZoneTapped.Invoke();
}

void TouchUIController::Update() {
    if (_isTouching) {
        const glm::vec2 p = GetTouchPosition();
        const float dx = p.x - _previousTouchPosition.x;
        // A drag measures from where the finger last turned round horizontally.
        if ((_inputAxis.x > 0 && dx < 0) || (_inputAxis.x < 0 && dx > 0)) _firstTouchPosition = p;
        _inputDelta = p - _firstTouchPosition;
        auto sign = [](float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); };
        _inputAxis = glm::vec2(sign(_inputDelta.x), sign(_inputDelta.y));
        _previousTouchPosition = p;
    }
    // Runs without a touch as well. Delta and axis then keep their last values, so only
    // IsTouching() tells whether a finger is down.
    const float full = MaximumInputNormalizedLength;
    auto normalized = [full](float v) {
        if (!(full > 0)) return v == 0 ? 0.0f : 1.0f;  // no scale: any drag is full scale
        // A magnitude without sign: with a full scale of 500, a delta of -250 gives 0.5, and the
        // direction is found in InputAxis().
        return std::min(std::abs(v) / full, 1.0f);
    };
    _inputNormalized = glm::vec2(normalized(_inputDelta.x), normalized(_inputDelta.y));
}

void TouchUIController::ResetTouch() { Release(); }

void TouchUIController::Release() {
    _isTouching = false;
    EventManager::TriggerEvent(TouchEvent{false});
    _previousTouchPosition = glm::vec2(0.0f);
    _destination = GetTouchPosition();
    _deltaSwipe = _destination - _firstTouchPosition;
    _length = std::sqrt(_deltaSwipe.x * _deltaSwipe.x + _deltaSwipe.y * _deltaSwipe.y);
    // Both limits are strict and tested independently. With the defaults 50 and 10, a drag of (30,
    // 40) has length exactly 50 and is neither swipe nor tap, so only the up event follows. Limits
    // tuned to overlap would report both.
    if (_length > MinimalSwipeLength) {
        // Angle and direction must be stored before Swipe(), which builds its record from these
        // fields.
        _angle = Utils::PWMaths::AngleBetween(_deltaSwipe, glm::vec2(1, 0));
        _swipeDirection = AngleToSwipeDirection(_angle);
        Swipe();
    }
    if (_length < MaximumPressLength) Press();
    EventManager::TriggerEvent(TouchUpEvent{_length, _firstTouchPosition, _destination});
}

void TouchUIController::Swipe() {
    const TouchSwipeEvent e{_swipeDirection, _angle, _length, _firstTouchPosition, _destination};
    EventManager::TriggerEvent(e);
    ZoneSwiped.Invoke(e);
}

void TouchUIController::Press() {
    EventManager::TriggerEvent(TouchTapEvent{_length, _firstTouchPosition, _destination});
    ZonePressed.Invoke();
}

SwipeDirections TouchUIController::AngleToSwipeDirection(float angle) const {
    // Maps quadrants to names, so the enum's numeric order does not matter: 90 degrees is quadrant
    // 1 and gives Up, 200 is quadrant 2 and gives Left.
    switch (SwipeQuadrant(angle)) {
        case 1: return SwipeDirections::Up;
        case 2: return SwipeDirections::Left;
        case 3: return SwipeDirections::Down;
        default: return SwipeDirections::Right;
    }
}

}  // namespace PebblewickGames::Library::Control

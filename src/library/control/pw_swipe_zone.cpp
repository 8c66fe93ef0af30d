/*
 * Turns a press and release on one element into a swipe callback, a press callback or nothing. The
 * down position is stored, and the release measures offset, length and angle from it. With
 * MouseMode off, entering and leaving the element act as down and up as well, so both routes share
 * one start point and one released-pointer mark.
 */
#include "library/control/pw_swipe_zone.h"

#include <cmath>

#include "engine/core/field_visitor.h"
#include "library/control/swipe_direction.h"
#include "library/utils/pw_maths.h"

namespace PebblewickGames::Library::Control {

void PWSwipeZone::Fields(Engine::FieldVisitor& v) {
    v("MinimalSwipeLength", MinimalSwipeLength);
    v("MaximumPressLength", MaximumPressLength);
    v("ZoneSwiped", ZoneSwiped);
    v("ZonePressed", ZonePressed);
    v("MouseMode", MouseMode);
}

void PWSwipeZone::OnPointerDown(Engine::PointerEventData& e) {
    _firstTouchPosition = e.position;
    // A new gesture clears the mark, so an exit that comes without an up still ends as a release.
    _releasedPointer = -1;
}

void PWSwipeZone::OnPointerUp(Engine::PointerEventData& e) {
    _releasedPointer = e.pointerId;
    _destination = e.position;
    _deltaSwipe = _destination - _firstTouchPosition;
    _length = std::sqrt(_deltaSwipe.x * _deltaSwipe.x + _deltaSwipe.y * _deltaSwipe.y);
    // Both length tests are strict and independent. With the defaults, an offset of (30, 40) has
    // length 50 and is no swipe, while (36, 48) has length 60 and is one. If MaximumPressLength is
    // set above MinimalSwipeLength, one release can fire both callbacks.
    if (_length > MinimalSwipeLength) {
        _angle = Utils::PWMaths::AngleBetween(_deltaSwipe, glm::vec2(1, 0));
        _swipeDirection = AngleToSwipeDirection(_angle);
        Swipe();
    }
    if (_length < MaximumPressLength) Press();
}

void PWSwipeZone::OnPointerEnter(Engine::PointerEventData& e) {
    if (!MouseMode) OnPointerDown(e);
}
void PWSwipeZone::OnPointerExit(Engine::PointerEventData& e) {
    if (MouseMode) return;
    if (e.pointerId == _releasedPointer) {  // a lifted finger leaving: the up was the release
        _releasedPointer = -1;
        return;
    }
    OnPointerUp(e);
}

PWPossibleSwipeDirections PWSwipeZone::AngleToSwipeDirection(float angle) const {
    switch (SwipeQuadrant(angle)) {
        case 1: return PWPossibleSwipeDirections::Up;
        case 2: return PWPossibleSwipeDirections::Left;
        case 3: return PWPossibleSwipeDirections::Down;
        default: return PWPossibleSwipeDirections::Right;
    }
}

void PWSwipeZone::Swipe() {
    PWSwipeEvent::Trigger(_swipeDirection, _angle, _length, _firstTouchPosition, _destination);
    ZoneSwiped.Invoke(PWSwipeEvent::e);
}

void PWSwipeZone::Press() { ZonePressed.Invoke(); }

}  // namespace PebblewickGames::Library::Control

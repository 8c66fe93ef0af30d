/*
 * Sorts a one-finger touch into a tap or a four-way swipe when the finger lifts. Start turns the
 * percentage into a pixel distance, and Update records where the touch began, then compares that
 * point with the end point and raises either OnTap or OnSwipe. Frames with no touch or with
 * several are skipped entirely.
 */
#include "library/control/touch_controller.h"

#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/graphics/screen.h"
#include "engine/input/input.h"
#include "library/control/touch_ui_detection.h"

namespace PebblewickGames::Library::Control {

void TouchUIDetection::Fields(Engine::FieldVisitor& v) {
    v("OnPointerDownEvent", OnPointerDownEvent);
    v("OnPointerUpEvent", OnPointerUpEvent);
}

void TouchController::Fields(Engine::FieldVisitor& v) {
    v("DragPercentageForSwipe", DragPercentageForSwipe);
    v("OnSwipe", OnSwipe);
    v("OnTap", OnTap);
}

void TouchController::Start() {
    // Worked out once: 15 percent of a 1000 pixel high screen is 150 pixels, and a later change of
    // screen height or percentage has no effect on it.
    _dragDistance = DragPercentageForSwipe * static_cast<float>(Engine::Screen::height()) / 100.0f;
}

void TouchController::Update() {
    if (Engine::Input::touchCount() != 1) return;
    const Engine::Touch touch = Engine::Input::GetTouch(0);
    const glm::vec3 p(touch.position, 0.0f);
    switch (touch.phase) {
        case Engine::TouchPhase::Began:
            _firstTouchPos = p;
            break;
        case Engine::TouchPhase::Moved:
            _lastTouchPos = p;
            break;
        case Engine::TouchPhase::Ended: {
            _lastTouchPos = p;
            const float dx = std::abs(_lastTouchPos.x - _firstTouchPos.x);
            const float dy = std::abs(_lastTouchPos.y - _firstTouchPos.y);
            // Each axis is tested alone, so with a distance of 150 a move of (140, 140) is still a
            // tap although it is about 198 pixels long.
            if (dx <= _dragDistance && dy <= _dragDistance) {
                Engine::Log::Info("Tap");
                OnTap.Invoke();
                break;
            }
            TouchSwipeDirection direction;
            // Equal distances on both axes count as vertical.
            if (dx > dy) {
                if (_lastTouchPos.x > _firstTouchPos.x) {
                    Engine::Log::Info("Right Swipe");
                    direction = TouchSwipeDirection::Right;
                } else {
                    Engine::Log::Info("Left Swipe");
                    direction = TouchSwipeDirection::Left;
                }
            } else if (_lastTouchPos.y > _firstTouchPos.y) {
                Engine::Log::Info("Up Swipe");
                direction = TouchSwipeDirection::Up;
            } else {
                Engine::Log::Info("Down Swipe");
                direction = TouchSwipeDirection::Down;
            }
            OnSwipe.Invoke(direction);
            break;
        }
        case Engine::TouchPhase::Stationary:
        // A cancelled touch raises neither a tap nor a swipe.
        case Engine::TouchPhase::Canceled:
            break;
    }
}

}  // namespace PebblewickGames::Library::Control

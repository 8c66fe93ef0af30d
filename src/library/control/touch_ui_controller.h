#pragma once
// The game's one full-screen touch surface: an invisible element behind the buttons that takes
// every press no button took. It publishes the touch state (IsTouching, drag measurements) and
// raises touch down/up, first tap, tap and swipe records on the event bus.
#include <glm/glm.hpp>

#include "engine/core/callback_list.h"
#include "engine/ui/pointer_events.h"
#include "library/utils/control_events.h"
#include "library/utils/singleton.h"

namespace PebblewickGames::Library::Control {

class TouchUIController : public Utils::Singleton<TouchUIController>,
                          public Engine::IPointerDownHandler,
                          public Engine::IPointerUpHandler,
                          public Engine::IPointerEnterHandler,
                          public Engine::IPointerExitHandler {
public:
    // Tunables.
    float MinimalSwipeLength = 50;            // pixels: a release farther than this is a swipe
    float MaximumPressLength = 10;            // pixels: a release nearer than this is a tap
    float MaximumInputNormalizedLength = 500; // drag length that is full scale in InputNormalized
    float MinimumSwipeLengthToMove = 0.5f;    // horizontal drag above which HasMovedHorizontally()
    Engine::CallbackList<TouchSwipeEvent> ZoneSwiped;
    Engine::CallbackList<> ZonePressed;
    Engine::CallbackList<> ZoneTapped;
    // false: entering the surface presses it, leaving releases it. A finger landing on the surface
    // enters and presses it at once, and lifting releases and leaves it: each counts once.
    bool MouseMode = false;

    bool IsTouching() const { return _isTouching; }
    glm::vec2 InputDelta() const { return _inputDelta; }
    glm::vec2 InputAxis() const { return _inputAxis; }
    glm::vec2 InputNormalized() const { return _inputNormalized; }

    // The current screen position of the finger that pressed the surface.
    glm::vec2 GetTouchPosition() const;
    bool HasMovedHorizontally() const;
    // Ends the current touch at once, exactly as a release at the current position would.
    virtual void ResetTouch();
    virtual SwipeDirections AngleToSwipeDirection(float angle) const;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnPointerEnter(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    // A surface made on demand (no element of its own) builds one: a transparent full-screen
    // image in a canvas under every other canvas.
    void Awake() override;
    void Update() override;
    virtual void Swipe();
    virtual void Press();
    virtual void FirstTouch();
    virtual void TouchDown(const Engine::PointerEventData& e);
    virtual void Release();

private:
    void Track(const Engine::PointerEventData& e);

    bool _isTouching = false;
    glm::vec2 _inputDelta{0.0f};
    glm::vec2 _inputAxis{0.0f};
    glm::vec2 _inputNormalized{0.0f};
    float _angle = 0;
    float _length = 0;
    glm::vec2 _firstTouchPosition{0.0f};
    glm::vec2 _destination{0.0f};
    glm::vec2 _deltaSwipe{0.0f};
    glm::vec2 _previousTouchPosition{0.0f};
    SwipeDirections _swipeDirection = SwipeDirections::Right;
    int _pointerId = -1;
    bool _touchFromEnter = false;  // the pointer's entering pressed the surface; its own press is that touch
    int _releasedPointer = -1;     // the pointer whose up ended the last touch
    glm::vec2 _lastPointerPosition{0.0f};
};

}  // namespace PebblewickGames::Library::Control

namespace PebblewickGames::Library::Utils {
// Game code knows the surface under the utilities' namespace too.
using TouchUIController = Control::TouchUIController;
}  // namespace PebblewickGames::Library::Utils

#pragma once
// An element that reads a press and release on it as a swipe (longer than MinimalSwipeLength) or
// a press (shorter than MaximumPressLength); in between it is neither.
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/ui/pointer_events.h"
#include "library/utils/control_events.h"

namespace PebblewickGames::Library::Control {

using SwipeEvent = Engine::CallbackList<PWSwipeEvent>;

class PWSwipeZone : public Engine::Behaviour,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::IPointerEnterHandler,
                    public Engine::IPointerExitHandler {
public:
    float MinimalSwipeLength = 50;
    float MaximumPressLength = 10;
    SwipeEvent ZoneSwiped;
    Engine::CallbackList<> ZonePressed;
    bool MouseMode = false;

    virtual PWPossibleSwipeDirections AngleToSwipeDirection(float angle) const;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnPointerEnter(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    virtual void Swipe();
    virtual void Press();

private:
    glm::vec2 _firstTouchPosition{0.0f};
    glm::vec2 _destination{0.0f};
    glm::vec2 _deltaSwipe{0.0f};
    float _angle = 0;
    float _length = 0;
    PWPossibleSwipeDirections _swipeDirection = PWPossibleSwipeDirections::Right;
    int _releasedPointer = -1;  // its up already ended the gesture; its exit must not again
};

}  // namespace PebblewickGames::Library::Control

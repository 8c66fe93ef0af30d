#pragma once
// Pointer events as the UI delivers them: a component implements the handler interfaces it
// cares about. Down, up and click go to the nearest object (the hit one or an ancestor) that
// handles them; enter and exit go to every object between the old and the new hovered element.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace Engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;           // the finger id of the touch list
    glm::vec2 position{0.0f};    // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    Ref<GameObject> pointerCurrentRaycast;  // the element under the pointer now
    Ref<GameObject> pointerEnter;           // the element the pointer is over (last enter)
    Ref<GameObject> pointerPress;           // receiver of down/up (and click)
    Ref<GameObject> rawPointerPress;        // the element hit at the press
    Ref<GameObject> pointerDrag;            // receiver of drag events
    std::vector<Ref<GameObject>> hovered;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0;
};

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace Engine

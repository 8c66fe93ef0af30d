#pragma once
// A clickable element: a press and a release over it (without a drag taking the pointer away)
// runs onClick. Its target graphic is tinted by state: normal, highlighted (pointer over it),
// pressed, disabled (not interactable, itself or through a canvas group).
#include <string>

#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/core/behaviour.h"

namespace Engine {

class Graphic;

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    CallbackList<> onClick;
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // default: the graphic on the same object
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::string clickSound = "ui_tap";  // played on each click; empty: silent

    // Interactable itself and through every canvas group above.
    bool IsInteractable() const;
    bool isPressed() const { return _pointerDown && _pointerInside; }
    // Applies the tint for the current state; the UI system calls it every frame with what the
    // canvas groups above allow (it knows that from its layout pass).
    void RefreshTint();
    void RefreshTint(bool groupsInteractable);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Fields(FieldVisitor& v) override;
    void Methods(MethodVisitor& m) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    bool _pointerDown = false;
    bool _pointerInside = false;
};

}  // namespace Engine

#pragma once
// A joystick whose centre moves to where the finger lands on its element; the knob can be an
// image it creates itself, and the element goes back to its place after the drag.
#include <string>

#include "library/control/pw_touch_joystick.h"

namespace PebblewickGames::Library::Control {

class PWTouchDynamicJoystick : public PWTouchJoystick, public Engine::IPointerDownHandler {
public:
    std::string JoystickKnobImage;  // sprite name; empty: no knob is created
    bool RestorePosition = true;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    glm::vec3 _initialPosition{0.0f};
    glm::vec3 _newPosition{0.0f};
    Engine::Ref<Engine::CanvasGroup> _knobCanvasGroup;
};

}  // namespace PebblewickGames::Library::Control

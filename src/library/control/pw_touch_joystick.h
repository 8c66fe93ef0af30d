#pragma once
// A virtual joystick: dragging the knob away from its neutral position gives a value per axis in
// [-1, 1], full scale at MaxRange. The base of the following and dynamic joysticks.
//
// Positions are those of the UI elements (screen pixels under an overlay or camera canvas, world
// units under a world canvas); pointer positions are converted into the canvas's space first.
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"

namespace Engine {
class Camera;
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace PebblewickGames::Library::Control {

using JoystickEvent = Engine::CallbackList<glm::vec2>;

class PWTouchJoystick : public Engine::Behaviour, public Engine::IDragHandler, public Engine::IEndDragHandler {
public:
    Engine::Ref<Engine::Camera> TargetCamera;
    float PressedOpacity = 0.5f;
    bool HorizontalAxisEnabled = true;
    bool VerticalAxisEnabled = true;
    float MaxRange = 1.5f;
    JoystickEvent JoystickValueEvent;

    Engine::RenderMode ParentCanvasRenderMode = Engine::RenderMode::ScreenSpaceOverlay;

    glm::vec2 JoystickValue() const { return _joystickValue; }
    // False when initialisation failed (no camera): the joystick then ignores input.
    bool initialized() const { return _initialized; }

    virtual void Initialize();
    virtual void SetNeutralPosition();
    virtual void SetNeutralPosition(glm::vec3 newPosition);
    // One axis: |v| / MaxRange, at most 1, with v's sign; 0 when MaxRange is not positive.
    virtual float EvaluateInputValue(float vectorPosition) const;

    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;

    // MaxRange as the steps use it: a range of zero, negative or not a number moves nothing.
    float Range() const;
    // A pointer's screen position in the canvas's space.
    glm::vec3 ToCanvasPoint(glm::vec2 screen) const;
    // Steps 3 to 6 of a drag: offset from neutral, limited and per axis, then the knob placed.
    void ApplyTarget(glm::vec2 target);
    void ResetKnob();
    void SetKnobOpacity(float alpha);
    bool ValueEventWanted() const;

    glm::vec2 _joystickValue{0.0f};
    glm::vec2 _neutralPosition{0.0f};
    Engine::Ref<Engine::RectTransform> _canvasRectTransform;
    Engine::Ref<Engine::Canvas> _canvas;
    glm::vec2 _newTargetPosition{0.0f};
    glm::vec3 _newJoystickPosition{0.0f};
    float _initialZPosition = 0;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _initialOpacity = 1;
    bool _initialized = false;
};

}  // namespace PebblewickGames::Library::Control

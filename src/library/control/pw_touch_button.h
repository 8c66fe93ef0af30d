#pragma once
// An on-screen button with visual states. A press runs Off -> ButtonDown (one frame) ->
// ButtonPressed (while held; ButtonPressed fires every frame) -> ButtonUp (one frame) -> Off.
// Unless MouseMode is set, a finger sliding onto the button presses it and sliding off releases it.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class Image;
}  // namespace Engine

namespace PebblewickGames::Library::Control {

enum class ButtonStates { Off = 0, ButtonDown = 1, ButtonPressed = 2, ButtonUp = 3, Disabled = 4 };

class PWTouchButton : public Engine::Behaviour,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler,
                      public Engine::IPointerEnterHandler,
                      public Engine::IPointerExitHandler {
public:
    Engine::CallbackList<> ButtonPressedFirstTime;
    Engine::CallbackList<> ButtonReleased;
    Engine::CallbackList<> ButtonPressed;
    std::string DisabledSprite, PressedSprite, HighlightedSprite;
    bool DisabledChangeColor = false, PressedChangeColor = false, HighlightedChangeColor = false;
    glm::vec4 DisabledColor{1.0f}, PressedColor{1.0f}, HighlightedColor{1.0f};
    float PressedOpacity = 1, IdleOpacity = 1, DisabledOpacity = 1;
    float PressedFirstTimeDelay = 0;
    float ReleasedDelay = 0;
    float BufferDuration = 0;  // minimum game time between two accepted presses
    Engine::Ref<Engine::Animator> Animator;  // empty: the one on the same element, if any
    std::string IdleAnimationParameterName = "Idle";
    std::string DisabledAnimationParameterName = "Disabled";
    std::string PressedAnimationParameterName = "Pressed";
    bool MouseMode = false;

    bool ReturnToInitialSpriteAutomatically = false;
    ButtonStates CurrentState = ButtonStates::Off;

    virtual void Initialization();
    virtual void InvokePressedFirstTime();
    virtual void InvokeReleased();
    virtual void OnPointerPressed();
    virtual void ResetButton();
    virtual void DisableButton();
    virtual void EnableButton();
    virtual void SetOpacity(float newOpacity);
    // Keyboard or controller confirm on the button.
    virtual void OnSubmit();
    virtual void UpdateAnimatorStates();

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnPointerEnter(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnEnable() override;

private:
    void Press();
    void Lift();

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _initialOpacity = 1;
    Engine::Ref<Engine::Image> _image;
    std::string _initialSprite;
    glm::vec4 _initialColor{1.0f};
    // No accepted press yet: the first press is never inside the buffer.
    double _lastClickTimestamp = -1e30;
    Engine::Ref<Engine::Button> _selectable;
    Engine::Ref<Engine::Animator> _animator;
};

}  // namespace PebblewickGames::Library::Control

/*
 * Declares an axis control that combines pointer handlers with per-frame updates, both working on
 * the shared CurrentState. The public callbacks and values configure what a press reports and how
 * it looks.
 */
#pragma once
// A one-value control (a left or right pedal): reports AxisValue every frame while held, 0 on release.
#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace Engine {
class CanvasGroup;
}

namespace PebblewickGames::Library::Control {

using AxisEvent = Engine::CallbackList<float>;

class PWTouchAxis : public Engine::Behaviour,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::IPointerEnterHandler,
                    public Engine::IPointerExitHandler {
public:
    // ButtonDown and ButtonUp last until the next LateUpdate. The enum is nested in the class,
    // which keeps it apart from the touch button's namespace-level ButtonStates with its extra
    // Disabled value.
    enum class ButtonStates { Off = 0, ButtonDown = 1, ButtonPressed = 2, ButtonUp = 3 };

    Engine::CallbackList<> AxisPressedFirstTime;
    Engine::CallbackList<> AxisReleased;
    AxisEvent AxisPressed;
    float PressedOpacity = 0.5f;
    float AxisValue = 0;
    bool MouseMode = false;
    ButtonStates CurrentState = ButtonStates::Off;

    virtual void ResetButton();

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnPointerEnter(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    // Press acts from Off, and Lift from ButtonDown or ButtonPressed, so a repeated pointer event
    // does not fire a callback twice.
    void Press();
    void Lift();
    void SetOpacity(float o);

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    // Stays 1 when Awake finds no canvas group.
    float _initialOpacity = 1;
};

}  // namespace PebblewickGames::Library::Control

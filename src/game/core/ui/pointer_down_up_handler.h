#pragma once
// Press, hold and release notifications for a button: onPointerDown when a press lands on the
// (interactable) button, whilePointerPressed every frame it is held (after pressedDetectionDelay
// seconds), onPointerUp when it lets go. A held price button drives its steps from these.
#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/ui/pointer_events.h"

namespace Engine {
class Button;
}

namespace PebblewickGames::Game::Core {

class PointerDownUpHandler : public Engine::Behaviour,
                             public Engine::IPointerDownHandler,
                             public Engine::IPointerUpHandler,
                             public Engine::IPointerEnterHandler,
                             public Engine::IPointerExitHandler {
public:
    Engine::CallbackList<> onPointerDown;
    Engine::CallbackList<> onPointerUp;
    Engine::CallbackList<> whilePointerPressed;
    float pressedDetectionDelay = 0;

    bool IsPressed() const { return _isPressed; }

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnPointerEnter(Engine::PointerEventData&) override {}
    void OnPointerExit(Engine::PointerEventData&) override {}

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Task WhilePressed();
    Engine::Ref<Engine::Button> _button;
    bool _isPressed = false;
};

}  // namespace PebblewickGames::Game::Core

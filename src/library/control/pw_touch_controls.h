#pragma once
// Shows or hides the whole layer of touch controls: on by default (the game is played by touch,
// and the desktop's mouse is a finger too), or forced either way.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace Engine {
class CanvasGroup;
}

namespace PebblewickGames::Library::Control {

enum class InputForcedMode { None = 0, Mobile = 1, Desktop = 2 };

class PWTouchControls : public Engine::Behaviour {
public:
    bool AutoMobileDetection = true;
    InputForcedMode ForcedMode = InputForcedMode::None;
    bool IsMobile() const { return _isMobile; }

    virtual void SetMobileControlsActive(bool state);

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Start() override;

private:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _initialMobileControlsAlpha = 1;
    bool _isMobile = false;
};

}  // namespace PebblewickGames::Library::Control

#pragma once
// Lets a tap on the full-screen touch surface also press the button under it: a button drawn below
// the surface (a world or lower canvas) still answers the first tap of a touch. The touch is ended
// so the press does not also steer the player.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "library/control/touch_ui_controller.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class ButtonClickListener : public Engine::Behaviour,
                            public Utils::EventListener<Library::Control::TouchFirstTapEvent> {
public:
    bool IsListeningClicks() const { return _isListeningClicks; }
    void SetListeningClicks(bool listening) { _isListeningClicks = listening; }

    void OnPWEvent(Library::Control::TouchFirstTapEvent e) override;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _isListeningClicks = true;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Image> _buttonImage;
};

}  // namespace PebblewickGames::Game::Core

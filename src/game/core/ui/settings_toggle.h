#pragma once
// One on/off switch of the settings panel: a pill that turns green with its knob on the right when
// on, grey with the knob on the left when off, and the word beside it.
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class SettingsToggle : public Engine::Behaviour {
public:
    bool IsOn() const { return _isOn; }
    void SetOn(bool on);

    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Image> _track;
    Engine::Ref<Engine::RectTransform> _knob;
    Engine::Ref<Engine::Text> _state;
    float _knobTravel = 36;
    bool _isOn = true;
};

}  // namespace PebblewickGames::Game::Core

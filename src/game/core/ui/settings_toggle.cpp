/*
 * Shows one on/off state on a track, a knob and a word, each skipped when it is not linked. The
 * state is stored and painted in the same call.
 */
#include "game/core/ui/settings_toggle.h"

#include "engine/core/field_visitor.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace PebblewickGames::Game::Core {

namespace {
constexpr glm::vec4 kOnColor{0.30f, 0.78f, 0.42f, 1.0f};
constexpr glm::vec4 kOffColor{0.62f, 0.64f, 0.68f, 1.0f};
}  // namespace

void SettingsToggle::SetOn(bool on) {
    _isOn = on;
    if (_track) _track->color = on ? kOnColor : kOffColor;
    // The travel counts from the anchor: 36 puts the knob at x = 36 or -36.
    if (_knob) _knob->SetAnchoredPosition({on ? _knobTravel : -_knobTravel, 0});
    if (_state) {
        _state->text = on ? "ON" : "OFF";
        _state->color = on ? kOnColor : kOffColor;
    }
}

void SettingsToggle::Fields(Engine::FieldVisitor& v) {
    v("_track", _track);
    v("_knob", _knob);
    v("_state", _state);
    v("_knobTravel", _knobTravel);
}

}  // namespace PebblewickGames::Game::Core

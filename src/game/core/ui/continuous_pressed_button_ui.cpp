/*
 * Counts held time frame by frame and turns it into value steps for its listeners. The first
 * OnButtonPressed of a hold raises the start event and later ones the pressed event;
 * OnButtonPressStopped closes the hold and resets the count. A release with no held frame before
 * it counts as a tap and raises no start event.
 */
#include "game/core/ui/continuous_pressed_button_ui.h"

#include <algorithm>

#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/core/time.h"

namespace PebblewickGames::Game::Core {

void ContinuousPressedButtonUI::Start() { _pressDuration = 0; }

float ContinuousPressedButtonUI::LastKeyTime() const {
    const int keys = _buttonPressSensitivity.length();
    return keys > 0 ? _buttonPressSensitivity[keys - 1].time : 0.0f;
}

// Real time: the price is set while the game may be paused.
void ContinuousPressedButtonUI::OnButtonPressed() {
    if (_isPressingIncreaseButton) _onPressed.Invoke();
    else _onPressStarted.Invoke();
    _isPressingIncreaseButton = true;
    const float dt = Engine::Time::unscaledDeltaTime();
    // With the defaults the rate starts at 0.02 * 0.1 * 50 = 0.1 a second and reaches 1 a second
    // after one second; dt makes it independent of the frame rate.
    const float value =
        _valueChange * _buttonPressSensitivity.Evaluate(_pressDuration) * _buttonPressSensitivityMultiplier * dt;
    _pressDuration = std::min(_pressDuration + dt, LastKeyTime());
    _onValueAdded.Invoke(value, _pressDuration);
}

void ContinuousPressedButtonUI::OnButtonPressStopped() {
    if (!_isPressingIncreaseButton) _onValueAdded.Invoke(_valueChange, _pressDuration);  // a tap: one step
    // Raised before the reset, so listeners still see the hold's state and duration.
    _onPressStopped.Invoke();
    _isPressingIncreaseButton = false;
    _pressDuration = 0;
}

void ContinuousPressedButtonUI::Fields(Engine::FieldVisitor& v) {
    v("_valueChange", _valueChange);
    v("_buttonPressSensitivityMultiplier", _buttonPressSensitivityMultiplier);
    v("_buttonPressSensitivity", _buttonPressSensitivity);
    v("_onPressStarted", _onPressStarted);
    v("_onPressed", _onPressed);
    v("_onPressStopped", _onPressStopped);
    v("_onValueAdded", _onValueAdded);
}

void ContinuousPressedButtonUI::Methods(Engine::MethodVisitor& m) {
    m("OnButtonPressStarted", [this] { OnButtonPressStarted(); });
    m("OnButtonPressed", [this] { OnButtonPressed(); });
    m("OnButtonPressStopped", [this] { OnButtonPressStopped(); });
}

}  // namespace PebblewickGames::Game::Core

#pragma once
// Turns a held button into a stream of value steps: a tap adds one step, a hold adds steps at a
// rate that grows with the time held (the sensitivity curve over seconds, capped at its last key).
// Wired to a PointerDownUpHandler: whilePointerPressed → OnButtonPressed, onPointerUp →
// OnButtonPressStopped.
#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "library/utils/animation_curve.h"

namespace PebblewickGames::Game::Core {

// (value added, seconds held).
using ContinuousPressedButtonPressedEvent = Engine::CallbackList<float, float>;

class ContinuousPressedButtonUI : public Engine::Behaviour {
public:
    Engine::CallbackList<>& OnPressStarted() { return _onPressStarted; }
    Engine::CallbackList<>& OnPressed() { return _onPressed; }
    Engine::CallbackList<>& OnPressStopped() { return _onPressStopped; }
    ContinuousPressedButtonPressedEvent& OnValueAdded() { return _onValueAdded; }

    void OnButtonPressStarted() {}
    // Every frame while the button is held.
    void OnButtonPressed();
    void OnButtonPressStopped();

    bool IsPressing() const { return _isPressingIncreaseButton; }
    float PressDuration() const { return _pressDuration; }

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Start() override;

    float _valueChange = 0.02f;
    float _buttonPressSensitivityMultiplier = 50;
    Library::Utils::AnimationCurve _buttonPressSensitivity = Library::Utils::AnimationCurve::Linear(0, 0.1f, 1, 1);
    Engine::CallbackList<> _onPressStarted, _onPressed, _onPressStopped;
    ContinuousPressedButtonPressedEvent _onValueAdded;

private:
    float LastKeyTime() const;
    bool _isPressingIncreaseButton = false;
    float _pressDuration = 0;
};

}  // namespace PebblewickGames::Game::Core

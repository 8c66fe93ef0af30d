#pragma once
// The joystick that steers the player: it appears under the finger wherever the screen is touched
// (it takes its touches from the full-screen TouchUIController, not from its own element) and
// its base trails the finger at MaxRange when the finger runs away.
//
// The component sits on the knob; the knob's parent is the base (the ring), which carries a
// canvas group used to show and hide the joystick.
//
// The keyboard steers it through the same finger path: the joystick tells the input system how
// far a full push is, and the keys lean their finger exactly that far.
#include "engine/core/object.h"
#include "library/control/pw_touch_joystick.h"
#include "library/utils/control_events.h"
#include "library/utils/event_manager.h"

namespace PebblewickGames::Library::Control {

class PWTouchFollowingJoystick : public PWTouchJoystick, public Utils::EventListener<TouchEvent> {
public:
    // Distance of the knob from the base's centre over MaxRange, in [0, 1] (0 when MaxRange is
    // not positive); refreshed every frame while touched.
    float JoystickPercentage = 0;

    void SetStatus(bool enabled);
    bool isEnabled() const { return _isEnabled; }
    void OnPWEvent(TouchEvent e) override;

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();
    void Hide();
    void SetBaseOpacity(float alpha);
    glm::vec2 TouchTarget() const;
    void PublishKeyboardReach() const;

    float _targetAlpha = 0.4f;
    Engine::Ref<Engine::RectTransform> _maxRangeObject;
    bool _isEnabled = true;
    float _parentCanvasAlpha = 0.4f;
    Engine::Ref<Engine::CanvasGroup> _parentCanvasGroup;
    Engine::Ref<Engine::RectTransform> _parentRectTransform;
};

}  // namespace PebblewickGames::Library::Control

#pragma once
// The frame's touch list. Outside events (SDL touches, the mouse's left button, the keyboard
// joystick, scripted fingers of tests and the bot) are queued as they arrive and folded into the
// list once per frame, before any script runs, so everyone reads the same picture of the frame.
//
// A finger that lands and lifts within one frame still shows Began in one frame and Ended in the
// next: a quick tap is never lost.
#include <cstdint>
#include <vector>

#include "engine/core/system.h"
#include "engine/input/touch.h"

namespace Engine {

class InputSystem : public System {
public:
    // The current runtime's input (created on first use).
    static InputSystem& Current();

    int Order() const override { return -1000; }
    void OnFrameBegin() override;

    // Outside events. `key` tells fingers of one source apart (an SDL finger id, a script's finger).
    void PointerDown(PointerSource source, std::int64_t key, glm::vec2 position);
    void PointerMove(PointerSource source, std::int64_t key, glm::vec2 position);
    void PointerUp(PointerSource source, std::int64_t key, glm::vec2 position);
    void PointerCancel(PointerSource source, std::int64_t key);
    // A lift where the finger is when it is applied.
    void PointerLift(PointerSource source, std::int64_t key);
    // The mouse is one finger while its left button is held.
    void MouseButton(bool down, glm::vec2 position);
    void MouseMove(glm::vec2 position);
    // The keyboard joystick: while a direction key is held a finger rests at the joystick origin
    // for one frame, then leans towards the held directions (diagonals as far as straight pushes).
    void Key(InputKey key, bool down);
    // A fresh finger key for scripted presses (taps by name, the bot), apart from small keys.
    std::int64_t NextScriptKey() { return ++_scriptKey; }
    // Lifts every finger (focus lost, pause).
    void CancelAll();
    // The phone's back button (Escape on the desktop): seen by the frame after the press.
    void BackButton() { _backQueued = true; }
    bool backPressed() const { return _backPressed; }

    // The frame's touches, in the order the fingers landed.
    const std::vector<Touch>& touches() const { return _touches; }
    int touchCount() const { return static_cast<int>(_touches.size()); }
    const Touch* FindTouch(int fingerId) const;
    glm::vec2 mousePosition() const { return _mousePosition; }
    bool mouseHeld() const { return _mouseHeld; }

    // Screen size in pixels (the engine's Screen): the desktop sets the drawable size, headless
    // runs keep the portrait reference size.
    void SetScreenSize(glm::vec2 size);
    glm::vec2 screenSize() const;

    // Keyboard joystick placement, as fractions of the screen (origin) and of its shorter side.
    glm::vec2 keyboardOrigin{0.5f, 0.22f};
    float keyboardRadius = 0.2f;
    // Pixels the keys lean the finger. The steering joystick puts its full push here, so the keys
    // push it all the way at every window size; 0 leans by keyboardRadius instead.
    float keyboardReach = 0;

private:
    enum class Kind { Down, Move, Up, Lift, Cancel };
    struct Event {
        Kind kind;
        PointerSource source;
        std::int64_t key;
        glm::vec2 position;
    };
    struct Finger {
        PointerSource source;
        std::int64_t key;
        int touchIndex;
    };

    void Queue(Kind kind, PointerSource source, std::int64_t key, glm::vec2 position);
    bool Apply(const Event& e);  // false: keep the event for the next frame
    Touch* TouchOf(PointerSource source, std::int64_t key);
    int FreeFingerId() const;
    void UpdateKeyboardFinger();

    std::vector<Touch> _touches;
    std::vector<PointerSource> _touchSource;  // parallel to _touches
    std::vector<std::int64_t> _touchKey;
    std::vector<Event> _queue;
    glm::vec2 _mousePosition{0.0f};
    bool _mouseHeld = false;
    bool _keys[4] = {false, false, false, false};
    bool _keyboardFingerDown = false;
    std::int64_t _scriptKey = 1'000'000;
    bool _backQueued = false;
    bool _backPressed = false;
};

}  // namespace Engine

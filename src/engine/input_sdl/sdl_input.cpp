/*
 * Converts each SDL event into a call on the current runtime's InputSystem, with positions scaled
 * to drawable pixels and y flipped to point up. BeginFrame measures the window and leaves the
 * drawable size and scales in members that Process reads, so it has to run before the frame's
 * events are processed. The taken flags hold back new presses but let lifts through, so a finger
 * or key that went down earlier can still be released.
 */
#include "engine/input_sdl/sdl_input.h"

#include <SDL.h>

#include "engine/input/input_system.h"

namespace Engine {

void SdlInput::BeginFrame() {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    SDL_GL_GetDrawableSize(_window, &_drawableW, &_drawableH);
    // An empty drawable falls back to the window size, which makes both scales 1.
    if (_drawableW <= 0 || _drawableH <= 0) SDL_GetWindowSize(_window, &_drawableW, &_drawableH);
    _scaleX = ww > 0 ? static_cast<float>(_drawableW) / static_cast<float>(ww) : 1.0f;
    _scaleY = wh > 0 ? static_cast<float>(_drawableH) / static_cast<float>(wh) : 1.0f;
    InputSystem::Current().SetScreenSize(glm::vec2(_drawableW, _drawableH));
}

void SdlInput::Process(const SDL_Event& e, bool pointerTaken, bool keyboardTaken) {
    auto& input = InputSystem::Current();
    // Mouse events arrive in window units from the top-left. With a 400x800 window and an 800x1600
    // drawable the scales are 2, so (100, 200) becomes (200, 1600 - 400) = (200, 1200).
    auto mouse = [&](int x, int y) {
        return glm::vec2(static_cast<float>(x) * _scaleX, static_cast<float>(_drawableH) - static_cast<float>(y) * _scaleY);
    };
    // SDL gives finger positions as fractions of the window, so they need the drawable size but no
    // scale: y = 0.25 of 1600 lands at 1200.
    auto finger = [&](float x, float y) {
        return glm::vec2(x * static_cast<float>(_drawableW), (1.0f - y) * static_cast<float>(_drawableH));
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as a mouse; those come through their own events.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || pointerTaken) break;
            input.MouseButton(true, mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input.MouseButton(false, mouse(e.button.x, e.button.y));  // a lift always ends the finger
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.MouseMove(mouse(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
            if (!pointerTaken) input.PointerDown(PointerSource::Touch, e.tfinger.fingerId, finger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            input.PointerMove(PointerSource::Touch, e.tfinger.fingerId, finger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            input.PointerUp(PointerSource::Touch, e.tfinger.fingerId, finger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped because the key is already held.
            if (e.key.repeat || (keyboardTaken && e.type == SDL_KEYDOWN)) break;
            const bool down = e.type == SDL_KEYDOWN;
            switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_W: case SDL_SCANCODE_UP: input.Key(InputKey::Up, down); break;
                case SDL_SCANCODE_S: case SDL_SCANCODE_DOWN: input.Key(InputKey::Down, down); break;
                case SDL_SCANCODE_A: case SDL_SCANCODE_LEFT: input.Key(InputKey::Left, down); break;
                case SDL_SCANCODE_D: case SDL_SCANCODE_RIGHT: input.Key(InputKey::Right, down); break;
                case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_AC_BACK: if (down) input.BackButton(); break;
                default: break;
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.CancelAll();
            break;
        default:
            break;
    }
}

}  // namespace Engine

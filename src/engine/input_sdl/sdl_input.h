#pragma once
// Turns SDL's events into the touch list's plain events: real touches, the mouse's left button as
// one finger, WASD and the arrow keys as the keyboard joystick. Positions become drawable pixels
// with the origin at the bottom-left.
union SDL_Event;
struct SDL_Window;

namespace Engine {

class SdlInput {
public:
    explicit SdlInput(SDL_Window* window) : _window(window) {}
    // Sets the screen size from the window's drawable; call once per frame before stepping.
    void BeginFrame();
    // pointerTaken / keyboardTaken: a debug window has them, the game does not see them.
    void Process(const SDL_Event& event, bool pointerTaken = false, bool keyboardTaken = false);

private:
    float _scaleX = 1, _scaleY = 1;
    int _drawableW = 1, _drawableH = 1;
    SDL_Window* _window;
};

}  // namespace Engine

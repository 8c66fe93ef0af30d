#pragma once
// One finger on the screen, as the game reads it. Positions are screen pixels with the origin at
// the bottom-left corner and +y up, the convention every UI and control computation uses.
#include <glm/vec2.hpp>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;        // small and reused: the lowest id not held by another finger
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    glm::vec2 startPosition{0.0f};  // where the finger landed
};

// Where an outside event comes from; each source has its own fingers.
enum class PointerSource { Touch, Mouse, Keyboard, Script };

// The four directions of the keyboard joystick (WASD and the arrow keys on the desktop).
enum class InputKey { Up, Down, Left, Right };

}  // namespace Engine

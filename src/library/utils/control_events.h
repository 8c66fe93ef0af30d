#pragma once
// Bus records of the touch surface and the swipe zones (the control library sends them).
#include <glm/vec2.hpp>

namespace PebblewickGames::Library::Control {

struct TouchEvent {
    bool NewState = false;  // true on press, false on release
};

struct TouchFirstTapEvent {
    glm::vec2 SwipeOrigin{0, 0};
};

struct TouchTapEvent {
    float Length = 0;
    glm::vec2 SwipeOrigin{0, 0};
    glm::vec2 SwipeDestination{0, 0};
};

struct TouchUpEvent {
    float Length = 0;
    glm::vec2 SwipeOrigin{0, 0};
    glm::vec2 SwipeDestination{0, 0};
};

enum class SwipeDirections : int { Up = 0, Down = 1, Left = 2, Right = 3 };

struct TouchSwipeEvent {
    SwipeDirections SwipeDirection{};
    float SwipeAngle = 0;
    float SwipeLength = 0;
    glm::vec2 SwipeOrigin{0, 0};
    glm::vec2 SwipeDestination{0, 0};
};

enum class PWPossibleSwipeDirections : int { Up = 0, Down = 1, Left = 2, Right = 3 };

struct PWSwipeEvent {
    PWPossibleSwipeDirections SwipeDirection{};
    float SwipeAngle = 0;
    float SwipeLength = 0;
    glm::vec2 SwipeOrigin{0, 0};
    glm::vec2 SwipeDestination{0, 0};

    // Fills the shared record and sends a copy of it.
    static void Trigger(PWPossibleSwipeDirections direction, float angle, float length, glm::vec2 origin,
                        glm::vec2 destination);
    static PWSwipeEvent e;
};

}  // namespace PebblewickGames::Library::Control

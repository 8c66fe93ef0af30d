#pragma once
// The scripted finger of the headless players: it presses the screen and leans the following
// joystick towards a point of the ground, as a thumb would, relative to the game camera.
#include <glm/glm.hpp>

namespace PebblewickGames::Game::Bot {

class BotFinger {
public:
    // Leans towards `toward` (world, on the ground); `speed` 0..1 of full deflection.
    void Steer(glm::vec3 from, glm::vec3 toward, float speed);
    // Lifts the finger (the joystick lets go and the player stops).
    void Release();
    bool IsDown() const { return _down; }

private:
    bool _down = false;
    long long _liftedInFrame = -1;
    glm::vec2 _landing{540, 600};
};

}  // namespace PebblewickGames::Game::Bot

#pragma once
// A scripted player for headless runs: it plays through the real touch input (a scripted finger
// on the following joystick), walking a route through the station's named places, standing in a
// zone activator until it fires, and picking up and putting down stacks.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/bot/bot_finger.h"

namespace Engine {
class Runtime;
}

namespace PebblewickGames::Game::Bot {

struct BotOutcome {
    bool finished = false;      // every step done
    std::string failure;        // the step that timed out, if one did
    std::vector<std::string> reached;  // places walked to, in order
    glm::vec3 finalPosition{0.0f};
    int activations = 0;        // times the route's activator fired
    int maxCarried = 0;         // most stacks on the back at once
    int delivered = 0;          // stacks the drop point received
    int carriedAtEnd = 0;
    float seconds = 0;          // game time the route took
};

class StationBot {
public:
    // The route of the gas station site: the stack supply, the drop point, the car-wash activator
    // and the money patch, found by their object names in the loaded scene.
    explicit StationBot(Engine::Runtime& runtime, int stacksToCarry = 2);
    ~StationBot();

    // Once per frame, before the runtime steps.
    void BeforeFrame();
    bool Done() const { return _index >= _steps.size(); }
    const BotOutcome& Outcome() const { return _outcome; }

private:
    struct Step {
        std::string name;
        float timeout;
        std::function<bool()> run;  // true when the step is over
    };
    bool WalkTo(const std::string& place, float tolerance);
    bool Release();
    void Fail(const std::string& why);
    glm::vec3 PlayerPosition() const;
    int Carried() const;

    Engine::Runtime& _runtime;
    std::vector<Step> _steps;
    size_t _index = 0;
    float _stepStarted = -1;
    BotFinger _finger;
    int _activatorListener = -1;
    BotOutcome _outcome;
};

}  // namespace PebblewickGames::Game::Bot

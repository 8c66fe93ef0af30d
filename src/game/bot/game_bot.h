#pragma once
// A scripted player that plays the station for as long as it is run, through the touch input only:
// its finger leans the joystick, and everything else happens as it does for a player, by walking
// onto things and standing on them. It reads the station as a player reads the screen (pile sizes,
// tank levels, a truck waiting, prices on the patches) to choose what to do next:
//   - carry a hose it holds to the pump tank that needs it most, or a truck's hose to its tank;
//   - take a waiting truck's hose; take a rack hose to a pump tank that runs low;
//   - call a truck when the station tank runs low and money allows;
//   - collect money piles; stand on the patch of a zone it can afford until it is bought;
//   - now and then, open the price panel at the price board and tap the price back to the base;
//   - otherwise wait by the pumps, where the money lands;
//   - boxes picked up on the way go to the box drop (hands full of boxes take no hose).
// Everything it looks for is found by kind, so zones bought or added to the site are played too.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/nav/nav_mesh.h"
#include "game/bot/bot_finger.h"
#include "game/bot/bot_panels.h"

namespace Engine {
class Collider;
class Component;
class GameObject;
class Runtime;
}  // namespace Engine

namespace PebblewickGames::Game::Core {
class BuyableZone;
class StationManager;
class VehicleSplineMover;
class ZoneActivator;
}  // namespace PebblewickGames::Game::Core

namespace PebblewickGames::Game::Bot {

enum class BotTask : int {
    None = 0,
    CarryHoseToPump,
    CarryTruckHoseToTank,
    TakeTruckHose,
    FetchHose,
    CallTruck,
    CollectPile,
    BuyZone,
    SetPrice,
    Wait,
    CarryStack,
};
const char* BotTaskName(BotTask task);

struct GameBotStats {
    std::map<BotTask, int> started;   // goals begun, by task
    std::map<BotTask, int> finished;  // goals whose aim was reached
    std::map<BotTask, int> interrupted;  // goals set aside for a more urgent one
    int givenUp = 0;                  // goals dropped as stuck or timed out
    int priceTaps = 0;                // taps on the price panel's buttons
    int freeTrucksAsked = 0;          // free-truck offers taken (an ad watched)
    int freeTrucksDeclined = 0;       // free-truck offers closed
    std::vector<std::string> zonesBought;
};

class GameBot {
public:
    explicit GameBot(Engine::Runtime& runtime);
    ~GameBot();
    GameBot(const GameBot&) = delete;
    GameBot& operator=(const GameBot&) = delete;

    // Once per frame, before the runtime steps.
    void BeforeFrame();
    const GameBotStats& Stats() const { return _stats; }
    BotTask CurrentTask() const { return _goal.task; }
    // Logs every goal begun, reached or given up (for watching a run).
    bool LogGoals = false;

private:
    struct Goal {
        BotTask task = BotTask::None;
        Engine::Ref<Engine::Object> target;  // the thing the goal is about
        glm::vec3 spot{0.0f};                // where to go
        float tolerance = 0.4f;              // how near counts as there
        bool standStill = false;             // stop on the spot and wait there
        float startedAt = 0;
        float timeout = 30;
    };

    void Decide();
    // At the open price panel: one tap towards the price it wants, or the close button once there.
    void TapPrice();
    // While the free-truck offer is open: takes it or closes it, through its buttons. True while
    // it is open (the player is held and nothing else is done).
    bool AnswerFreeCallOffer();
    static float PriceWanted(const Core::StationManager& station);
    bool GoalDone() const;
    void Pursue();
    void Finish(bool reached);
    void GiveUp();
    void WalkTo(glm::vec3 spot, float tolerance);
    // The path to the spot on the navigation mesh, bent around the vehicles standing in the way
    // and the volumes that would act on the player passing through (a hose rack hands out a
    // hose) unless the goal is one of them.
    void Route(glm::vec3 spot);
    static std::vector<glm::vec3> NavPath(glm::vec3 from, glm::vec3 to);
    bool Choose(BotTask task, Engine::Object* target, glm::vec3 spot, float tolerance, bool standStill, float timeout);

    // Where a player stands to reach a component: the trigger volume wired to `method` on the
    // component's object, else the object's own trigger volume, else its position.
    glm::vec3 StandSpot(const Engine::Component& component, const char* method) const;
    void FindTriggers();
    glm::vec3 PlayerPosition() const;
    double Money() const;
    double Stars() const;
    // The pad that buys a free or an ad zone, while it can fill.
    static Core::ZoneActivator* ZonePad(const Core::BuyableZone& zone);

    Engine::Runtime& _runtime;
    glm::vec3 _startPosition;  // where the level put the player
    BotFinger _finger;
    Goal _goal;
    float _nextDecision = 0;
    // The path to the goal's spot, refreshed now and then.
    std::vector<glm::vec3> _corners;
    size_t _corner = 0;
    float _pathAt = -1;
    glm::vec3 _pathGoal{0.0f};
    // Stuck watch: where the player was when last checked.
    glm::vec3 _lastCheckPosition{0.0f};
    float _lastCheckAt = 0;
    // Stuck against something (a parked car, a corner): a step aside, then the path again.
    int _stuckCount = 0;
    float _sidestepUntil = -1;
    glm::vec3 _sidestep{0.0f};
    // Targets that could not be reached lately, and until when they are left alone.
    std::map<const Engine::Object*, float> _avoidUntil;
    // Trigger volume centres by (target object, method), and by object.
    std::map<std::pair<const Engine::GameObject*, std::string>, glm::vec3> _triggerByCall;
    std::map<const Engine::GameObject*, glm::vec3> _triggerByObject;
    struct Box {
        const Engine::Object* owner;
        glm::vec2 min, max;  // on the ground
    };
    static void AddBox(std::vector<Box>& boxes, const Engine::Component& owner, const Engine::Collider& volume,
                       float widen);
    // Where the vehicles out on the station stand now.
    void FindVehicleBoxes();
    std::vector<Box> _keepClear;
    std::vector<Box> _hoseClear;  // kept clear of while a hose is carried
    std::vector<Engine::Ref<Core::VehicleSplineMover>> _vehicles;
    std::vector<Box> _vehicleBoxes;
    // Whether the path goes round vehicles (given up for a goal that gets no nearer so), and the
    // nearest the goal has been, since when.
    bool _roundVehicles = true;
    float _nearest = 0;
    float _nearestAt = 0;
    float _triggersAt = -1;
    float _priceSetAt = -1000;   // when the price was last seen to
    bool _priceTapped = false;   // the panel was used on this visit
    BotPanels _panels;
    int _boughtListener = -1;
    GameBotStats _stats;
};

}  // namespace PebblewickGames::Game::Bot

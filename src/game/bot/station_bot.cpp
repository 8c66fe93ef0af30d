/*
 * Plays one fixed round of the station through the touch finger: fetch stacks, drop them, stand on
 * the car wash activator, then walk to the money zone. Each step is a function polled once per
 * frame by BeforeFrame until it returns true or its time runs out. Steps run strictly in order,
 * and the first failure ends the round. Results gather in _outcome, completed when the last step
 * ends.
 */
#include "game/bot/station_bot.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/core/characters/player.h"
#include "game/core/characters/stack_supply_point.h"
#include "game/core/zones/zone_activator.h"

namespace PebblewickGames::Game::Bot {

namespace Core = ::PebblewickGames::Game::Core;

namespace {
Engine::GameObject* Place(const std::string& name) { return Engine::GameObject::Find(name); }

Core::ZoneActivator* Activator() {
    Engine::GameObject* go = Place("ZoneActivator_CarWash");
    return go ? go->GetComponent<Core::ZoneActivator>() : nullptr;
}
}  // namespace

StationBot::StationBot(Engine::Runtime& runtime, int stacksToCarry) : _runtime(runtime) {
    // The listener captures this, so the destructor has to take it off again. Activations count
    // from construction on, not from the step that waits for them.
    if (Core::ZoneActivator* activator = Activator())
        _activatorListener = activator->OnZoneActivated().AddListener([this] { ++_outcome.activations; });
    _steps = {
        {"walk to StackSupply", 20, [this] { return WalkTo("StackSupply", 0.5f); }},
        {"pick stacks", 10, [this, stacksToCarry] { return Release() && Carried() >= stacksToCarry; }},
        {"walk to StackDrop", 20, [this] { return WalkTo("StackDrop", 0.5f); }},
        {"put stacks", 12, [this] { return Release() && Carried() == 0; }},
        {"walk to ZoneActivator_CarWash", 20, [this] { return WalkTo("ZoneActivator_CarWash", 0.4f); }},
        {"activate", 8, [this] { return Release() && _outcome.activations > 0; }},
        {"wait for the presentation", 10,
         [] {
             Core::Player* p = Core::Player::Instance();
             return p && p->CanMove();
         }},
        {"walk to MoneyZone_Pumps", 20, [this] { return WalkTo("MoneyZone_Pumps", 0.5f); }},
        {"rest", 2, [this] { return Release(); }},
    };
}

StationBot::~StationBot() {
    // The activator is looked up afresh instead of keeping a pointer, as it may be gone by now.
    if (_activatorListener >= 0)
        if (Core::ZoneActivator* activator = Activator()) activator->OnZoneActivated().RemoveListener(_activatorListener);
}

glm::vec3 StationBot::PlayerPosition() const {
    Core::Player* p = Core::Player::Instance();
    return p && p->Body() ? p->Body()->position() : glm::vec3(0.0f);
}

int StationBot::Carried() const {
    Core::Player* p = Core::Player::Instance();
    return p && p->ItemPicker ? p->ItemPicker->ItemCount() : 0;
}

// Returns true so that a step can chain it before its condition, keeping the finger lifted on each
// frame it waits.
bool StationBot::Release() {
    _finger.Release();
    return true;
}

bool StationBot::WalkTo(const std::string& place, float tolerance) {
    Engine::GameObject* go = Place(place);
    if (!go) {
        Fail("no object named " + place);
        return false;
    }
    const glm::vec3 from = PlayerPosition();
    // Distance is measured on the ground, so a marker's height cannot keep the player from
    // arriving. It also sets the strength of the lean: 0.75 away gives 0.5, and 1.5 or more gives
    // the full 1.0.
    glm::vec3 d = go->transform().position() - from;
    d.y = 0;
    if (glm::length(d) <= tolerance) {
        Release();
        _outcome.reached.push_back(place);
        return true;
    }
    // Slow down near the goal so the last frame does not overshoot it.
    _finger.Steer(from, go->transform().position(), std::clamp(glm::length(d) / 1.5f, 0.25f, 1.0f));
    return false;
}

void StationBot::Fail(const std::string& why) {
    // Keeps the first reason: after a missing object, the same frame's timeout check may fail
    // again.
    if (_outcome.failure.empty()) _outcome.failure = why;
    Engine::Log::Warning("Bot: {}", why);
    Release();
    // Skips the remaining steps, so BeforeFrame fills in the outcome in this same frame.
    _index = _steps.size();
}

void StationBot::BeforeFrame() {
    if (Done()) return;
    const float now = Engine::Time::time();
    if (_stepStarted < 0) _stepStarted = now;
    _outcome.maxCarried = std::max(_outcome.maxCarried, Carried());
    Step& step = _steps[_index];
    // At most one step completes per frame, and success is tested before the timeout, so a step
    // done on its last frame still counts.
    if (step.run()) {
        ++_index;
        _stepStarted = now;
    } else if (now - _stepStarted > step.timeout) {
        Fail("timed out: " + step.name);
    }
    if (Done()) {
        _outcome.finished = _outcome.failure.empty();
        _outcome.finalPosition = PlayerPosition();
        _outcome.carriedAtEnd = Carried();
        if (Engine::GameObject* go = Place("StackDrop"))
            if (auto* drop = go->GetComponent<Core::StackDropPoint>()) _outcome.delivered = drop->ReceivedCount();
        _outcome.seconds = now;
    }
}

}  // namespace PebblewickGames::Game::Bot

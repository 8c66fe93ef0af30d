#pragma once
// The real gas station site, headless, with saves in a temporary folder and a scripted finger on
// the touch surface (which the following joystick reads).
#include <string>

#include <glm/glm.hpp>

#include <map>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/io/data_folder.h"
#include "game/boot/component_catalog.h"
#include "game/core/characters/player.h"
#include "support/set_fields.h"
#include "support/game_runtime.h"
#include <gtest/gtest.h>

namespace StationTesting {

using namespace PebblewickGames::Game::Core;
using Testing::SetFields;


struct StationWorld : Testing::GameRuntime {
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr glm::vec2 kLanding{540, 600};
    static constexpr float kMaxRange = 150;  // the scene's joystick range

    Player* player = nullptr;

    StationWorld() : GameRuntime("forecourt-station") { Load(); }
    // A restart: the site on the saves a first world left.
    explicit StationWorld(const Testing::SavesIn& saves) : GameRuntime(saves) { Load(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(kFrame);
    }
    // Steps whole frames for about `seconds` of real time.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    Engine::Transform& Body() const { return *player->Body(); }
    glm::vec3 BodyPosition() const { return Body().position(); }
    // Puts the body somewhere at once (the physics world sees it at the next step).
    void Teleport(glm::vec3 p) const { Body().SetPosition(p); }

    // The finger: it lands at kLanding, then sits at `stick` (joystick units, full scale 1) from there.
    void Press() { Engine::InputSystem::Current().PointerDown(Engine::PointerSource::Script, 1, kLanding); }
    void Stick(glm::vec2 stick) {
        Engine::InputSystem::Current().PointerMove(Engine::PointerSource::Script, 1, kLanding + stick * kMaxRange);
    }
    void Lift() { Engine::InputSystem::Current().PointerUp(Engine::PointerSource::Script, 1, kLanding); }

    template <class T>
    T* Find(const std::string& name) const {
        Engine::GameObject* go = Engine::GameObject::Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }

private:
    void Load() {
        rt.scenes().LoadScene("gas_station_1");
        Frames(2);
        player = Player::Instance();
    }
};

}  // namespace StationTesting

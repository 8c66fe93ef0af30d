#pragma once
// The real gas station site, headless, with its level started and saves in a temporary folder; the
// customer cars that are out on the station's paths, and frame steps of an exact binary length.
// Unless asked for a first play, the player has laid the first hose (cars come to the pumps).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/core/characters/player.h"
#include "game/core/flow/level_manager.h"
#include "game/core/station/customer_in_vehicle.h"
#include "game/core/station/station_manager.h"
#include "game/core/zones/gas_pumper.h"
#include "game/core/zones/gas_zone.h"
#include "support/game_runtime.h"
#include <gtest/gtest.h>

namespace StationSiteTesting {

using namespace PebblewickGames::Game::Core;

struct StationSite : Testing::GameRuntime {
    StationManager* station = nullptr;

    explicit StationSite(bool startLevel = true, bool firstHoseLaid = true) : GameRuntime("forecourt-station-site") {
        rt.scenes().LoadScene("gas_station_1");
        Frames(2, 1.0f / 64);
        station = StationManager::Instance();
        if (firstHoseLaid) station->OnHoseAttachedToGasTank();
        if (startLevel) LevelManager::Instance()->StartLevel();
    }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) rt.Step(dt);
    }
    // Steps of 1/64 s (exact in binary) for about `seconds`.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 64 + 0.5f), 1.0f / 64); }

    GasZone* Pump(int n) const {
        Engine::GameObject* go = Engine::GameObject::Find("GasZone_Pump" + std::to_string(n));
        return go ? go->GetComponent<GasZone>() : nullptr;
    }
    // The player stands at `p` (on the ground) for `seconds`.
    void Stand(glm::vec3 p, float seconds) {
        Player::Instance()->Body()->SetPosition(glm::vec3(p.x, 0, p.z));
        Seconds(seconds);
    }
    // The middle of a trigger volume, where the player stands to be in it.
    static glm::vec3 ZoneCentre(Engine::GameObject& zone) {
        auto* box = zone.GetComponent<Engine::BoxCollider>();
        return zone.transform().TransformPoint(box ? box->center() : glm::vec3(0));
    }
    // The player takes the pump's VIP hose at the pump and carries it to the car's filler.
    void BringVIPHose(GasZone& pump) {
        GasPumper& hose = *pump.GasPumperVIP();
        Stand(ZoneCentre(hose.GasFrom()->gameObject()), 0.25f);
        Stand(ZoneCentre(hose.GasTo()->GasHoseAttachPoint()->gameObject()), 0.25f);
    }
    // Every customer car now out of its pool, in pool order.
    static std::vector<CustomerInVehicle*> Cars() {
        std::vector<CustomerInVehicle*> out;
        for (CustomerInVehicle* c : Engine::FindObjectsOfType<CustomerInVehicle>())
            if (c->gameObject().activeInHierarchy()) out.push_back(c);
        return out;
    }
};

}  // namespace StationSiteTesting

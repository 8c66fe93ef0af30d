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
#include "game/core/flow/level_manager.h"
#include "game/core/station/customer_in_vehicle.h"
#include "game/core/station/station_manager.h"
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
    // Every customer car now out of its pool, in pool order.
    static std::vector<CustomerInVehicle*> Cars() {
        std::vector<CustomerInVehicle*> out;
        for (CustomerInVehicle* c : Engine::FindObjectsOfType<CustomerInVehicle>())
            if (c->gameObject().activeInHierarchy()) out.push_back(c);
        return out;
    }
};

}  // namespace StationSiteTesting

#pragma once
// What every test of the real game starts from: a runtime on the repository's assets with every
// game component registered, and its saves in a fresh temporary folder (never the user's).
//
//   struct MyWorld : Testing::GameRuntime {
//       MyWorld() : GameRuntime("forecourt-my") { rt.scenes().LoadScene("gas_station_1"); }
//   };
#include <string>

#include "engine/core/runtime.h"
#include "engine/io/data_folder.h"
#include "game/boot/component_catalog.h"
#include "support/temp_dir.h"

namespace Testing {

// Runtime options that read the repository's assets (every test target defines the folder).
inline Engine::RuntimeOptions GameAssetsOptions() {
    Engine::RuntimeOptions o;
    o.assetsDir = FORECOURT_TEST_ASSETS;
    return o;
}

struct GameRuntime {
    TempDir saves;
    Engine::Runtime rt{GameAssetsOptions()};

    explicit GameRuntime(const std::string& savesPrefix = "forecourt-game") : saves(savesPrefix) {
        PebblewickGames::Game::Boot::RegisterAllComponents(rt.registry());
        rt.GetOrAddSystem<Engine::Storage>().SetDataFolder(saves.path());
    }
};

}  // namespace Testing

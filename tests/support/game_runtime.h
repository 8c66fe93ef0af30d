#pragma once
// What every test of the real game starts from: a runtime on the repository's assets with every
// game component registered, and its saves in a fresh temporary folder (never the user's).
//
//   struct MyWorld : Testing::GameRuntime {
//       MyWorld() : GameRuntime("forecourt-my") { rt.scenes().LoadScene("gas_station_1"); }
//   };
//
// A restart is a second runtime on the first one's saves: GameRuntime(Testing::SavesIn{dir.path()}).
#include <filesystem>
#include <optional>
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

// A saves folder the test owns, so that it outlives one runtime.
struct SavesIn {
    std::filesystem::path folder;
};

struct GameRuntime {
    // Declared before the runtime: its last writes land before the folder is removed.
    std::optional<TempDir> ownSaves;
    std::filesystem::path savesFolder;
    Engine::Runtime rt{GameAssetsOptions()};

    // Saves in a fresh folder of its own, removed with it.
    explicit GameRuntime(const std::string& savesPrefix = "forecourt-game")
        : ownSaves(std::in_place, savesPrefix), savesFolder(ownSaves->path()) {
        Boot();
    }
    explicit GameRuntime(const SavesIn& saves) : savesFolder(saves.folder) { Boot(); }

private:
    void Boot() {
        PebblewickGames::Game::Boot::RegisterAllComponents(rt.registry());
        rt.GetOrAddSystem<Engine::Storage>().SetDataFolder(savesFolder);
    }
};

}  // namespace Testing

#pragma once
// A headless runtime whose data folder is a fresh temporary folder, with empty remote settings,
// and a progress manager created the way a scene creates it (fields set before it wakes).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/io/data_folder.h"
#include "engine/io/preference_store.h"
#include "engine/services/remote_settings.h"
#include "game/core/progress/progress_manager.h"
#include "support/remote_settings_text.h"
#include "support/temp_dir.h"

namespace ProgressTesting {

using namespace PebblewickGames::Game::Core;

struct World {
    explicit World(const std::string& remoteJson = "{}") {
        Engine::Storage::Current().SetDataFolder(dir.path());
        Testing::UseRemoteSettings(remoteJson);
    }

    ProgressManager* Start(int moneyStart = 100) {
        auto* go = Engine::GameObject::Create("ProgressManager");
        go->SetActive(false);
        auto* pm = go->AddComponent<ProgressManager>();
        pm->MoneyStart = moneyStart;
        pm->Levels = {{"gas_station_1", 11}, {"gas_station_2", 12}, {"gas_station_3", 13}};
        go->SetActive(true);  // Awake: load or build, repair, write
        return pm;
    }

    Engine::PreferenceStore& prefs() { return Engine::Storage::Current().preferences(); }
    std::string Stored() { return prefs().GetString(ProgressManager::PlayerDataPrefKey).value_or(""); }
    void Store(const std::string& text) { prefs().SetString(ProgressManager::PlayerDataPrefKey, text); }

    // Whole frames of 1/60 s until `seconds` of real time have passed.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) rt.Step(1.0f / 60.0f);
    }

    // Files below the data folder whose name starts with `prefix`.
    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix, const std::filesystem::path& sub = {}) {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(dir.path() / sub, ec)) {
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        }
        return out;
    }

    Testing::TempDir dir;
    Engine::Runtime rt;
};

}  // namespace ProgressTesting

#pragma once
// The real gas station site, headless, saving into a folder that may outlive it (to restart on the
// same saves), with the sound recorder and the pause menu at hand.
#include <filesystem>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/io/data_folder.h"
#include "engine/ui/ui_automation.h"
#include "game/boot/component_catalog.h"
#include "game/core/ui/pause_menu.h"

namespace FeelTesting {

using namespace PebblewickGames::Game::Core;

struct FeelWorld {
    static constexpr float kFrame = 1.0f / 60.0f;

    Engine::Runtime rt{Options()};

    explicit FeelWorld(const std::filesystem::path& saves) {
        PebblewickGames::Game::Boot::RegisterAllComponents(rt.registry());
        rt.GetOrAddSystem<Engine::Storage>().SetDataFolder(saves);
        rt.scenes().LoadScene("gas_station_1");
        Frames(2);
    }
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions o;
        o.assetsDir = FORECOURT_TEST_ASSETS;
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(kFrame);
    }
    // A press and its lift on a UI element by name, and the frames it takes to show.
    bool Tap(const std::string& name) {
        if (!Engine::UiAutomation::Tap(name)) return false;
        Frames(3);
        return true;
    }
    Engine::Audio& audio() { return Engine::Audio::Current(); }
    PauseMenu& menu() { return *Engine::FindObjectOfType<PauseMenu>(); }
    bool Shown(const std::string& name) {
        Engine::GameObject* go = Engine::GameObject::Find(name);
        return go && go->activeInHierarchy();
    }
};

}  // namespace FeelTesting

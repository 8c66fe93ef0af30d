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
#include "engine/ui/ui_automation.h"
#include "game/core/ui/pause_menu.h"
#include "support/game_runtime.h"

namespace FeelTesting {

using namespace PebblewickGames::Game::Core;

struct FeelWorld : Testing::GameRuntime {
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit FeelWorld(const std::filesystem::path& saves) : GameRuntime(Testing::SavesIn{saves}) {
        rt.scenes().LoadScene("gas_station_1");
        Frames(2);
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

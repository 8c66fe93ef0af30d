#pragma once
// A headless game on the real assets with its saves in a temporary folder, and a recorder of the
// level and scene events it sends.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/io/data_folder.h"
#include "game/boot/component_catalog.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "library/utils/library_events.h"
#include "support/game_runtime.h"

namespace FlowTesting {

using namespace PebblewickGames::Game::Core;
namespace LibUtils = PebblewickGames::Library::Utils;

// Records LevelEvent and SceneEvent as short texts, in the order sent, with the scene then active.
class EventRecorder : public LibUtils::EventListener<LevelEvent>, public LibUtils::EventListener<LibUtils::SceneEvent> {
public:
    EventRecorder() {
        LibUtils::EventManager::AddListener<LevelEvent>(this);
        LibUtils::EventManager::AddListener<LibUtils::SceneEvent>(this);
    }
    ~EventRecorder() override {
        LibUtils::EventManager::RemoveListener<LevelEvent>(this);
        LibUtils::EventManager::RemoveListener<LibUtils::SceneEvent>(this);
    }
    void OnPWEvent(LevelEvent e) override {
        static const char* names[] = {"Opened", "Started", "PreCompleted", "PreFailed", "Completed", "Failed"};
        log.push_back(std::string("Level.") + names[static_cast<int>(e.EventType)]);
        lastTally = e.ItemsGained;
        times.push_back(Engine::Runtime::Current().time().time);
    }
    void OnPWEvent(LibUtils::SceneEvent) override {
        log.push_back("Scene.Unloaded");
        times.push_back(Engine::Runtime::Current().time().time);
    }
    std::vector<std::string> log;
    std::vector<double> times;
    std::shared_ptr<std::map<ItemType, double>> lastTally;
};

struct GameWorld : Testing::GameRuntime {
    GameWorld() : GameRuntime("forecourt-flow") {}
    std::string SceneName() const {
        Engine::Scene* s = const_cast<Engine::Runtime&>(rt).activeScene();
        return s ? s->name() : "";
    }
    void Frame() { rt.Step(1.0f / 60.0f); }
    // Steps until the active scene has that name; false after maxFrames.
    bool RunUntilScene(const std::string& name, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (SceneName() == name) return true;
            Frame();
        }
        return SceneName() == name;
    }
};

}  // namespace FlowTesting

/*
 * Runs scene loads as coroutines that share the _levelLoading flag. LoadLevel takes the flag and
 * starts ILoad, and drops requests while the flag is set. ILoadAsynchronously is awaited by its
 * caller, takes the flag itself and polls the load each frame until the scene may activate. Both
 * coroutines clear the flag when they end.
 */
#include "game/core/flow/level_load_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "library/utils/event_manager.h"
#include "library/utils/library_events.h"

namespace PebblewickGames::Game::Core {

using Library::Utils::EventManager;

void LevelLoadManager::LoadLevel(const std::string& levelName, float loadDelay) {
    if (_levelLoading || levelName.empty()) return;
    // Set before the coroutine starts, so a second call in the same frame is already dropped.
    _levelLoading = true;
    StartCoroutine(ILoad(levelName, loadDelay));
}

// The name is taken by value because the coroutine resumes after the caller's string may be gone.
Engine::Task LevelLoadManager::ILoad(std::string levelName, float loadDelay) {
    co_await Engine::NextFrame{};
    Engine::Log::Info("Loading Level: {}", levelName);
    co_await Engine::WaitForSeconds{loadDelay};
    // Sent before LoadScene, so that listeners are told while the old scene is still there.
    EventManager::TriggerEvent(Library::Utils::SceneEvent(Library::Utils::SceneEventType::Unloaded));
    Engine::SceneManager::Instance().LoadScene(levelName);
    _levelLoading = false;
}

Engine::Task LevelLoadManager::ILoadAsynchronously(std::string levelName, float loadDelay,
                                                   std::function<void(float)> progressAction) {
    _levelLoading = true;  // one load at a time, this one included
    co_await Engine::NextFrame{};
    Engine::Log::Info("Loading Level: {}", levelName);
    _levelLoadOperation = Engine::SceneManager::Instance().LoadSceneAsync(levelName);
    if (!_levelLoadOperation) {
        _levelLoading = false;
        co_return;
    }
    _levelLoadOperation->SetAllowSceneActivation(false);
    const double started = Engine::Time::timeAsDouble();
    for (;;) {
        if (progressAction) progressAction(_levelLoadOperation->progress());
        // Both conditions must hold: with loadDelay 1, a load that reaches 0.9 after 0.4 s keeps
        // polling until 1 s has passed since it began.
        if (_levelLoadOperation->progress() >= 0.9f && Engine::Time::timeAsDouble() - started >= loadDelay) {
            if (progressAction) progressAction(_levelLoadOperation->progress());
            _levelLoadOperation->SetAllowSceneActivation(true);
            _levelLoading = false;
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

Engine::Scene* LevelLoadManager::GetCurrentScene() const { return Engine::SceneManager::Instance().GetActiveScene(); }

std::string LevelLoadManager::GetCurrentSceneName() const {
    Engine::Scene* s = GetCurrentScene();
    return s ? s->name() : std::string();
}

std::string LevelLoadManager::GetSceneNameByIndex(int index) const {
    const auto& scenes = Engine::SceneManager::Instance().buildScenes();
    // An index outside the build list gives an empty name, which LoadLevel ignores.
    if (index < 0 || index >= static_cast<int>(scenes.size())) return {};
    return scenes[static_cast<size_t>(index)];
}

}  // namespace PebblewickGames::Game::Core

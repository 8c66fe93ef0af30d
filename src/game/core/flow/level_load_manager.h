#pragma once
// Performs scene loads, one at a time: the splash screen's asynchronous load of the saved level and
// every in-game load (zone changes, restarts).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/task.h"
#include "library/utils/singleton.h"

namespace Engine {
class AsyncOperation;
class Scene;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class LevelLoadManager : public Library::Utils::PersistentSingleton<LevelLoadManager> {
public:
    // Ignored while a load runs or for an empty name.
    void LoadLevel(const std::string& levelName, float loadDelay);
    bool IsLoading() const { return _levelLoading; }

    // Waits a frame and loadDelay seconds of game time, sends SceneEvent(Unloaded), loads at once.
    virtual Engine::Task ILoad(std::string levelName, float loadDelay);
    // Loads with activation held back until the load is ready and loadDelay seconds have passed;
    // progressAction gets the load progress (0 to 1) every frame.
    virtual Engine::Task ILoadAsynchronously(std::string levelName, float loadDelay,
                                             std::function<void(float)> progressAction);

    Engine::Scene* GetCurrentScene() const;
    std::string GetCurrentSceneName() const;
    std::string GetSceneNameByIndex(int index) const;

private:
    std::shared_ptr<Engine::AsyncOperation> _levelLoadOperation;
    bool _levelLoading = false;
};

}  // namespace PebblewickGames::Game::Core

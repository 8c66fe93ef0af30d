/*
 * Picks the scene to open from saved progress and loads it behind the splash. Start sets the
 * clock, draws an empty bar and starts ILoadScene, which hands the name to LevelLoadManager and
 * has ShowProgress called back each frame. A LevelLoadManager must exist by then.
 */
#include "game/core/flow/splash_manager.h"

#include <algorithm>

#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "game/core/flow/level_load_manager.h"
#include "game/core/progress/progress_manager.h"

namespace PebblewickGames::Game::Core {

void SplashManager::Fields(Engine::FieldVisitor& v) {
    v("MinLoadingTimeToStartGame", MinLoadingTimeToStartGame);
    v("OnLoadProgress", OnLoadProgress);
    v("LoadingBar", LoadingBar);
}

void SplashManager::ShowProgress(float progress) {
    // Loading is ready at 0.9, but the level only comes up after the minimum time: the bar shows
    // whichever of the two is further behind, so it is full when the level appears.
    if (LoadingBar) {
        const float loaded = progress / 0.9f;
        // With a minimum of 2 s, a load that is ready after 0.5 s gives loaded 1 and waited 0.25,
        // so the bar stands at a quarter. A minimum of 0 counts as fully waited, which avoids
        // dividing by it.
        const float waited = MinLoadingTimeToStartGame > 0
                                 ? static_cast<float>(Engine::Time::timeAsDouble() - _startTime) / MinLoadingTimeToStartGame
                                 : 1.0f;
        LoadingBar->SetFillAmount(std::min(loaded, waited));
    }
    OnLoadProgress.Invoke(progress);
}

void SplashManager::Start() {
    // Must come before ShowProgress, which measures the waited share from it.
    _startTime = Engine::Time::timeAsDouble();
    ShowProgress(0);
    StartCoroutine(ILoadScene());
}

Engine::Task SplashManager::ILoadScene() {
    ProgressManager* progress = ProgressManager::Instance();
    std::string name = progress ? progress->GetLevelToLoad() : std::string();
    if (!Engine::SceneManager::Instance().SceneExists(name)) {
        Engine::Log::Warning("Level from progress not exits!. Loading first scene...");
        if (progress) {
            // The stored level is reset too, so progress does not go on naming a scene that cannot
            // be found.
            progress->SetLevel(1);
            if (const LevelProgress* first = progress->GetFirstLevelProgress()) name = first->LevelName;
        }
    }
    LevelLoadManager* loader = LevelLoadManager::Instance();
    co_await loader->ILoadAsynchronously(name, MinLoadingTimeToStartGame,
                                         [this](float p) { ShowProgress(p); });
}

}  // namespace PebblewickGames::Game::Core

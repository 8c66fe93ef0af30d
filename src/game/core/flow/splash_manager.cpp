#include "game/core/flow/splash_manager.h"

#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "game/core/flow/level_load_manager.h"
#include "game/core/progress/progress_manager.h"

namespace PebblewickGames::Game::Core {

void SplashManager::Fields(Engine::FieldVisitor& v) {
    v("MinLoadingTimeToStartGame", MinLoadingTimeToStartGame);
    v("OnLoadProgress", OnLoadProgress);
}

void SplashManager::Start() { StartCoroutine(ILoadScene()); }

Engine::Task SplashManager::ILoadScene() {
    ProgressManager* progress = ProgressManager::Instance();
    std::string name = progress ? progress->GetLevelToLoad() : std::string();
    if (!Engine::SceneManager::Instance().SceneExists(name)) {
        Engine::Log::Warning("Level from progress not exits!. Loading first scene...");
        if (progress) {
            progress->SetLevel(1);
            if (const LevelProgress* first = progress->GetFirstLevelProgress()) name = first->LevelName;
        }
    }
    LevelLoadManager* loader = LevelLoadManager::Instance();
    co_await loader->ILoadAsynchronously(name, MinLoadingTimeToStartGame,
                                         [this](float p) { OnLoadProgress.Invoke(p); });
}

}  // namespace PebblewickGames::Game::Core

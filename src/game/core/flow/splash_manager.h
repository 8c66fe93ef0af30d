#pragma once
// The splash scene's loader: brings up the level named in progress once it is loaded and the splash
// has shown for at least MinLoadingTimeToStartGame seconds.
#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/task.h"

namespace Engine {
class Image;
}

namespace PebblewickGames::Game::Core {

class SplashManager : public Engine::Behaviour {
public:
    float MinLoadingTimeToStartGame = 1;
    // The load progress (0 to 1) every frame: the splash scene binds its loading bar here.
    Engine::CallbackList<float> OnLoadProgress;
    // A filled image that shows the progress (optional).
    Engine::Ref<Engine::Image> LoadingBar;

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    Engine::Task ILoadScene();
    void ShowProgress(float progress);
    double _startTime = 0;
};

}  // namespace PebblewickGames::Game::Core

#pragma once
// A short camera presentation: wait, cut to a camera (the player held still), act, cut back.
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "game/core/flow/gameplay_interfaces.h"

namespace Engine {
class VirtualCamera;
}

namespace PebblewickGames::Game::Core {

class CameraFocuser : public Engine::Behaviour, public IPlayerStopper, public IOnBoarding {
public:
    void FocusCamera(bool isOnboarding);
    void FocusCamera(bool isOnboarding, std::function<void()> actionOnFocus, std::function<void()> actionOnUnFocus);
    Engine::CallbackList<>& OnFocusCamera() { return _onFocusCamera; }

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

private:
    Engine::Task IFocusCamera(bool isOnboarding, std::function<void()> actionOnFocus,
                              std::function<void()> actionOnUnFocus);

    Engine::Ref<Engine::VirtualCamera> _cameraToFocus;
    float _cameraDelayBeforeMove = 0;
    float _cameraUnlockDelay = 2;
    float _cameraRestoreDelay = 2;
    Engine::CallbackList<> _onFocusCamera;
};

}  // namespace PebblewickGames::Game::Core

#pragma once
// A short camera presentation: wait, cut to a camera (the player held still), act, cut back.
// A focuser switched off mid-presentation (its pooled car went back) cuts back at once and still
// runs the unfocus action, so neither the player nor the onboarding slot is left held.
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

    bool IsPresenting() const { return _presenting; }

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void OnDisable() override;

private:
    // The cut back and the unfocus action, once per presentation.
    void FinishPresentation(float stopperDelay);

    Engine::Task IFocusCamera(bool isOnboarding, std::function<void()> actionOnFocus,
                              std::function<void()> actionOnUnFocus);

    Engine::Ref<Engine::VirtualCamera> _cameraToFocus;
    float _cameraDelayBeforeMove = 0;
    float _cameraUnlockDelay = 2;
    float _cameraRestoreDelay = 2;
    Engine::CallbackList<> _onFocusCamera;

    bool _presenting = false;
    bool _focused = false;
    bool _holdsOnBoarding = false;
    std::function<void()> _actionOnUnFocus;
};

}  // namespace PebblewickGames::Game::Core

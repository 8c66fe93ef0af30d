#include "game/core/ui/camera_focuser.h"

#include "engine/camera/virtual_camera.h"
#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "game/core/flow/gameplay_controller.h"

namespace PebblewickGames::Game::Core {

void CameraFocuser::FocusCamera(bool isOnboarding) { FocusCamera(isOnboarding, nullptr, nullptr); }

void CameraFocuser::FocusCamera(bool isOnboarding, std::function<void()> actionOnFocus,
                                std::function<void()> actionOnUnFocus) {
    StartCoroutine(IFocusCamera(isOnboarding, std::move(actionOnFocus), std::move(actionOnUnFocus)));
}

Engine::Task CameraFocuser::IFocusCamera(bool isOnboarding, std::function<void()> actionOnFocus,
                                         std::function<void()> actionOnUnFocus) {
    GameplayController* gameplay = GameplayController::Instance();
    // Refused presentations still act at once, so callers never wait for ever.
    if (!_cameraToFocus || !gameplay || (isOnboarding && !gameplay->AddOnBoarding(this))) {
        if (actionOnFocus) actionOnFocus();
        _onFocusCamera.Invoke();
        if (actionOnUnFocus) actionOnUnFocus();
        co_return;
    }
    co_await Engine::WaitForSeconds{_cameraDelayBeforeMove};
    gameplay->FocusToCamera(_cameraToFocus.Get(), this);
    co_await Engine::WaitForSeconds{_cameraUnlockDelay};
    if (actionOnFocus) actionOnFocus();
    _onFocusCamera.Invoke();
    co_await Engine::WaitForSeconds{_cameraRestoreDelay};
    gameplay->UnFocusCamera(_cameraToFocus.Get(), this, 0.75f);
    if (actionOnUnFocus) actionOnUnFocus();
    if (isOnboarding) {
        co_await Engine::WaitForSeconds{0.75f};
        gameplay->RemoveOnBoarding(this, 0);
    }
}

void CameraFocuser::Fields(Engine::FieldVisitor& v) {
    v("_cameraToFocus", _cameraToFocus);
    v("_cameraDelayBeforeMove", _cameraDelayBeforeMove);
    v("_cameraUnlockDelay", _cameraUnlockDelay);
    v("_cameraRestoreDelay", _cameraRestoreDelay);
    v("_onFocusCamera", _onFocusCamera);
}

void CameraFocuser::Methods(Engine::MethodVisitor& m) {
    m("FocusCamera", [this](bool isOnboarding) { FocusCamera(isOnboarding); });
}

}  // namespace PebblewickGames::Game::Core

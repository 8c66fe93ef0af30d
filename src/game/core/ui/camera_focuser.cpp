/*
 * Runs a timed camera presentation as a coroutine and notes in flags what it has taken: the
 * presentation itself, the camera and the onboarding slot. FinishPresentation gives back just what
 * the flags name, whether the coroutine reaches its end or the component is disabled. A call made
 * while a presentation runs is refused, but its callbacks still run.
 */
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
    if (!_cameraToFocus || !gameplay || _presenting || (isOnboarding && !gameplay->AddOnBoarding(this))) {
        if (actionOnFocus) actionOnFocus();
        _onFocusCamera.Invoke();
        if (actionOnUnFocus) actionOnUnFocus();
        co_return;
    }
    // Set before the first wait, so a second call during that delay is already refused.
    _presenting = true;
    // AddOnBoarding stands last in the test above, so a refusal for another reason does not claim
    // the slot.
    _holdsOnBoarding = isOnboarding;
    // Kept in a member, not just in the coroutine, so that OnDisable can run it too.
    _actionOnUnFocus = std::move(actionOnUnFocus);
    co_await Engine::WaitForSeconds{_cameraDelayBeforeMove};
    gameplay->FocusToCamera(_cameraToFocus.Get(), this);
    // Until here a disable must not cut back, because the camera was not yet taken.
    _focused = true;
    co_await Engine::WaitForSeconds{_cameraUnlockDelay};
    if (actionOnFocus) actionOnFocus();
    _onFocusCamera.Invoke();
    co_await Engine::WaitForSeconds{_cameraRestoreDelay};
    // The player is freed 0.75 s after the cut back, and an onboarding slot with him.
    FinishPresentation(0.75f);
}

void CameraFocuser::FinishPresentation(float stopperDelay) {
    // Makes a second call do nothing, for example a disable after the coroutine has finished.
    if (!_presenting) return;
    _presenting = false;
    GameplayController* gameplay = GameplayController::Existing();  // gone too when the scene unloads
    if (_focused && gameplay) gameplay->UnFocusCamera(_cameraToFocus.Get(), this, stopperDelay);
    _focused = false;
    if (_holdsOnBoarding && gameplay) gameplay->RemoveOnBoarding(this, stopperDelay);
    _holdsOnBoarding = false;
    // Moved out first: the action may start the next presentation.
    std::function<void()> action = std::move(_actionOnUnFocus);
    // A moved-from std::function has no specified value, so it is emptied before the action can
    // store a new one.
    _actionOnUnFocus = nullptr;
    if (action) action();
}

void CameraFocuser::OnDisable() { FinishPresentation(0.75f); }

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

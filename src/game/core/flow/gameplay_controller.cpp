/*
 * Keeps the state that decides whether the player may act, and passes level events on to the
 * player and the level manager. Onboarding holds a single slot, and taking or clearing it also
 * adds or removes this controller as an interstitial blocker. Stoppers form a list that camera
 * focus uses as well. Delayed removals and confetti run as coroutines, which check again after
 * their wait because the state may have changed meanwhile.
 */
#include "game/core/flow/gameplay_controller.h"

#include <algorithm>

#include "engine/camera/virtual_camera.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "game/core/flow/level_bound.h"
#include "game/core/flow/level_finish.h"
#include "game/core/flow/level_manager.h"

namespace PebblewickGames::Game::Core {

void GameplayController::Fields(Engine::FieldVisitor& v) {
    v("Player", Player);
    v("LevelContainer", LevelContainer);
    v("GroundPoint", GroundPoint);
    v("ConfettiStartDelay", ConfettiStartDelay);
    v("Confetties", Confetties);
}

void GameplayController::Methods(Engine::MethodVisitor& m) {
    m("LevelFailed", [this] { LevelFailed(); });
    m("LevelSuccess", [this] { LevelSuccess(); });
    m("ShowConfetties", [this] { ShowConfetties(); });
}

void GameplayController::Awake() { Singleton::Awake(); }

// The flag is static and is not set back, so it stays true for the controllers of later scenes.
void GameplayController::Start() { _isLoadedBefore = true; }

// The blocker list outlives the level scene: a scene that goes while a sequence runs (a zone
// change within a delayed removal) must not leave interstitials blocked for the rest of the run.
void GameplayController::OnDestroy() {
    if (_currentlyOnBoarding) ClearOnBoarding(_currentlyOnBoarding);
}

int GameplayController::StarReached() const {
    // Tested from the highest goal down, so the best one reached wins.
    if (IsThreeStarReached()) return 3;
    if (IsTwoStarReached()) return 2;
    if (IsOneStarReached()) return 1;
    return 0;
}

bool GameplayController::AddOnBoarding(IOnBoarding* onBoarding) {
    // A sequence that finds the slot taken is refused, not queued; the caller has to ask again.
    if (_currentlyOnBoarding) return false;
    InterstitialBlockers::Add(this);
    _currentlyOnBoarding = onBoarding;
    return true;
}

bool GameplayController::RemoveOnBoarding(IOnBoarding* onBoarding, float delay) {
    // Only the sequence that holds the slot may give it up.
    if (!onBoarding || onBoarding != _currentlyOnBoarding) return false;
    if (delay <= 0) ClearOnBoarding(onBoarding);
    else StartCoroutine(IRemoveOnBoarding(onBoarding, delay));
    // True means the removal was accepted, not that it is done: with a delay of 2 the slot stays
    // taken and ads stay blocked for those 2 seconds.
    return true;
}

Engine::Task GameplayController::IRemoveOnBoarding(IOnBoarding* onBoarding, float delay) {
    co_await Engine::WaitForSeconds{delay};
    // If the slot was cleared during the wait and a second sequence took it, the pointers differ
    // and this call does nothing.
    ClearOnBoarding(onBoarding);
}

// Only the sequence that asked to leave is cleared: a delayed removal must not end a newer one.
void GameplayController::ClearOnBoarding(IOnBoarding* expected) {
    if (_currentlyOnBoarding != expected) return;
    _currentlyOnBoarding = nullptr;
    InterstitialBlockers::Remove(this);
}

// The pointer is kept as it is and not owned, so a stopper must be removed before it is destroyed.
void GameplayController::AddPlayerStopper(IPlayerStopper* stopper) { _stoppers.push_back(stopper); }

void GameplayController::RemovePlayerStopper(IPlayerStopper* stopper) {
    auto it = std::find(_stoppers.begin(), _stoppers.end(), stopper);
    // Takes out one entry only: a stopper added twice still holds the player after one removal. An
    // unknown stopper is ignored.
    if (it != _stoppers.end()) _stoppers.erase(it);
}

void GameplayController::RemovePlayerStopper(IPlayerStopper* stopper, float delay) {
    StartCoroutine(IRemovePlayerStopper(stopper, delay));
}

Engine::Task GameplayController::IRemovePlayerStopper(IPlayerStopper* stopper, float delay) {
    // A delay of zero or less skips the wait.
    if (delay > 0) co_await Engine::WaitForSeconds{delay};
    RemovePlayerStopper(stopper);
}

void GameplayController::FocusToCamera(Engine::VirtualCamera* camera, IPlayerStopper* stopper) {
    // Camera and stopper are independent, and either may be null.
    if (camera) camera->SetPriority(kFocusPriority);
    if (stopper) AddPlayerStopper(stopper);
}

void GameplayController::UnFocusCamera(Engine::VirtualCamera* camera, IPlayerStopper* stopper, float stopperDelay) {
    // The priority goes to a fixed value, not to the one the camera had before the focus. It drops
    // at once, while the stopper stays for its delay, so the player can be held while the view
    // returns.
    if (camera) camera->SetPriority(kUnfocusPriority);
    if (stopper) RemovePlayerStopper(stopper, stopperDelay);
}

IPlayerCharacter* GameplayController::PlayerOf(Engine::Collider& collider) {
    // Looks exactly one level up: the collider must sit on a direct child of the object that
    // carries the player component.
    Engine::Transform* parent = collider.transform().parent();
    if (!parent) return nullptr;
    return parent->gameObject().GetComponent<IPlayerCharacter>();
}

void GameplayController::OnLevelBoundsEntered(Engine::Collider& collider, LevelBound* bound) {
    IPlayerCharacter* player = PlayerOf(collider);
    if (!player) return;
    // Null when the call came through the overload without a bound; the player is killed all the
    // same.
    if (bound) {
        if (auto* own = bound->GetComponent<Engine::Collider>()) own->SetEnabled(false);  // fires once
    }
    player->GetKilled();
}

void GameplayController::OnLevelFinishEntered(Engine::Collider& collider, LevelFinish*) {
    IPlayerCharacter* player = PlayerOf(collider);
    if (!player) return;
    // Set before the player is told, so code running in that call already sees the finish as
    // entered.
    _isLevelFinishEntered = true;
    player->OnLevelFinishEntered();
}

void GameplayController::LevelFailed() {
    LevelManager* level = LevelManager::Instance();
    // A completed level can no longer fail, and touch is left as it was.
    if (!level || level->IsLevelCompleted()) return;
    _isTouchable = false;
    level->LevelFailed();
}

void GameplayController::LevelSuccess() {
    LevelManager* level = LevelManager::Instance();
    if (!level || level->IsLevelCompleted()) return;
    _isTouchable = false;
    level->LevelCompleted();
}

void GameplayController::ShowConfetties() {
    for (auto& confetti : Confetties) {
        // One coroutine for each effect, all waiting the same delay, so they start together.
        if (confetti) StartCoroutine(IShowConfetties(confetti));
    }
}

// The reference is taken by value so the coroutine has its own copy during the wait; it is tested
// afterwards because the effect may have been destroyed by then.
Engine::Task GameplayController::IShowConfetties(Engine::Ref<Engine::ParticleSystem> particle) {
    co_await Engine::WaitForSeconds{ConfettiStartDelay};
    if (particle) particle->Play(true);
}

}  // namespace PebblewickGames::Game::Core

/*
 * Callers claim and release the player through paired calls: AddOnBoarding with RemoveOnBoarding,
 * AddPlayerStopper with RemovePlayerStopper, FocusToCamera with UnFocusCamera. The queries read
 * the same two pieces of state, the stopper list and the onboarding slot, so a claim that is not
 * released keeps CanActivate false. The level calls are virtual, so a derived controller can
 * change how failure, success, bounds and finish are handled.
 */
#pragma once
// The referee of the player's freedom to act: the stoppers that freeze the player, the one
// onboarding slot (which also holds interstitial ads back), camera focus, and the level's bounds
// and finish.
#include <vector>

#include "engine/core/task.h"
#include "game/core/flow/gameplay_interfaces.h"
#include "game/core/services/interstitial_blockers.h"
#include "library/utils/singleton.h"

namespace Engine {
class Collider;
class ParticleSystem;
class Transform;
class VirtualCamera;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class LevelBound;
class LevelFinish;

// It is itself the interstitial blocker, registered for as long as the onboarding slot is taken.
class GameplayController : public Library::Utils::Singleton<GameplayController>, public IInterstitialBlocker {
public:
    // Priority given to a camera while it is focused; UnFocusCamera sets the lower one below.
    static constexpr int kFocusPriority = 100;
    static constexpr int kUnfocusPriority = 5;

    Engine::Ref<Engine::GameObject> Player;
    Engine::Ref<Engine::Transform> LevelContainer;
    Engine::Ref<Engine::Transform> GroundPoint;
    // Seconds between ShowConfetties and the effects playing.
    float ConfettiStartDelay = 0;
    std::vector<Engine::Ref<Engine::ParticleSystem>> Confetties;

    bool IsThreeStarReached() const { return false; }  // no star goals in this game
    bool IsTwoStarReached() const { return false; }
    bool IsOneStarReached() const { return false; }
    int StarReached() const;
    bool IsLevelFinishEntered() const { return _isLevelFinishEntered; }
    static bool IsLoadedBefore() { return _isLoadedBefore; }
    // Starts true and is cleared when the level fails or succeeds; SetTouchable can set it again.
    bool IsTouchable() const { return _isTouchable; }
    void SetTouchable(bool value) { _isTouchable = value; }

    IOnBoarding* CurrentlyOnBoarding() const { return _currentlyOnBoarding; }
    bool HasAnyStoppers() const { return !_stoppers.empty(); }
    const std::vector<IPlayerStopper*>& PlayerStoppers() const { return _stoppers; }
    // Needs both an empty stopper list and a free onboarding slot.
    bool CanActivate() const { return _stoppers.empty() && !_currentlyOnBoarding; }
    // The answer is the same whichever sequence asks, as the argument is not used.
    bool CanOnBoard(IOnBoarding*) const { return !_currentlyOnBoarding; }
    // False when another sequence holds the slot, in which case nothing changes.
    bool AddOnBoarding(IOnBoarding* onBoarding);
    // False for null or for a sequence that does not hold the slot; a positive delay keeps the
    // slot taken until it has passed.
    bool RemoveOnBoarding(IOnBoarding* onBoarding, float delay);
    void AddPlayerStopper(IPlayerStopper* stopper);
    void RemovePlayerStopper(IPlayerStopper* stopper);
    // Removes one entry after the delay, so a stopper added again meanwhile still has an entry
    // left.
    void RemovePlayerStopper(IPlayerStopper* stopper, float delay);

    virtual void LevelFailed();
    virtual void LevelSuccess();
    virtual void FocusToCamera(Engine::VirtualCamera* camera, IPlayerStopper* stopper);
    virtual void UnFocusCamera(Engine::VirtualCamera* camera, IPlayerStopper* stopper, float stopperDelay);
    // The short forms pass a null finish or bound to the full ones, so overriding the full form
    // covers both.
    virtual void OnLevelFinishEntered(Engine::Collider& collider) { OnLevelFinishEntered(collider, nullptr); }
    virtual void OnLevelFinishEntered(Engine::Collider& collider, LevelFinish* levelFinish);
    virtual void OnLevelBoundsEntered(Engine::Collider& collider) { OnLevelBoundsEntered(collider, nullptr); }
    virtual void OnLevelBoundsEntered(Engine::Collider& collider, LevelBound* bound);
    virtual void ShowConfetties();

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    virtual Engine::Task IShowConfetties(Engine::Ref<Engine::ParticleSystem> particle);
    bool _isLevelFinishEntered = false;

private:
    // Does nothing unless the given sequence still holds the slot.
    void ClearOnBoarding(IOnBoarding* expected);
    Engine::Task IRemoveOnBoarding(IOnBoarding* onBoarding, float delay);
    Engine::Task IRemovePlayerStopper(IPlayerStopper* stopper, float delay);
    static IPlayerCharacter* PlayerOf(Engine::Collider& collider);

    inline static bool _isLoadedBefore = false;
    bool _isTouchable = true;
    // Not owned; null means the slot is free.
    IOnBoarding* _currentlyOnBoarding = nullptr;
    std::vector<IPlayerStopper*> _stoppers;  // duplicates allowed: each add needs its remove
};

}  // namespace PebblewickGames::Game::Core

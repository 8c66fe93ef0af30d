#pragma once
// Every person of the station. Status (dead, idle, running, dancing) follows the measured speed of
// the body, not input, so steered and navigating characters animate the same way; the action
// (holding a hose, repairing, carrying stacks) is claimed and released by one owner at a time.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"
#include "game/core/characters/character_types.h"
#include "library/utils/derived_poolables.h"
#include "library/utils/min_max_value.h"
#include "library/utils/state_machine.h"

namespace Engine {
class Animator;
class CanvasGroup;
class Collider;
class Image;
class NavMeshAgent;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

namespace Utils = ::PebblewickGames::Library::Utils;

class CharacterModel;
class CharacterModelController;
class GasTankHoseController;
class StackItemPicker;
class UnlockedZone;

class Character : public Engine::Behaviour, public Utils::IPoolResettable {
public:
    static constexpr float MinVelocityToIdle = 0.05f;
    // Seconds a status animation blends into the next.
    static constexpr float kStatusCrossFade = 0.05f;
    inline static const std::string _walkAnimation = "Run";
    inline static const std::string _walkItemHoldingAnimation = "RunHolding";
    inline static const std::string _hoverboardingAnimation = "hoverboard idle 1";
    inline static const std::vector<std::string> _idleAnimations{"Idle"};
    inline static const std::vector<std::string> _idleItemHoldingAnimations{"IdleHolding"};
    inline static const std::string _idleWorkAnimation = "IdleWorking";
    inline static const std::vector<std::string> _danceAnimations{"Dancing"};
    inline static const std::vector<std::string> _dieAnimations{"Die"};

    Character();
    ~Character() override;

    virtual CharacterType Type() const = 0;
    // The transform that actually moves.
    virtual Engine::Transform* Body() const = 0;
    virtual bool IsHoldingItem() const { return _isHoldingItem; }
    virtual void SetIsHoldingItem(bool value) { _isHoldingItem = value; }
    virtual bool IsHoverboarding() const { return _isHoverboarding; }
    virtual void SetIsHoverboarding(bool value) { _isHoverboarding = value; }
    // The pile this character carries, when it carries one.
    virtual StackItemPicker* StackPicker() const { return nullptr; }

    Utils::StateMachine<CharacterStatus>& Status() { return *_statusMachine; }
    const Utils::StateMachine<CharacterStatus>& Status() const { return *_statusMachine; }
    Utils::StateMachine<CharacterAction>& Action() { return *_actionMachine; }
    const Utils::StateMachine<CharacterAction>& Action() const { return *_actionMachine; }
    ICharacterActionOwner* CurrentActionOwner() const { return _currentActionOwner; }

    CharacterModel* CurrentModel() const;
    Engine::Animator* Animator() const;
    Engine::CanvasGroup* TimeCircleContainer() const;
    Engine::Image* TimeCircle() const;
    Engine::Transform* GasHoseAttachPoint() const;

    // Units per second of the body at the last evaluation (late in each frame).
    float CurrentSpeed = 0;
    // Live: how far the body has gone since the last evaluation, over the last frame's time step
    // (the last measured velocity while that step is 0).
    float GetCharacterSpeed() const { return glm::length(GetCharacterVelocity()); }
    glm::vec3 GetCharacterVelocity() const;

    // The character on the parent object of the collider's object.
    static Character* GetFromCollider(Engine::Collider& collider);
    // The nearest character above t (t itself is not examined).
    static Character* GetFromTransform(Engine::Transform& t);

    // A dead character stays dead unless forced.
    virtual void ChangeStatus(CharacterStatus newStatus, bool force = false);
    virtual bool CanChangeActionTo(CharacterAction action, ICharacterActionOwner* owner) const;
    virtual bool ChangeActionTo(CharacterAction action, ICharacterActionOwner* owner);

    virtual void SetModel() { SetModel(0); }
    virtual void SetModel(int index);

    void PlayAnimation(const std::string& stateName, float startTime, bool crossfade, float crossFadeTime);
    void PlayAnimation(const std::string& stateName, bool randomTime, bool crossFade, float startTime,
                       float crossFadeTime);
    virtual void PlayAnimation(Engine::Animator* animator, const std::string& stateName, bool randomTime,
                               bool crossFade, float startTime, float crossFadeTime);
    // The state last asked of the animator ("" before any), also kept without an animator.
    const std::string& CurrentAnimation() const { return _currentAnimation; }
    // The playback speed the status asks for (1 unless running).
    float AnimationSpeed() const { return _animationSpeed; }

    // Hose bookkeeping of the hoses and pumps.
    virtual void SetHoldingGasTankHoseController(GasTankHoseController* controller, int hoseIndex);
    virtual void SetHoseDistributerZoneTiming(bool isExitedWhileHoldingZone, float exitTimeWhileHoldingHose);
    GasTankHoseController* HoldingGasTankHoseController = nullptr;
    int HoldingGasTankHoseIndex = -1;
    bool IsExitedDistributeZoneHoldingHose = false;
    float ExitedDistributeZoneHoldingHoseTime = 0;

    // Work and zone hooks: nothing in the base.
    virtual void OnCharacterWorkStarted(EventWorkType) {}
    virtual void OnCharacterWorkCancelled(EventWorkType) {}
    virtual void OnCharacterWorkCompleted(EventWorkType) {}
    virtual void OnUnlockableZoneEntered(UnlockedZone&) {}
    virtual void OnUnlockableZoneStayed(UnlockedZone&) {}
    virtual void OnUnlockableZoneExited(UnlockedZone&) {}

    void ResetPoolable() override {}

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;
    // The per-frame status and animation work; subclasses add theirs after it.
    virtual void CharacterLateUpdate();

    virtual void OnStatusChanged();
    virtual void UpdateStatusAnimation();
    virtual void ChangeActionFailed(CharacterAction, ICharacterActionOwner*) {}

    Engine::Ref<CharacterModelController> _modelController;
    Utils::MinMaxValue _runAnimationSpeedInterval{3, 10};
    Utils::MinMaxValue _runAnimationSpeed{1, 2};
    Engine::Ref<Engine::CanvasGroup> _timeCircleContainer;
    Engine::Ref<Engine::Image> _timeCircle;
    Engine::Ref<Engine::Transform> _gasHoseAttachPoint;

    CharacterStatus _status = CharacterStatus::Idle;
    CharacterAction _action = CharacterAction::None;
    float _lastDeltaTime = 0;
    glm::vec3 _previousPosition{0.0f};

private:
    const std::string& PickOne(const std::vector<std::string>& names) const;

    std::unique_ptr<Utils::StateMachine<CharacterStatus>> _statusMachine;
    std::unique_ptr<Utils::StateMachine<CharacterAction>> _actionMachine;
    ICharacterActionOwner* _currentActionOwner = nullptr;
    bool _isHoldingItem = false;
    bool _isHoverboarding = false;
    glm::vec3 _velocity{0.0f};
    std::string _currentAnimation;
    float _animationSpeed = 1;
};

// Moves on the navigation mesh towards a destination and reports arrival.
class CharacterAI : public Character {
public:
    Engine::Transform* Body() const override;
    Engine::NavMeshAgent* Agent() const;

    virtual void SetDestination(const glm::vec3& destination);
    bool IsListeningDestinationReached() const { return _isListeningDestinationReachedEvent; }
    const glm::vec3& Destination() const { return _destination; }
    Engine::CallbackList<> OnDestinationReachedEvent;

    void ResetPoolable() override { _isListeningDestinationReachedEvent = false; }
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void CharacterLateUpdate() override;
    virtual void CheckDestinationReach();
    virtual void OnDestinationReached();

    Engine::Ref<Engine::NavMeshAgent> _agent;
    bool _isListeningDestinationReachedEvent = false;
    glm::vec3 _destination{0.0f};
};

// Base of the customers that come in vehicles.
class CharacterCustomer : public CharacterAI {};

// On the object that carries a character's collider: the owner and the collider, found when the
// object is created if the scene left them empty.
class CharacterBody : public Engine::Behaviour {
public:
    Engine::Ref<Character> Owner;
    Engine::Ref<Engine::Collider> Collider;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
};

}  // namespace PebblewickGames::Game::Core

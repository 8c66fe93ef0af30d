#pragma once
// The one character the user steers: the following joystick turns it relative to the camera and
// walks it at a speed proportional to the deflection, on real time, through the character
// controller. Zones ask it whether they may act (CanActivate: the finger is off the screen).
#include <vector>

#include <glm/glm.hpp>

#include "game/core/characters/character.h"
#include "game/core/characters/stack_item_picker.h"
#include "game/core/flow/gameplay_interfaces.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace Engine {
class Camera;
class CharacterController;
}

namespace PebblewickGames::Library::Control {
class PWTouchFollowingJoystick;
class TouchUIController;
}  // namespace PebblewickGames::Library::Control

namespace PebblewickGames::Game::Core {

class EquipItemZone;
class GameplayController;
class LevelManager;
class Money;

class Player : public CharacterAI,
               public IStackItemPickController,
               public ICharacterActionOwner,
               public IPlayerCharacter,
               public Utils::EventListener<LevelEvent>,
               public Utils::EventListener<EquipItemEvent>,
               public Utils::EventListener<StationUIEvent>,
               public Utils::EventListener<SdkPauseEvent> {
public:
    Player();
    ~Player() override;

    // The gameplay controller's player (else the scene's).
    static Player* Instance();
    // The player on the parent object of the collider's object, or nullptr.
    static Player* GetFromCollider(Engine::Collider& collider);

    // Tunables.
    Engine::Ref<Engine::CharacterController> CustomCharController;
    Engine::Ref<Engine::Transform> MoneyThrowPoint;
    Engine::Ref<StackItemPicker> ItemPicker;
    // The joystick that steers; the heads-up display shares this one.
    Engine::Ref<Library::Control::PWTouchFollowingJoystick> Joystick;
    float MoveSpeed = 4;
    float GravitySpeed = 9.81f;
    float RotationSpeed = 30;
    float SafeMinPositionY = 0;
    Engine::Ref<Engine::Transform> HoverBoard;
    float HoverboardAdditionalSpeed = 2;
    Engine::CallbackList<> OnLevelFinishEnteredEvent;

    // State.
    Utils::StateMachine<TouchStatus>& TouchState() { return *_touchMachine; }
    Utils::StateMachine<GroundStatus>& GroundState() { return *_groundMachine; }
    TouchStatus CurrentTouchStatus() const { return _touchMachine->CurrentState(); }
    // The zone whose item is worn (qualified: the field keeps the zone type's name).
    Core::EquipItemZone* EquipItemZone = nullptr;
    float EquipItemAdditionalMoveSpeed = 0;
    float DefaultMoveSpeed = 4;
    bool IsLevelFinishEntered = false;
    bool IsLevelStarted = false;
    glm::vec2 LastJoystickValue{0, -1};
    float LastJoystickPercentage = 0;

    CharacterType Type() const override { return CharacterType::Player; }
    Engine::Transform* Body() const override;
    bool IsHoldingItem() const override;
    StackItemPicker* StackPicker() const override { return ItemPicker.Get(); }

    float ModifiedMoveSpeed() const { return MoveSpeed + EquipItemAdditionalMoveSpeed; }
    // False while a stopper holds the player, a station screen is open, the game is paused, or the
    // level is over.
    bool CanMove() const;
    // The gameplay controller allows it and the finger is off the screen.
    bool CanActivate() const;
    double CurrentMoney() const;
    bool GroundCheck() const;

    // Wears the zone's item (its EquipType), or nothing when zone is nullptr.
    void SetEquippedItemZone(Core::EquipItemZone* zone);
    void SetMoveSpeed(float speed) { MoveSpeed = speed; }
    void SetModel() override {}  // the worn skin stays
    // Dead once: the death animation plays once, as `how` asks, and the level fails.
    virtual void Die(const DeathOptions& how);
    void GetKilled() override { Die(DeathOptions{}); }
    void OnLevelFinishEntered() override;
    void DropStacks();
    void ShowNotEnoughMoneyDialogue(bool status);
    bool OnMoneyPicked(Money& money);

    bool CanPickStackItem() override;
    bool CanPutStackItem() override { return true; }
    bool PlayHapticOnItemPut() override { return true; }

    void OnCharacterWorkStarted(EventWorkType type) override;
    void OnCharacterWorkCancelled(EventWorkType type) override;
    void OnCharacterWorkCompleted(EventWorkType type) override;

    void OnPWEvent(LevelEvent e) override;
    void OnPWEvent(EquipItemEvent e) override;
    void OnPWEvent(StationUIEvent e) override;
    void OnPWEvent(SdkPauseEvent e) override { _isPaused = e.IsPaused; }

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void CharacterLateUpdate() override;
    void UpdateStatusAnimation() override;

private:
    void UpdateTouchState();
    void UpdateGroundState();
    void OnStackItemCountChanged(int oldCount, int newCount);
    void OnItemPickStarted();
    void OnItemPutEnded();
    void OnItemsDropped();
    void ReportWork(EventWorkType type, EventWorkStatus status);
    Engine::Camera* MainCamera() const;

    std::vector<Engine::Ref<Engine::Transform>> _dialoguesNotEnoughMoney;
    bool _isRemoteConfigEnabled = true;
    std::unique_ptr<Utils::StateMachine<TouchStatus>> _touchMachine;
    std::unique_ptr<Utils::StateMachine<GroundStatus>> _groundMachine;
    TouchStatus _touchState = TouchStatus::NotTouching;
    GroundStatus _groundState = GroundStatus::Grounded;
    Engine::Ref<GameplayController> _gameplay;
    Engine::Ref<LevelManager> _level;
    mutable Engine::Ref<Engine::Camera> _camera;  // the main camera, found on first use
    Engine::Ref<Library::Control::TouchUIController> _touch;
    glm::vec2 _previousTouchPosition{0.0f};
    // The station manager's "a panel is open": the last Shown sets it, any Closed clears it, so a
    // panel shown twice and closed once does not hold the player for ever.
    bool _isStationUIShown = false;
    bool _isPaused = false;
    bool _dying = false;  // Die plays the death animation itself
};

}  // namespace PebblewickGames::Game::Core

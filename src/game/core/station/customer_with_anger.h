#pragma once
// The driver of a car at a pump, out of the car: walks to the fuel point and back, and shows how
// angry the fuel price makes him: his angry animator's "AngerMotionTime", an anger bar and a face
// above his head, and speech bubbles for a refused purchase or a dry pump.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "game/core/characters/character.h"
#include "game/core/characters/object_model.h"

namespace Engine {
class GameObject;
class Image;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

// A driver's skin with a second animator for the anger motion (may be missing).
class CharacterAngryModel : public CharacterModel {
public:
    Engine::Animator* AnimatorAngry() const { return _animatorAngry.Get(); }
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<Engine::Animator> _animatorAngry;
};

class CustomerWithAnger : public CharacterCustomer {
public:
    inline static const std::string AngerMotionParameter = "AngerMotionTime";
    static constexpr int DefaultModelIndex = 0;
    static constexpr int VIPCasualModelIndex = 1;
    static constexpr int VIPFormalModelIndex = 2;
    inline static const std::string AngryAnimation = "Angry";
    // From this share of the full anger on, the driver shows the angry pose.
    static constexpr float AngryPoseThreshold = 0.34f;

    CharacterType Type() const override { return CharacterType::CustomerWithAnger; }
    Engine::Transform* MoneyThrowPoint() const;

    float CurrentAnger = 0;
    bool IsTargetAngerEnabled = false;
    float TargetAnger = 0;
    bool IsAngerEnabled() const { return _isAngerEnabled; }
    // Switched by the pump while it fills this driver's car; the display shows while it is on.
    void SetIsAngerEnabled(bool status);
    float AngerScale() const { return _angerAnimationScale01; }
    float AngerDampSpeed() const { return _angerAnimationDampSpeed; }

    // One step of the shown anger towards its target (the live price unless a target is set).
    void SetAngerAnimation();
    void SetAngerAnimation(float targetAngerPercent);
    float GetTargetAnger01() const;
    void SetTargetAnger(float targetAnger);
    void ResetTargetAnger();

    void ShowDialogue(bool status);
    void ShowNoGasDialogue(bool status);
    void ShowNoElectricDialogue(bool status);
    bool IsAnyDialogueShown() const;

    // Model 0 is an ordinary driver; the extra ordinary looks after the VIP ones (3 and on) are
    // drawn too, so a queue does not look cloned.
    void SetDefaultModel();
    void SetVIPCasualModel() { SetModel(VIPCasualModelIndex); }
    void SetVIPFormalModel() { SetModel(VIPFormalModelIndex); }
    // The face shown for the current anger: 0 calm … faces - 1 furious (-1 without faces).
    int ShownFaceIndex() const { return _shownFace; }
    bool IsShowingAngryPose() const;
    Engine::Image* AngerBar() const { return _angerBar.Get(); }

    void ResetPoolable() override;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void CharacterLateUpdate() override;

private:
    void UpdateAngerDisplay();
    void UpdateAngryPose();
    CharacterAngryModel* CurrentAngryModel() const;

    bool _isAngerEnabledForced = false;
    float _angerAnimationScale01 = 1;
    float _angerAnimationDampSpeed = 0.5f;
    bool _isAngerEnabled = false;
    Engine::Ref<Engine::Transform> _moneyThrowPoint;
    std::vector<Engine::Ref<Engine::GameObject>> _dialogues;
    Engine::Ref<Engine::GameObject> _noGasDialogue;
    Engine::Ref<Engine::GameObject> _noElectricDialogue;
    // The world-space display above the head.
    Engine::Ref<Engine::GameObject> _angerCanvas;
    Engine::Ref<Engine::Image> _angerBar;
    std::vector<Engine::Ref<Engine::GameObject>> _angerFaces;
    int _shownFace = -1;
    // The display and bubbles keep this world rotation while the driver turns, so they stay readable.
    glm::vec3 _canvasWorldEuler{50, 0, 0};
};

}  // namespace PebblewickGames::Game::Core

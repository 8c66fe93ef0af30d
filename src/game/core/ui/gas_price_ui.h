#pragma once
// The fuel price panel: the base price and the player's price, minus and plus buttons that step the
// price on a tap and stream it while held (faster the longer the hold), an anger bar with a happy
// and an angry face that grow with the drivers' mood, and a rewarded-ad button that switches on the
// automatic price. The price zone opens it; while it is open the player stands still.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "game/core/ui/base_station_ui.h"
#include "game/core/ui/hud_texts.h"
#include "library/utils/animation_curve.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace Engine {
class Animator;
class Button;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class GasPriceZone;
class RewardedButtonUI;

// How strongly each face shows at an anger 0..1: the happy face fades out over the calm half, the
// angry one grows over the angry half.
struct AngerFaces {
    float Happy = 0;
    float Angry = 0;
};
AngerFaces AngerFacesFor(float anger01);

class GasPriceUI : public BaseStationUI,
                   public Utils::EventListener<StationGasPriceEvent>,
                   public Utils::EventListener<StationGasPriceAutoAdjustEvent> {
public:
    // Face animators never reach the last frame of their blend.
    static constexpr float kMaxFaceAnimation = 0.98f;
    // A hold this long starts the pressing haptic.
    static constexpr float kPressingHapticAfter = 0.2f;
    static constexpr const char* kAutoAdjustPlacementPrefix = "rw_gas_price_adjust_button_tapped_";

    using BaseStationUI::ShowUI;
    void ShowUI(bool status, GasPriceZone* gasPriceZone);
    GasPriceZone* CurrentGasPriceZone() const { return _currentGasPriceZone.Get(); }

    // Wired to the buttons' pointer handlers: down, every held frame, up.
    void OnIncreaseGasPriceClickStarted();
    void OnIncreaseGasPriceClickPressed();
    void OnIncreaseGasPriceClickStopped();
    void OnDecreaseGasPriceClickStarted();
    void OnDecreaseGasPriceClickPressed();
    void OnDecreaseGasPriceClickStopped();
    void OnRewardedAutoAdjustPriceButtonClicked();

    void ModifyAngerUI();
    void ChangeAutoAdjustPriceUI();

    float PressDuration() const { return _pressDuration; }
    bool IsHolding() const { return _isPressingIncreaseButton || _isPressingDecreaseButton; }
    float GasChange() const { return _gasChange; }

    void OnPWEvent(TutorialShownEvent e) override { BaseStationUI::OnPWEvent(e); }
    void OnPWEvent(StationGasPriceEvent e) override;
    void OnPWEvent(StationGasPriceAutoAdjustEvent e) override;
    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnShown() override;
    void OnClosed() override;

private:
    // One side of the price buttons: +1 raises, -1 lowers.
    void ClickStarted(int direction);
    void ClickPressed(int direction);
    void ClickStopped(int direction);
    bool& HoldFlag(int direction) { return direction > 0 ? _isPressingIncreaseButton : _isPressingDecreaseButton; }
    void ResetHold();
    void ScaleFace(Engine::Transform* face, float amount) const;
    void ShowPrices(float basePrice, float price);
    void ShowAutoAdjustTimeLeft();

    float _gasChange = 0.02f;
    Engine::Ref<Engine::Text> _basePriceText;
    Engine::Ref<Engine::Text> _currentPriceText;
    RememberedText<float> _basePriceShown, _priceShown;  // the prices are told every frame
    Engine::Ref<Engine::Button> _decreaseButton;
    Engine::Ref<Engine::Button> _increaseButton;
    Library::Utils::AnimationCurve _buttonPressSensitivity = Library::Utils::AnimationCurve::Linear(0, 0.1f, 1, 1);
    float _buttonPressSensitivityMultiplier = 10;
    float _maxAngerImageScale = 1.2f;
    Engine::Ref<Engine::Transform> _angerBarPointer;
    Engine::Ref<Engine::Transform> _angerBarBeginning;
    Engine::Ref<Engine::Transform> _angerBarEnding;
    Engine::Ref<Engine::Transform> _happyImage;
    Engine::Ref<Engine::Transform> _angryImage;
    Engine::Ref<Engine::Animator> _happyImageAnimator;
    Engine::Ref<Engine::Animator> _angryImageAnimator;
    Engine::Ref<RewardedButtonUI> _rewardedButtonUI;
    Engine::Ref<Engine::GameObject> _rewardAutoAdjustedPriceContainer;
    // The time left of the automatic price, inside its container.
    Engine::Ref<Engine::Text> _autoAdjustTimeLeftText;

    bool _isPressingIncreaseButton = false;
    bool _isPressingDecreaseButton = false;
    float _pressDuration = 0;
    Library::Utils::Keyframe _pressSensFirstKey;
    Library::Utils::Keyframe _pressSensLastKey;
    float _decreaseButtonTapStartTime = 0;
    float _increaseButtonTapStartTime = 0;
    glm::vec3 _angerImageStartLocalScale{1.0f};
    glm::vec3 _angerImageMaxLocalScale{1.0f};
    Engine::Ref<GasPriceZone> _currentGasPriceZone;
};

}  // namespace PebblewickGames::Game::Core

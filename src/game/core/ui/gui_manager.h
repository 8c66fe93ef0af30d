#pragma once
// The heads-up display of a level: the money and star counters, the day label and "tap to start",
// the fuel price difference with its warning, the result screen, the haptics switch and the
// zone-change fade. It also flies money and star icons from the world into their counters; the
// balance grows when an icon lands.
#include <map>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/tween/tween.h"
#include "game/core/ui/hud_texts.h"
#include "game/core/ui/star_goal_source.h"
#include "library/control/touch_ui_controller.h"
#include "library/utils/animation_curve.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "library/utils/singleton.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
class Transform;
}  // namespace Engine

namespace PebblewickGames::Library::Utils {
class SimpleObjectPooler;
}

namespace PebblewickGames::Game::Core {

class FlyingItemIcon;
class GasPriceUI;
class GasPriceZone;

class GUIManager : public Utils::Singleton<GUIManager>,
                   public Utils::EventListener<PickableItemEvent>,
                   public Utils::EventListener<LevelEvent>,
                   public Utils::EventListener<UpgradeEvent>,
                   public Utils::EventListener<Library::Control::TouchFirstTapEvent>,
                   public Utils::EventListener<StationGasPriceEvent>,
                   public Utils::EventListener<SdkAdsBannerEvent> {
public:
    // ---- tunables ----
    glm::vec4 GasPricePlusColor{0, 1, 0, 1};
    glm::vec4 GasPriceEqualColor{1, 1, 1, 1};
    glm::vec4 GasPriceNegativeColor{1, 0, 0, 1};
    float MoneyUIMoveDuration = 0.5f;
    float MoneyUIMoveDelay = 0.5f;
    Library::Utils::AnimationCurve MoneyUIAnimationCurve = Library::Utils::AnimationCurve::Linear(0, 0, 1, 1);
    Library::Utils::AnimationCurve MoneyUIScaleCurve = Library::Utils::AnimationCurve::Linear(0, 0, 1, 1);
    float MoneyUIScaleTarget = 0.1f;
    float ZoneChangeTweenDuration = 0.75f;
    Engine::Ease ZoneChangeTweenEase = Engine::Ease::Linear;
    // Seconds the price warning stays after the base price moved.
    static constexpr float kGasPriceWarningSeconds = 3;

    // ---- scene references ----
    Engine::Ref<Engine::GameObject> Container;
    // The fuel price panel the price zone opens.
    Engine::Ref<::PebblewickGames::Game::Core::GasPriceUI> GasPriceUI;
    Engine::Ref<Engine::GameObject> GasPriceDiffContainer;
    Engine::Ref<Engine::Transform> GasPriceDiffTextParent;
    Engine::Ref<Engine::Text> GasPriceDiffText;
    Engine::Ref<Engine::GameObject> GasPriceDiffWarning;
    // The screen-edge warning glow that stands in for the camera's warning effects.
    Engine::Ref<Engine::GameObject> WarningEffect;
    Engine::Ref<Engine::GameObject> BannerContainer_Default;
    Engine::Ref<Engine::CanvasGroup> ZoneChangeContainer;
    Engine::Ref<Engine::GameObject> TouchToStart;
    Engine::Ref<Engine::GameObject> HoldAndDragToStart;
    Engine::Ref<Engine::Image> EmptyStar;   // look of an empty result star
    Engine::Ref<Engine::Image> FilledStar;  // look of a reached one
    Engine::Ref<Engine::Transform> MoneyUIContainer;
    Engine::Ref<Engine::GameObject> ProgressContainer;
    Engine::Ref<Engine::Text> ProgressLevelText;
    Engine::Ref<Engine::Text> ProgressCountText;
    Engine::Ref<Engine::Text> LevelText;
    Engine::Ref<Engine::Image> ProgressSliderImage;
    Engine::Ref<Engine::GameObject> GoldContainer;
    Engine::Ref<Engine::Transform> GoldImage;
    Engine::Ref<Engine::Text> GoldText;
    Engine::Ref<Engine::GameObject> StarContainer;
    Engine::Ref<Engine::Transform> StarImage;
    Engine::Ref<Engine::Text> StarText;
    Engine::Ref<Engine::Image> StarProgressFillImage;
    Engine::Ref<Engine::GameObject> LevelCompletedContainer;
    Engine::Ref<Engine::GameObject> LevelSuccessContainer;
    Engine::Ref<Engine::GameObject> LevelFailContainer;
    Engine::Ref<Engine::Transform> LevelStarContainer;
    Engine::Ref<Engine::Image> LevelCompletedFirstStar;
    Engine::Ref<Engine::Image> LevelCompletedSecondStar;
    Engine::Ref<Engine::Image> LevelCompletedThirdStar;
    Engine::Ref<Engine::Button> LevelLoseRestartButton;
    Engine::Ref<Engine::Button> LevelWinRestartButton;
    Engine::Ref<Engine::Button> LevelWinNextLevelButton;
    Engine::Ref<Engine::Text> LevelCompletedText;
    Engine::Ref<Engine::Text> LevelCompletedGoldText;
    Engine::Ref<Engine::Image> HapticButton;
    std::string HapticEnabledSprite = "haptic_on";
    std::string HapticDisabledSprite = "haptic_off";

    // ---- operations other parts of the game call ----
    void Show();
    void Hide();
    // The price-difference box and the star counter box (hidden until inflation starts).
    void ShowGasPriceText(bool status);
    // Opens or closes the fuel price panel for the price zone the player stands on.
    void ShowGasPriceUI(bool status, GasPriceZone* gasPriceZone);
    void ShowBanner(bool status);
    void ShowZoneChangeUI(bool status);
    void OnZoneProgressChanged();
    // count icons of quantity / count each, scattered around a world point.
    void SpawnMoneyUI(glm::vec3 centerPosition, double quantity, int count, const std::string& source);
    // count icons of one star each.
    void SpawnStarUI(glm::vec3 centerPosition, int count, const std::string& source);

    void UpdateItem(ItemType itemType, bool shake);
    void UpdateItems();
    void UpdateGoldItem(bool shake);
    void UpdateStarItem(bool shake);
    void SetLevelProgress(float fillAmount);
    void UpdateLevelProgress();
    void UpdateLevelText();
    void UpdateProgressText(bool shake);
    void DisableGasPriceDiffWarning();
    virtual void TogglePriceDiffTextTween();
    virtual void SetHaptic(bool status);

    // ---- buttons ----
    virtual void OnHapticButtonClicked();
    void RestartLevel();
    void RestartLevelAfterCompleted();
    void LoadNextLevel();

    // ---- state, for tests and the station ----
    bool IsGasPriceDiffWarningShown() const;
    bool IsWarningEffectActive() const;
    bool IsPriceDiffTextPulsing() const;
    bool IsResultShown() const;
    long long StarGoal() const;

    void OnPWEvent(PickableItemEvent e) override;
    void OnPWEvent(LevelEvent e) override;
    void OnPWEvent(UpgradeEvent e) override;
    void OnPWEvent(Library::Control::TouchFirstTapEvent e) override;
    void OnPWEvent(StationGasPriceEvent e) override;
    void OnPWEvent(SdkAdsBannerEvent e) override;

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void ActivateWarningPostProcess(bool status);
    void ShowLevelCompletedScreen(const std::map<ItemType, double>* collectedItems, bool success);
    Engine::Task ISuccessScreen();
    Engine::Task IFailScreen();

private:
    struct IconFlight {
        ItemType Type;
        double Quantity;
        std::string Source;
        float ExtraDelayMin, ExtraDelayMax;
    };
    void SpawnItemUI(glm::vec3 position, const IconFlight& flight);
    void OnIconArrived(FlyingItemIcon& icon);
    Library::Utils::SimpleObjectPooler* IconPooler(ItemType type) const;
    void Punch(Engine::Tween& handle, Engine::Transform* target, float strength, float duration, int vibrato,
               float elasticity);
    void PunchStar(Engine::Image* star);
    void SetClickable(Engine::Button* button, bool clickable);
    void FindStarGoalSource();

    IStarGoalSource* _starGoalSource = nullptr;
    Engine::Ref<Engine::Object> _starGoalSourceObject;  // keeps the source checked
    bool _listeningFirstTap = false;
    bool _resultShown = false;
    float _levelProgress = 0;
    float _goldTextFontSize = 54;
    // The counters and the price difference are told their numbers every frame.
    RememberedText<double> _goldShown;
    RememberedText<std::pair<long long, long long>> _starsShown;
    RememberedText<std::pair<float, float>, PriceDifferenceText> _priceDifferenceShown;
    bool _waitingGasPriceDiffTweenerToComplete = false;
    bool _gasPriceBelowBase = false;
    bool _warningEffectActive = false;
    float _gasPriceDiffTextScaleX = 1, _gasPriceDiffContainerScaleX = 1;  // the boxes' rest scales

    Engine::Tween _progressTextTweener, _goldTextTweener, _goldImageTweener, _starContainerTweener, _starTextTweener,
        _starImageTweener, _gasPriceDiffContainerTweener, _gasPriceDiffWarningTweener, _gasPriceDiffTextTweener,
        _zoneChangeTweener, _resultTextTweener, _resultStarTweener;
};

}  // namespace PebblewickGames::Game::Core

#pragma once
// The inflation strip beside the price board: what the player's price stands at against the base
// price ("+ 0.10 $"), and whether the base price was "INCREASED!" or "DECREASED!" at its last move,
// with a pulsing warning sign. The first time the base price is about to move, its warning sequence
// turns the camera to the board, swaps the board for the strip, punches the texts and swaps back;
// the player stands still meanwhile, and it is shown once per player.
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/tween/tween.h"
#include "game/core/flow/gameplay_interfaces.h"
#include "game/core/ui/hud_texts.h"
#include "game/core/ui/i_tutorial_view.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace Engine {
class CanvasGroup;
class Text;
class Transform;
class VirtualCamera;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

class InflationWarningUI : public Engine::Behaviour,
                           public IPlayerStopper,
                           public ITutorialView,
                           public Utils::EventListener<StationGasPriceEvent> {
public:
    // Seconds after the sequence starts at which each step begins (the last raises the end).
    static constexpr float kFocusSeconds = 2.8f;
    static constexpr float kSwapSeconds = 0.75f;
    static constexpr float kInflationPunchSeconds = 0.25f;
    static constexpr float kProfitPunchSeconds = 1.8f;
    static constexpr float kUnfocusSeconds = 1.0f;
    static constexpr float kSwapBackSeconds = 0.25f;
    static constexpr float kUnfocusStopperDelay = 0.75f;
    static constexpr const char* kIncreasedText = "INCREASED!";
    static constexpr const char* kDecreasedText = "DECREASED!";

    // The strip's object on or off (with the other inflation screens).
    void Activate(bool status);
    void SetContainerAlpha(float alpha);
    float ContainerAlpha() const;
    // Starts the warning sequence.
    void Show();
    bool IsShowing() const { return _isShowing; }

    void OnPWEvent(StationGasPriceEvent e) override;
    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task IShow();
    void SetBoardAlpha(float alpha);
    void Punch(Engine::Tween& tween, Engine::Text* text, float startScale, float grow, float duration);

    Engine::Ref<Engine::CanvasGroup> _container;
    Engine::Ref<Engine::Text> _inflationText;
    Engine::Ref<Engine::Text> _profitText;
    RememberedText<std::pair<float, float>, PriceDifferenceText> _profitShown;  // told every frame
    Engine::Ref<Engine::Transform> _warningImage;
    glm::vec4 _inflationIncreasedTextColor{1, 0, 0, 1};
    glm::vec4 _inflationDecreasedTextColor{0, 1, 0, 1};
    Engine::Ref<Engine::VirtualCamera> _cameraToFocus;

    Engine::Tween _gasPriceDiffTweener, _inflationTextTweener, _warningTweener;
    float _inflationTextScale = 1, _profitTextScale = 1;
    bool _isShowing = false;
};

}  // namespace PebblewickGames::Game::Core

/*
 * Runs a timed warning in which the camera moves to a strip, the strip takes the price board's
 * place and its two texts pulse in turn, and then everything is put back. Show starts the
 * coroutine IShow, and _isShowing marks it as running, so a second start is refused and OnDestroy
 * can tell when a sequence was cut short. Apart from that, price events keep the texts and their
 * colours current, even while the strip is hidden, because hiding only sets its alpha to 0. Awake
 * must come before any pulse, since it stores the rest scales that the pulses start from.
 */
#include "game/core/ui/inflation_warning_ui.h"

#include <cmath>

#include "engine/camera/virtual_camera.h"
#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/station/price_graph.h"
#include "game/core/station/station_manager.h"
#include "game/core/ui/gui_manager.h"
#include "game/core/ui/hud_texts.h"

namespace PebblewickGames::Game::Core {

void InflationWarningUI::Awake() {
    SetContainerAlpha(0);  // hidden until the sequence (or the board) shows it
    // Rest scales are read once, before any punch, so an interrupted punch can't shift the base of
    // the next one.
    if (_inflationText) _inflationTextScale = _inflationText->transform().localScale().x;
    if (_profitText) _profitTextScale = _profitText->transform().localScale().x;
    if (Engine::Transform* sign = _warningImage.Get()) {
        const float start = sign->localScale().x;
        // From a scale of 1 the sign swings to 1.2 and back, half a second each way, without end
        // until it is killed.
        _warningTweener = Engine::Tween::Scale(*sign, start + 0.2f, 0.5f)
                              .SetEase(Engine::Ease::OutQuad)
                              .SetLoops(-1, Engine::LoopType::Yoyo)
                              .SetTarget(this);
        // The SetContainerAlpha(0) above ran before this tween existed, so its pause has to be
        // repeated here.
        if (ContainerAlpha() <= 0) _warningTweener.Pause();
    }
}

void InflationWarningUI::OnEnable() { Utils::EventManager::AddListener<StationGasPriceEvent>(this); }

void InflationWarningUI::OnDisable() { Utils::EventManager::RemoveListener<StationGasPriceEvent>(this); }

// A sequence cut short (the scene goes) still lets the player go and the panels know.
void InflationWarningUI::OnDestroy() {
    _warningTweener.Kill();
    _inflationTextTweener.Kill();
    _gasPriceDiffTweener.Kill();
    // A sequence that ran to its end has already cleared the flag and sent the closing event, so
    // neither is repeated.
    if (!_isShowing) return;
    _isShowing = false;
    if (GameplayController* gameplay = GameplayController::Existing()) gameplay->RemovePlayerStopper(this);
    Utils::EventManager::TriggerEvent(TutorialShownEvent{this, false});
}

// Unlike alpha 0, an inactive object also stops listening, so its texts miss the prices sent
// meanwhile.
void InflationWarningUI::Activate(bool status) { gameObject().SetActive(status); }

// The sign pulses only while the strip can be seen: hidden, the pulse would move it (and have the
// UI place it again) every frame for nobody.
void InflationWarningUI::SetContainerAlpha(float alpha) {
    if (_container) _container->alpha = alpha;
    if (alpha > 0) _warningTweener.Play();
    else _warningTweener.Pause();
}

float InflationWarningUI::ContainerAlpha() const { return _container ? _container->alpha : 0.0f; }

void InflationWarningUI::OnPWEvent(StationGasPriceEvent e) {
    if (Engine::Text* profit = _profitText.Get()) {
        // The text is made again only when the pair of prices changes: 5.25 against a base of 5.00
        // gives "+ 0.25 $" and Above.
        const PriceDifferenceText& diff = _profitShown.For(
            {e.NewPrice, e.NewBasePrice}, [](const std::pair<float, float>& p) { return PriceDifference(p.first, p.second); });
        if (profit->text != diff.Text) profit->text = diff.Text;
        if (const GUIManager* hud = GUIManager::Existing()) {
            profit->color = diff.Sign == PriceDifferenceSign::Above   ? hud->GasPricePlusColor
                            : diff.Sign == PriceDifferenceSign::Below ? hud->GasPriceNegativeColor
                                                                      : hud->GasPriceEqualColor;
        }
    }
    // The inflation text follows moves of the base price alone; a change of the player's own price
    // leaves it as it was.
    if (e.OldBasePrice != e.NewBasePrice)
        if (Engine::Text* inflation = _inflationText.Get()) {
            const bool increased = e.NewBasePrice >= e.OldBasePrice;
            inflation->text = increased ? kIncreasedText : kDecreasedText;
            inflation->color = increased ? _inflationIncreasedTextColor : _inflationDecreasedTextColor;
        }
}

void InflationWarningUI::Show() {
    if (_isShowing) return;
    StartCoroutine(IShow());
}

void InflationWarningUI::SetBoardAlpha(float alpha) {
    if (StationManager* station = StationManager::Existing())
        if (PriceGraph* board = station->GetPriceGraph()) board->SetContainerAlpha(alpha);
}

void InflationWarningUI::Punch(Engine::Tween& tween, Engine::Text* text, float startScale, float grow, float duration) {
    if (!text) return;
    // A punch that ended is let go; one still running is left to finish.
    if (tween.IsActive() && !tween.IsPlaying()) tween.Kill();
    Engine::Transform& t = text->transform();
    // Back to the rest scale first, with x and y made equal and z kept, so that growth is measured
    // from a known size.
    t.SetLocalScale(glm::vec3(startScale, startScale, t.localScale().z));
    // Two yoyo loops make one trip out and back: from 1, a grow of 0.4 reaches 1.4 and returns to
    // 1.
    tween = Engine::Tween::Scale(t, startScale + grow, duration)
                .SetEase(Engine::Ease::OutQuad)
                .SetLoops(2, Engine::LoopType::Yoyo)
                .SetTarget(this);
}

Engine::Task InflationWarningUI::IShow() {
    _isShowing = true;
    GameplayController* gameplay = GameplayController::Existing();
    Engine::VirtualCamera* camera = _cameraToFocus.Get();
    if (gameplay) gameplay->FocusToCamera(camera, this);
    Utils::EventManager::TriggerEvent(TutorialShownEvent{this, true});
    co_await Engine::WaitForSeconds{kFocusSeconds};

    // Board and strip swap with no wait in between, so neither a gap nor an overlap is drawn out.
    SetBoardAlpha(0);
    SetContainerAlpha(1);
    co_await Engine::WaitForSeconds{kSwapSeconds};

    // The punch isn't awaited; the constant below decides when the next step begins, whether or
    // not the text exists.
    Punch(_inflationTextTweener, _inflationText.Get(), _inflationTextScale, 0.4f, 0.25f);
    co_await Engine::WaitForSeconds{kInflationPunchSeconds};

    Punch(_gasPriceDiffTweener, _profitText.Get(), _profitTextScale, 0.3f, 0.4f);
    co_await Engine::WaitForSeconds{kProfitPunchSeconds};

    // Recorded before the camera goes back, so a sequence cut short after this point still counts
    // as shown.
    if (ProgressManager* progress = ProgressManager::InstanceIfExists()) progress->SetInflationTutorialShown(true);
    // Looked up again because the controller may have gone during the waits; the earlier pointer
    // can't be relied on.
    if ((gameplay = GameplayController::Existing()))
        gameplay->UnFocusCamera(_cameraToFocus.Get(), this, kUnfocusStopperDelay);
    co_await Engine::WaitForSeconds{kUnfocusSeconds};

    SetBoardAlpha(1);
    SetContainerAlpha(0);
    co_await Engine::WaitForSeconds{kSwapBackSeconds};

    // Cleared before the event, so destruction from here on doesn't send the closing event a
    // second time.
    _isShowing = false;
    Utils::EventManager::TriggerEvent(TutorialShownEvent{this, false});
    if (StationManager* station = StationManager::Existing()) station->StopInflationWarningTutorial();
}

// Scene references and the two colours only; the flag, tweens and rest scales are made at run
// time.
void InflationWarningUI::Fields(Engine::FieldVisitor& v) {
    v("_container", _container);
    v("_inflationText", _inflationText);
    v("_profitText", _profitText);
    v("_warningImage", _warningImage);
    v("_inflationIncreasedTextColor", _inflationIncreasedTextColor);
    v("_inflationDecreasedTextColor", _inflationDecreasedTextColor);
    v("_cameraToFocus", _cameraToFocus);
}

void InflationWarningUI::Methods(Engine::MethodVisitor& m) {
    m("Activate", [this](bool status) { Activate(status); });
    m("SetContainerAlpha", [this](float alpha) { SetContainerAlpha(alpha); });
    m("Show", [this] { Show(); });
}

}  // namespace PebblewickGames::Game::Core

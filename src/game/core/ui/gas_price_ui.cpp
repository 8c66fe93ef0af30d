/*
 * Drives the fuel price panel. Button handlers turn taps and holds into price changes on the
 * station, and the station's events come back here to redraw the two price labels, so a handler
 * never writes the labels itself. While the panel shows, Update moves the anger pointer, scales
 * the faces and refreshes the countdown of the automatic price. The hold flags and the press
 * duration are shared by both buttons and must be cleared when the panel closes. A rewarded ad can
 * switch on the automatic price, which hides both buttons.
 */
#include "game/core/ui/gas_price_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/services/ads_service.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/station/station_manager.h"
#include "game/core/ui/hud_texts.h"
#include "game/core/ui/rewarded_button_ui.h"
#include "game/core/zones/gas_price_zone.h"
#include "library/utils/pw_maths.h"

namespace PebblewickGames::Game::Core {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The result can be null, so every caller tests it before use.
StationManager* Station() { return StationManager::Existing(); }

// Accepts null and compares with the object's own active flag first, so repeated calls with the
// same state do not switch it again.
void SetObjectActive(Engine::Component* c, bool active) {
    if (c && c->gameObject().activeSelf() != active) c->gameObject().SetActive(active);
}

}  // namespace

// The two ranges meet at 0.5, where both faces are at 0. Anger 0.25 gives happy 0.5 and angry 0;
// anger 0.75 gives happy 0 and angry 0.5. Clamping the input to each half keeps a face at its end
// value while the other one moves.
AngerFaces AngerFacesFor(float anger01) {
    using Library::Utils::PWMaths;
    const float angry = PWMaths::Remap(std::clamp(anger01, 0.5f, 1.0f), 0.5f, 1.0f, 0.0f, 1.0f);
    const float happy = PWMaths::Remap(std::clamp(anger01, 0.0f, 0.5f), 0.0f, 0.5f, 1.0f, 0.0f);
    return {Clamp01(happy), Clamp01(angry)};
}

void GasPriceUI::Awake() {
    BaseStationUI::Awake();
    const auto& keys = _buttonPressSensitivity.keys();
    // The last key's time later caps the hold duration in ClickPressed. A curve without keys has
    // no front or back to read.
    if (!keys.empty()) {
        _pressSensFirstKey = keys.front();
        _pressSensLastKey = keys.back();
    }
    // Both faces grow from the angry face's rest size, so they stay a matched pair.
    if (_angryImage) _angerImageStartLocalScale = _angryImage->localScale();
    // With the default factor of 1.2, a rest scale of 1 gives a maximum of 1.2. It must follow the
    // line above, which may replace the rest scale.
    _angerImageMaxLocalScale = _angerImageStartLocalScale * _maxAngerImageScale;
}

// Subscribes first and then reads the station's current state, because events sent while the panel
// was disabled did not reach it.
void GasPriceUI::OnEnable() {
    BaseStationUI::OnEnable();
    Utils::EventManager::AddListener<StationGasPriceEvent>(this);
    Utils::EventManager::AddListener<StationGasPriceAutoAdjustEvent>(this);
    ChangeAutoAdjustPriceUI();
    if (StationManager* station = Station()) ShowPrices(station->NewBaseGasPrice(), station->NewGasPrice());
}

void GasPriceUI::OnDisable() {
    Utils::EventManager::RemoveListener<StationGasPriceEvent>(this);
    Utils::EventManager::RemoveListener<StationGasPriceAutoAdjustEvent>(this);
    BaseStationUI::OnDisable();
}

void GasPriceUI::ShowUI(bool status, GasPriceZone* gasPriceZone) {
    // Closing a panel that is not open (the player walks off after closing it) says nothing twice.
    if (!status && !IsShowing()) return;
    // Only opening sets the zone. Closing ignores the argument and keeps the zone that opened the
    // panel, since OnClosed still has to notify it.
    if (status) _currentGasPriceZone = gasPriceZone;
    ShowUI(status);
}

void GasPriceUI::Update() {
    if (!IsShowing()) return;
    ModifyAngerUI();
    ShowAutoAdjustTimeLeft();
}

// Draws prices, anger and the automatic state at once, so the panel does not open with values from
// its last showing. Both face animators are then enabled and started on the same state, if they
// have it.
void GasPriceUI::OnShown() {
    BaseStationUI::OnShown();
    if (StationManager* station = Station()) ShowPrices(station->NewBaseGasPrice(), station->NewGasPrice());
    ModifyAngerUI();
    ChangeAutoAdjustPriceUI();
    for (Engine::Animator* face : {_happyImageAnimator.Get(), _angryImageAnimator.Get()}) {
        if (!face) continue;
        face->SetEnabled(true);
        if (face->HasState(0, "FaceChange")) face->Play("FaceChange");
    }
}

void GasPriceUI::OnClosed() {
    BaseStationUI::OnClosed();
    // A finger still on a button when the panel went away never lifts there: the next press must
    // start afresh, or it would count as the end of this hold and lose its tap step.
    ResetHold();
    if (GasPriceZone* zone = _currentGasPriceZone.Get()) {
        // Cleared before the callback, so a zone that asks for the current zone from inside it
        // already finds none.
        _currentGasPriceZone = nullptr;
        zone->OnGasPriceUIClosed();
    }
    // Also covers the case where Get() gave nothing and the block above was skipped.
    _currentGasPriceZone = nullptr;
}

void GasPriceUI::ResetHold() {
    _isPressingIncreaseButton = _isPressingDecreaseButton = false;
    _pressDuration = 0;
}

// ---- price buttons ----

void GasPriceUI::OnIncreaseGasPriceClickStarted() { ClickStarted(+1); }
void GasPriceUI::OnIncreaseGasPriceClickPressed() { ClickPressed(+1); }
void GasPriceUI::OnIncreaseGasPriceClickStopped() { ClickStopped(+1); }
void GasPriceUI::OnDecreaseGasPriceClickStarted() { ClickStarted(-1); }
void GasPriceUI::OnDecreaseGasPriceClickPressed() { ClickPressed(-1); }
void GasPriceUI::OnDecreaseGasPriceClickStopped() { ClickStopped(-1); }

// The start time only feeds the log line in ClickStopped. Whether a press was a tap or a hold is
// decided by the hold flag, not by this time.
void GasPriceUI::ClickStarted(int direction) {
    (direction > 0 ? _increaseButtonTapStartTime : _decreaseButtonTapStartTime) = Engine::Time::time();
}

// Runs on every held frame and streams the price. The first such frame sets the hold flag, which
// tells ClickStopped that the price has already moved and no tap step is due.
void GasPriceUI::ClickPressed(int direction) {
    bool& holding = HoldFlag(direction);
    if (!holding)
        if (HapticManager* h = Haptics()) h->HapticOnGasUIButtonClicked();
    holding = true;
    const float dt = Engine::Time::deltaTime();
    const float rate = _buttonPressSensitivity.Evaluate(_pressDuration);
    bool changed = false;
    // The step is a speed times the frame time, so it does not depend on the frame rate. With the
    // defaults, a fresh hold moves 0.02 * 0.1 * 10 = 0.02 per second, and after one second 0.02 *
    // 1 * 10 = 0.2 per second.
    if (StationManager* station = Station())
        changed = station->AddGasPrice(static_cast<float>(direction) * _gasChange * rate *
                                       _buttonPressSensitivityMultiplier * dt);
    // Advanced after the curve was read, so the first frame uses duration 0. The cap at the last
    // key holds the speed at the curve's end value.
    _pressDuration = std::min(_pressDuration + dt, _pressSensLastKey.time);
    // The continuous haptic needs both a price that really changed and a hold of at least 0.2 s.
    if (changed && _pressDuration >= kPressingHapticAfter)
        if (HapticManager* h = Haptics()) h->HapticOnGasUIButtonPressing();
}

void GasPriceUI::ClickStopped(int direction) {
    bool& holding = HoldFlag(direction);
    // No held frame came between down and up, so this was a tap: apply one whole step of
    // _gasChange, 0.02 by default.
    if (!holding)
        if (StationManager* station = Station()) station->AddGasPrice(static_cast<float>(direction) * _gasChange);
    if (HapticManager* h = Haptics()) h->HapticOnGasUIButtonClicked();
    // The next hold, on either button, starts at the slow end of the curve again.
    _pressDuration = 0;
    holding = false;
    const float started = direction > 0 ? _increaseButtonTapStartTime : _decreaseButtonTapStartTime;
    Engine::Log::Info("button tap stopped: {} after {:.2f} s",
                      direction > 0 ? "gas_price_increase" : "gas_price_decrease", Engine::Time::time() - started);
}

// ---- anger ----

void GasPriceUI::ModifyAngerUI() {
    StationManager* station = Station();
    if (!station) return;
    const float anger = station->GetAngerPercent01();
    if (Engine::Transform* pointer = _angerBarPointer.Get(); pointer && _angerBarBeginning && _angerBarEnding) {
        const float begin = _angerBarBeginning->position().x;
        const float end = _angerBarEnding->position().x;
        glm::vec3 at = pointer->position();
        // Moves along x only, between the two markers. With markers at 100 and 300, anger 0.25
        // puts the pointer at 150.
        at.x = begin + Clamp01(anger) * (end - begin);
        pointer->SetPosition(at);
    }
    const AngerFaces faces = AngerFacesFor(anger);
    ScaleFace(_angryImage.Get(), faces.Angry);
    ScaleFace(_happyImage.Get(), faces.Happy);
    if (Engine::Animator* a = _angryImageAnimator.Get())
        a->SetFloat("AngerNormalized", std::min(faces.Angry, kMaxFaceAnimation));
    if (Engine::Animator* a = _happyImageAnimator.Get())
        a->SetFloat("AngerNormalized", std::min(faces.Happy, kMaxFaceAnimation));
}

void GasPriceUI::ScaleFace(Engine::Transform* face, float amount) const {
    if (!face) return;
    // Blends from rest to maximum scale: amount 0.5 with scales 1 and 1.2 gives 1.1.
    face->SetLocalScale(_angerImageStartLocalScale +
                        Clamp01(amount) * (_angerImageMaxLocalScale - _angerImageStartLocalScale));
}

// ---- automatic price ----

void GasPriceUI::ChangeAutoAdjustPriceUI() {
    StationManager* station = Station();
    const bool autoAdjusting = station && station->IsGasPriceAutoAdjustEnabled();
    SetObjectActive(_increaseButton.Get(), !autoAdjusting);
    SetObjectActive(_decreaseButton.Get(), !autoAdjusting);
    if (_rewardAutoAdjustedPriceContainer && _rewardAutoAdjustedPriceContainer->activeSelf() != autoAdjusting)
        _rewardAutoAdjustedPriceContainer->SetActive(autoAdjusting);
    if (RewardedButtonUI* ad = _rewardedButtonUI.Get()) {
        // While the automatic price runs, the ad button is locked here; otherwise its state is
        // left to its own redraw.
        if (autoAdjusting) ad->SetClickable(false);
        else ad->ReDrawUI();
    }
    ShowAutoAdjustTimeLeft();
}

void GasPriceUI::ShowAutoAdjustTimeLeft() {
    Engine::Text* text = _autoAdjustTimeLeftText.Get();
    StationManager* station = Station();
    // When the automatic price is off the old text stays, which does not show because its
    // container is hidden then.
    if (text && station && station->IsGasPriceAutoAdjustEnabled())
        text->text = MinutesSecondsText(station->GasPriceAutoAdjustTimeLeft());
}

void GasPriceUI::OnRewardedAutoAdjustPriceButtonClicked() {
    // Locked before the request goes out, so a second tap cannot ask for another ad while this one
    // is pending. ChangeAutoAdjustPriceUI in the answer sets the button again, whatever the
    // result.
    if (RewardedButtonUI* ad = _rewardedButtonUI.Get()) ad->SetClickable(false);
    GasPriceZone* zone = _currentGasPriceZone.Get();
    const std::string placement =
        std::string(kAutoAdjustPlacementPrefix) + (zone ? zone->AreaNameWithId() : std::string());
    // The answer may come after the panel is gone (a scene change): it checks first.
    Engine::Ref<GasPriceUI> self(this);
    AdsService::RequestRewardedAd(placement, [self](SDKAdsResponseType result) {
        // The reward goes to the station even if the panel no longer exists. It comes before the
        // refresh, which reads the station's automatic flag.
        if (result == SDKAdsResponseType::Success)
            if (StationManager* station = Station()) station->OnAutoAdjustPriceStarted();
        if (GasPriceUI* panel = self.Get()) panel->ChangeAutoAdjustPriceUI();
    });
}

// ---- prices ----

void GasPriceUI::OnPWEvent(StationGasPriceEvent e) { ShowPrices(e.NewBasePrice, e.NewPrice); }

void GasPriceUI::OnPWEvent(StationGasPriceAutoAdjustEvent) { ChangeAutoAdjustPriceUI(); }

void GasPriceUI::ShowPrices(float basePrice, float price) {
    // Assigns only when the text differs, so a repeated price leaves the label untouched. A
    // missing label is skipped.
    const auto show = [](Engine::Text* text, const std::string& shown) {
        if (text && text->text != shown) text->text = shown;
    };
    show(_basePriceText.Get(), _basePriceShown.For(basePrice, PriceText));
    show(_currentPriceText.Get(), _priceShown.For(price, PriceText));
}

void GasPriceUI::Fields(Engine::FieldVisitor& v) {
    // The base class lists its fields first. The strings are the keys by which a visitor knows the
    // members, so changing one breaks the match with data stored under the old key.
    BaseStationUI::Fields(v);
    v("_gasChange", _gasChange);
    v("_basePriceText", _basePriceText);
    v("_currentPriceText", _currentPriceText);
    v("_decreaseButton", _decreaseButton);
    v("_increaseButton", _increaseButton);
    v("_buttonPressSensitivity", _buttonPressSensitivity);
    v("_buttonPressSensitivityMultiplier", _buttonPressSensitivityMultiplier);
    v("_maxAngerImageScale", _maxAngerImageScale);
    v("_angerBarPointer", _angerBarPointer);
    v("_angerBarBeginning", _angerBarBeginning);
    v("_angerBarEnding", _angerBarEnding);
    v("_happyImage", _happyImage);
    v("_angryImage", _angryImage);
    v("_happyImageAnimator", _happyImageAnimator);
    v("_angryImageAnimator", _angryImageAnimator);
    v("_rewardedButtonUI", _rewardedButtonUI);
    v("_rewardAutoAdjustedPriceContainer", _rewardAutoAdjustedPriceContainer);
    v("_autoAdjustTimeLeftText", _autoAdjustTimeLeftText);
}

void GasPriceUI::Methods(Engine::MethodVisitor& m) {
    // Makes the handlers callable by name, so the strings must match the names used where the
    // buttons are wired. Each lambda captures this and is valid only as long as the panel lives.
    BaseStationUI::Methods(m);
    m("OnIncreaseGasPriceClickStarted", [this] { OnIncreaseGasPriceClickStarted(); });
    m("OnIncreaseGasPriceClickPressed", [this] { OnIncreaseGasPriceClickPressed(); });
    m("OnIncreaseGasPriceClickStopped", [this] { OnIncreaseGasPriceClickStopped(); });
    m("OnDecreaseGasPriceClickStarted", [this] { OnDecreaseGasPriceClickStarted(); });
    m("OnDecreaseGasPriceClickPressed", [this] { OnDecreaseGasPriceClickPressed(); });
    m("OnDecreaseGasPriceClickStopped", [this] { OnDecreaseGasPriceClickStopped(); });
    m("OnRewardedAutoAdjustPriceButtonClicked", [this] { OnRewardedAutoAdjustPriceButtonClicked(); });
}

}  // namespace PebblewickGames::Game::Core

/*
 * Runs the in-game display: money and star counters, icons that fly to them, the fuel price
 * difference, the zone-change fade and the level result screen. Awake stores rest sizes and
 * creates the pulsing tweens, Start fills the labels, and OnEnable subscribes to the events that
 * drive most later changes. LateUpdate also polls the counters and the level bar each frame. A
 * pickup travels as an icon from SpawnItemUI to OnIconArrived, where its cargo is delivered and
 * the counter image punches. Tween handles are kept in members so that a running animation can be
 * finished, paused or killed before a new one starts.
 */
#include "game/core/ui/gui_manager.h"

#include <algorithm>

#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/flow/level_manager.h"
#include "game/core/flow/station_ledger.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/services/haptic_manager.h"
#include "game/core/ui/flying_item_icon.h"
#include "game/core/ui/gas_price_ui.h"
#include "game/core/ui/hud_texts.h"
#include "library/utils/level_shared_manager.h"
#include "library/utils/simple_object_pooler.h"

namespace PebblewickGames::Game::Core {

using Library::Control::TouchFirstTapEvent;
using Utils::EventRegister;

namespace {

// A reference that is not set is skipped, so scenes may leave out display parts.
void SetActive(const Engine::Ref<Engine::GameObject>& obj, bool active) {
    if (obj) obj->SetActive(active);
}

// Lets a component stand for its game object. For a reference to a GameObject the plain overload
// above wins, since a non-template is preferred on an equal match.
template <class C>
void SetActive(const Engine::Ref<C>& component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

}  // namespace

// ---- creation ----

void GUIManager::Awake() {
    Singleton::Awake();
    // Resets the flag and the effect object together, whatever state the scene was saved in.
    ActivateWarningPostProcess(false);
    // "Tap to start" greets the first level of a run only; later levels start on the first tap too.
    SetActive(TouchToStart, !GameplayController::IsLoadedBefore());
    // A later level of the run came in through a zone change: its fade clears from covered.
    if (GameplayController::IsLoadedBefore()) ShowZoneChangeUI(false);
    // Rest scales to which the price box and its text return after a punch or pulse.
    _gasPriceDiffTextScaleX = _gasPriceDiffContainerScaleX = 1;
    if (GasPriceDiffWarning) {
        // Grows to 1.2 in 0.35 s and back, without end. Start hides the object; price events show
        // it for a limited time.
        _gasPriceDiffWarningTweener = Engine::Tween::Scale(GasPriceDiffWarning->transform(), 1.2f, 0.35f)
                                          .SetEase(Engine::Ease::OutQuad)
                                          .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    if (GasPriceDiffTextParent) {
        // This pulse is created once and from then on only paused and restarted by
        // TogglePriceDiffTextTween.
        _gasPriceDiffTextTweener = Engine::Tween::Scale(*GasPriceDiffTextParent, 1.2f, 0.35f)
                                       .SetEase(Engine::Ease::OutQuad)
                                       .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    // Brings the newly created pulse in line with _gasPriceBelowBase, so it does not beat without
    // a reason.
    TogglePriceDiffTextTween();
    // Kept as the full size from which UpdateGoldItem scales. It must be read before the first
    // UpdateItems, which overwrites the label's font size.
    if (GoldText) _goldTextFontSize = GoldText->fontSize;
}

// The star goal source is looked up first because UpdateItems already shows the goal. The price
// box and the star container start hidden, and the saved haptic setting is applied to the button
// and the manager.
void GUIManager::Start() {
    FindStarGoalSource();
    UpdateLevelText();
    UpdateProgressText(false);
    UpdateItems();
    SetLevelProgress(0);
    SetActive(GasPriceDiffWarning, false);
    ShowGasPriceText(false);
    if (ProgressManager* progress = ProgressManager::Instance()) SetHaptic(progress->GetHapticEnabled());
}

void GUIManager::OnEnable() {
    EventRegister::EventStartListening<PickableItemEvent>(this);
    EventRegister::EventStartListening<LevelEvent>(this);
    EventRegister::EventStartListening<UpgradeEvent>(this);
    EventRegister::EventStartListening<StationGasPriceEvent>(this);
    EventRegister::EventStartListening<SdkAdsBannerEvent>(this);
    LevelManager* level = LevelManager::Instance();
    // A level that is already running needs no first tap. The flag records whether this
    // subscription was made, so OnDisable removes it only if it is still in place.
    if (!level || !level->IsLevelActive()) {
        EventRegister::EventStartListening<TouchFirstTapEvent>(this);
        _listeningFirstTap = true;
    }
}

void GUIManager::OnDisable() {
    EventRegister::EventStopListening<PickableItemEvent>(this);
    EventRegister::EventStopListening<LevelEvent>(this);
    EventRegister::EventStopListening<UpgradeEvent>(this);
    EventRegister::EventStopListening<StationGasPriceEvent>(this);
    EventRegister::EventStopListening<SdkAdsBannerEvent>(this);
    if (_listeningFirstTap) EventRegister::EventStopListening<TouchFirstTapEvent>(this);
    _listeningFirstTap = false;
}

// Polls the balances after the frame's updates, so a change that sent no event still appears.
// These refreshes pass no shake; the punches come from events.
void GUIManager::LateUpdate() {
    UpdateLevelProgress();
    UpdateItems();
}

// Finds the source by its interface and keeps the same object as an Engine::Object too. StarGoal
// tests the object before using the interface pointer, so the two must be set together. If nothing
// is found, the cast of null gives null and both end up empty.
void GUIManager::FindStarGoalSource() {
    _starGoalSource = Engine::FindObjectOfType<IStarGoalSource>();
    _starGoalSourceObject = dynamic_cast<Engine::Object*>(_starGoalSource);
    if (!_starGoalSourceObject) _starGoalSource = nullptr;
}

// ---- visibility ----

void GUIManager::Show() { SetActive(Container, true); }
void GUIManager::Hide() { SetActive(Container, false); }

// Also switches the star container, so the price difference and the star counter appear and vanish
// together.
void GUIManager::ShowGasPriceText(bool status) {
    SetActive(GasPriceDiffContainer, status);
    SetActive(StarContainer, status);
}

void GUIManager::ShowGasPriceUI(bool status, GasPriceZone* gasPriceZone) {
    // The Core:: prefix is needed because the member GasPriceUI hides the class of the same name
    // here.
    if (Core::GasPriceUI* panel = GasPriceUI.Get()) panel->ShowUI(status, gasPriceZone);
}

void GUIManager::ShowBanner(bool status) { SetActive(BannerContainer_Default, status); }

// With true the cover fades in and stays; with false it starts opaque, fades out and is then
// switched off. The object is activated in both cases, since a fade-out needs it visible. Input is
// blocked or released at once, not at the end of the fade.
void GUIManager::ShowZoneChangeUI(bool status) {
    if (!ZoneChangeContainer) return;
    Engine::CanvasGroup& group = *ZoneChangeContainer;
    group.gameObject().SetActive(true);
    group.blocksRaycasts = status;
    group.interactable = status;
    // Without this a fade-out still running would go on writing alpha and switch the object off at
    // its end, even though a new fade-in has begun.
    if (_zoneChangeTweener.IsActive()) _zoneChangeTweener.Kill();
    group.alpha = status ? 0.0f : 1.0f;
    _zoneChangeTweener = Engine::Tween::Fade(group, status ? 1.0f : 0.0f, ZoneChangeTweenDuration)
                             .SetEase(ZoneChangeTweenEase)
                             .SetUpdate(true);  // a load may pause the clock; the fade goes on
    if (!status) {
        Engine::Ref<Engine::CanvasGroup> faded(&group);
        // Captures a reference to the group, not this, and checks it, because the group may be
        // gone when the fade ends.
        _zoneChangeTweener.OnComplete([faded] {
            if (faded) faded->gameObject().SetActive(false);
        });
    }
}

bool GUIManager::IsResultShown() const { return _resultShown; }

// ---- counters ----

void GUIManager::UpdateItems() {
    UpdateGoldItem(false);
    UpdateStarItem(false);
}

// Item types other than gold and star have no counter here and are ignored.
void GUIManager::UpdateItem(ItemType itemType, bool shake) {
    if (itemType == ItemType::Gold) UpdateGoldItem(shake);
    else if (itemType == ItemType::Star) UpdateStarItem(shake);
}

// A missing progress manager shows as 0. The label is written only when the text differs, but the
// font size is worked out on each call.
void GUIManager::UpdateGoldItem(bool shake) {
    ProgressManager* progress = ProgressManager::Instance();
    if (GoldText) {
        const std::string& gold = _goldShown.For(progress ? progress->GetItemQuantity(ItemType::Gold) : 0, MoneyCounterText);
        if (GoldText->text != gold) GoldText->text = gold;
        // The pill has room for six digits at full size; longer amounts get a smaller font.
        const float length = static_cast<float>(GoldText->text.size());
        // Eight characters give 6 / 8 = 0.75 of the full size, while six or fewer keep it. The
        // lower limit of 1 avoids a division by zero on an empty text. Scaling from the stored
        // size, not the current one, keeps the text from shrinking further each frame.
        GoldText->fontSize = _goldTextFontSize * std::min(1.0f, 6.0f / std::max(length, 1.0f));
    }
    if (shake && GoldText) Punch(_goldTextTweener, &GoldText->transform(), 0.2f, 0.4f, 10, 1);
}

long long GUIManager::StarGoal() const {
    // Without a source the goal is 0, and the counter and the bar are drawn with that.
    if (!_starGoalSourceObject) return 0;
    return _starGoalSource->ProgressStarCount();
}

void GUIManager::UpdateStarItem(bool shake) {
    ProgressManager* progress = ProgressManager::Instance();
    // Rounded once, so the label and the fill bar work from the same number.
    const long long stars = RoundedStars(progress ? progress->GetItemQuantity(ItemType::Star) : 0);
    const long long goal = StarGoal();
    if (StarText) {
        // Remembered by the pair, because the text depends on the balance and on the goal, and
        // either can change alone.
        const std::string& shown = _starsShown.For({stars, goal}, [](const std::pair<long long, long long>& v) {
            return StarCounterText(v.first, v.second);
        });
        if (StarText->text != shown) StarText->text = shown;
    }
    if (StarProgressFillImage) StarProgressFillImage->SetFillAmount(StarBarFill(stars, goal));
    if (shake && StarText) Punch(_starTextTweener, &StarText->transform(), 0.2f, 0.4f, 10, 1);
}

// Punches the whole star box and, through UpdateStarItem, the number in it. Each has its own tween
// handle, so neither cuts the other short.
void GUIManager::OnZoneProgressChanged() {
    if (!_starGoalSourceObject) FindStarGoalSource();  // the station may have come after the display
    if (StarContainer) Punch(_starContainerTweener, &StarContainer->transform(), 0.2f, 0.4f, 10, 1);
    UpdateStarItem(true);
}

// The handle is passed by reference and replaced, so the next call can find the punch that is
// still running. A handle shared by several targets ends the running punch of one when another
// starts.
void GUIManager::Punch(Engine::Tween& handle, Engine::Transform* target, float strength, float duration, int vibrato,
                       float elasticity) {
    if (!target) return;
    // A punch begun in mid-swing would take the swollen scale as its rest, and the target would
    // drift in size over quick repeats.
    if (handle.IsActive()) handle.Complete();  // back to its rest scale before the next punch
    handle = Engine::Tween::PunchScale(*target, glm::vec3(strength), duration, vibrato, elasticity);
}

// ---- level progress and labels ----

void GUIManager::SetLevelProgress(float fillAmount) {
    if (ProgressSliderImage) ProgressSliderImage->SetFillAmount(fillAmount);
}

// The bar is full once the level's result is coming, empty before.
void GUIManager::UpdateLevelProgress() { SetLevelProgress(_levelProgress); }

void GUIManager::UpdateLevelText() {
    // Prefers the level manager's index, then the saved level, then 1. With index 0 and saved
    // level 4, the label reads DAY 4.
    const int index = LevelManager::LevelIndex > 0  ? LevelManager::LevelIndex
                      : ProgressManager::Instance() ? ProgressManager::Instance()->GetCurrentLevelIndex()
                                                    : 1;
    if (LevelText) LevelText->text = "DAY " + std::to_string(index);
    if (ProgressLevelText) ProgressLevelText->text = std::to_string(index);
}

void GUIManager::UpdateProgressText(bool shake) {
    if (!ProgressCountText) return;
    ProgressCountText->gameObject().SetActive(false);
    ProgressCountText->text = "0";
    if (shake) {
        if (_progressTextTweener.IsActive()) _progressTextTweener.Complete();
        _progressTextTweener = Engine::Tween::PunchScale(ProgressCountText->transform(), glm::vec3(0.3f), 0.2f, 20, 1);
    }
}

// ---- flying icons ----

void GUIManager::SpawnMoneyUI(glm::vec3 centerPosition, double quantity, int count, const std::string& source) {
    // Also guards the division by count below.
    if (count <= 0) return;
    // The amount is split evenly: 100 over 5 icons gives 20 each. The last two values are the
    // range of the random extra delay in seconds, which keeps the icons from leaving all at once.
    const IconFlight flight{ItemType::Gold, quantity / count, source, 0.0f, 0.25f};
    for (int i = 0; i < count; ++i) {
        // Scatter is added in world space, before SpawnItemUI projects the point to the screen.
        const glm::vec3 scatter(Engine::Random::Range(-1.5f, 1.5f), Engine::Random::Range(-1.5f, 1.5f), 0.0f);
        SpawnItemUI(centerPosition + scatter, flight);
    }
}

void GUIManager::SpawnStarUI(glm::vec3 centerPosition, int count, const std::string& source) {
    // Each star icon carries exactly one star, so count is also the amount. The delay of 0.25 to
    // 0.4 s starts where the one for money ends. A count of zero or less spawns nothing.
    const IconFlight flight{ItemType::Star, 1.0, source, 0.25f, 0.4f};
    for (int i = 0; i < count; ++i) {
        const glm::vec3 scatter(Engine::Random::Range(-1.0f, 1.0f), Engine::Random::Range(-1.0f, 1.0f), 0.0f);
        SpawnItemUI(centerPosition + scatter, flight);
    }
}

// Null when there is no shared manager or its pool is not set; SpawnItemUI then credits the amount
// without an icon. Every type but Star uses the money pool.
Library::Utils::SimpleObjectPooler* GUIManager::IconPooler(ItemType type) const {
    using Library::Utils::LevelSharedManager;
    LevelSharedManager* shared = LevelSharedManager::InstanceIfExists();
    if (!shared) return nullptr;
    return type == ItemType::Star ? shared->StarUIPooler.Get() : shared->MoneyUIPooler.Get();
}

// Takes an icon from the pool, places it over the world point and flies it to its counter. The
// cargo counts only when the icon lands. If any part needed for the flight is missing, the amount
// is picked up directly instead.
void GUIManager::SpawnItemUI(glm::vec3 position, const IconFlight& flight) {
    Library::Utils::SimpleObjectPooler* pooler = IconPooler(flight.Type);
    Library::Utils::PoolableObject* pooled = pooler ? pooler->GetPooledObject() : nullptr;
    // A pool may be set up with another kind of object; the cast then gives null and the direct
    // path is taken.
    auto* icon = pooled ? dynamic_cast<FlyingItemIcon*>(pooled) : nullptr;
    Engine::Transform* target = flight.Type == ItemType::Star ? StarImage.Get() : GoldImage.Get();
    Engine::Camera* camera = Engine::Camera::main();
    if (!icon || !MoneyUIContainer || !target || !camera) {
        // Nothing to fly: the amount still reaches the balance, at once and with the same source.
        if (LevelManager* level = LevelManager::Instance()) {
            // Gold is reported to the station ledger before the pickup; stars have no such entry.
            if (flight.Type == ItemType::Gold) StationLedger::MoneyCredited(flight.Quantity);
            level->PickItem(flight.Type, flight.Quantity, flight.Source);
        }
        return;
    }
    Engine::Transform& t = icon->transform();
    // A reused icon may still have the scale at which its last flight ended, so it is set back to
    // its initial one.
    t.SetLocalScale(icon->InitialLocalScale);
    icon->gameObject().SetActive(true);
    // False keeps the local values when the parent changes, instead of adjusting them to hold the
    // world position.
    t.SetParent(MoneyUIContainer.Get(), false);
    t.SetLocalScale(icon->InitialLocalScale);
    if (HapticManager* haptics = Haptics()) {
        flight.Type == ItemType::Star ? haptics->HapticOnStarUICreated() : haptics->HapticOnMoneyUICreated();
    }
    // The icon lives in the UI container, so the world point is projected to the screen and its
    // depth is dropped.
    const glm::vec3 screen = camera->WorldToScreenPoint(position);
    t.SetPosition(glm::vec3(screen.x, screen.y, 0.0f));
    icon->Load({flight.Type, flight.Quantity, flight.Source});

    // Copies of the curves, captured by value below, so the easing functions do not reach into
    // this manager during the flight.
    const Library::Utils::AnimationCurve move = MoneyUIAnimationCurve, scale = MoneyUIScaleCurve;
    Engine::Sequence sequence = Engine::Tween::Sequence();
    // The wait comes first; the move is then appended, and the scale is joined to the move so that
    // both run over the same duration.
    sequence.AppendInterval(MoneyUIMoveDelay + Engine::Random::Range(flight.ExtraDelayMin, flight.ExtraDelayMax));
    sequence.Append(
        Engine::Tween::Move(t, target->position(), MoneyUIMoveDuration).SetEase(Engine::EaseCurve([move](float x) {
            return move.Evaluate(x);
        })));
    sequence.Join(Engine::Tween::Scale(t, MoneyUIScaleTarget * icon->InitialLocalScale, MoneyUIMoveDuration)
                      .SetEase(Engine::EaseCurve([scale](float x) { return scale.Evaluate(x); })));
    Engine::Ref<GUIManager> self(this);
    Engine::Ref<FlyingItemIcon> landed(icon);
    // The flight can outlast the manager or the icon, so both are checked on landing. A lost icon
    // needs nothing more; an icon without its manager is destroyed directly.
    sequence.OnComplete([self, landed] {
        if (!landed) return;
        if (self) self->OnIconArrived(*landed);
        else landed->Destroy();
    });
    sequence.SetTarget(icon);
    icon->SetFlight(sequence);
}

void GUIManager::OnIconArrived(FlyingItemIcon& icon) {
    // Copied before Deliver and Destroy, because the icon must not be read after them.
    const ItemType type = icon.cargo().Type;
    icon.Deliver();  // the picked-item event shakes the counter
    icon.Destroy();
    Engine::Transform* image = type == ItemType::Star ? StarImage.Get() : GoldImage.Get();
    // Punches the counter's image, while the pickup event punches its text; separate handles let
    // both play at once.
    Punch(type == ItemType::Star ? _starImageTweener : _goldImageTweener, image, 0.1f, 0.6f, 10, 1);
    if (HapticManager* haptics = Haptics()) {
        type == ItemType::Star ? haptics->HapticOnStarUIDestroyed() : haptics->HapticOnMoneyUIDestroyed();
    }
}

// ---- fuel price difference ----

void GUIManager::OnPWEvent(StationGasPriceEvent e) {
    const PriceDifferenceText& difference = _priceDifferenceShown.For(
        {e.NewPrice, e.NewBasePrice}, [](const std::pair<float, float>& p) { return PriceDifference(p.first, p.second); });
    if (GasPriceDiffText) {
        if (GasPriceDiffText->text != difference.Text) GasPriceDiffText->text = difference.Text;
        GasPriceDiffText->color = difference.Sign == PriceDifferenceSign::Above   ? GasPricePlusColor
                                  : difference.Sign == PriceDifferenceSign::Below ? GasPriceNegativeColor
                                                                                  : GasPriceEqualColor;
    }
    // Strictly below: a price of 1.45 against a base of 1.50 pulses, while equal prices do not.
    _gasPriceBelowBase = e.NewBasePrice > e.NewPrice;
    if (e.NewBasePrice != e.OldBasePrice) {
        // A second base change during a punch starts over: the old punch is killed, the pulse
        // paused and the pending hide cancelled. The warning then stays its full time, counted
        // from the latest change.
        if (_gasPriceDiffContainerTweener.IsActive() && _gasPriceDiffContainerTweener.IsPlaying()) {
            _gasPriceDiffContainerTweener.Kill();
        }
        if (_gasPriceDiffTextTweener.IsActive()) _gasPriceDiffTextTweener.Pause();
        CancelInvoke("DisableGasPriceDiffWarning");
        if (GasPriceDiffContainer) {
            Engine::Transform& box = GasPriceDiffContainer->transform();
            // A killed punch leaves the box at whatever scale it had reached, so the rest scale is
            // restored before the next one.
            box.SetLocalScale(glm::vec3(_gasPriceDiffContainerScaleX));
            // Holds back the pulse for events that arrive during the punch. The completion clears
            // it and then calls the toggle, which picks up the newest state of _gasPriceBelowBase.
            _waitingGasPriceDiffTweenerToComplete = true;
            Engine::Ref<GUIManager> self(this);
            _gasPriceDiffContainerTweener =
                Engine::Tween::PunchScale(box, glm::vec3(0.4f), 0.3f, 10, 1).OnComplete([self] {
                    if (!self) return;
                    self->_waitingGasPriceDiffTweenerToComplete = false;
                    if (self->GasPriceDiffContainer) {
                        self->GasPriceDiffContainer->transform().SetLocalScale(
                            glm::vec3(self->_gasPriceDiffContainerScaleX));
                    }
                    self->TogglePriceDiffTextTween();
                });
        }
        SetActive(GasPriceDiffWarning, true);
        ActivateWarningPostProcess(true);
        // Called by name, so the string must match the entry in Methods and the one given to
        // CancelInvoke above.
        Invoke("DisableGasPriceDiffWarning", kGasPriceWarningSeconds);
    } else if (!_waitingGasPriceDiffTweenerToComplete) {
        TogglePriceDiffTextTween();
    }
}

// Can be called for every price event: a pulse already playing is left to run, since a restart
// each time would make it stutter.
void GUIManager::TogglePriceDiffTextTween() {
    if (!_gasPriceDiffTextTweener.IsActive()) return;
    if (_gasPriceBelowBase) {
        if (!_gasPriceDiffTextTweener.IsPlaying()) _gasPriceDiffTextTweener.Restart();
    } else {
        _gasPriceDiffTextTweener.Pause();
        // A pause freezes the text at its current size, so the rest scale is set by hand.
        if (GasPriceDiffTextParent) GasPriceDiffTextParent->SetLocalScale(glm::vec3(_gasPriceDiffTextScaleX));
    }
}

void GUIManager::DisableGasPriceDiffWarning() {
    SetActive(GasPriceDiffWarning, false);
    ActivateWarningPostProcess(false);
}

void GUIManager::ActivateWarningPostProcess(bool status) {
    // Remembered apart from the object, so IsWarningEffectActive answers even when no effect
    // object is assigned.
    _warningEffectActive = status;
    SetActive(WarningEffect, status);
}

bool GUIManager::IsGasPriceDiffWarningShown() const { return GasPriceDiffWarning && GasPriceDiffWarning->activeSelf(); }

bool GUIManager::IsWarningEffectActive() const { return _warningEffectActive; }

bool GUIManager::IsPriceDiffTextPulsing() const {
    // The pulse tween stays active while paused, so the playing state has to be tested as well.
    return _gasPriceDiffTextTweener.IsActive() && _gasPriceDiffTextTweener.IsPlaying();
}

// ---- level flow ----

void GUIManager::OnPWEvent(TouchFirstTapEvent) {
    SetActive(TouchToStart, false);
    SetActive(HoldAndDragToStart, false);
    SetActive(LevelText, false);
    EventRegister::EventStopListening<TouchFirstTapEvent>(this);
    _listeningFirstTap = false;
    LevelManager* level = LevelManager::Instance();
    if (level && !level->IsLevelActive()) level->StartLevel();
}

void GUIManager::OnPWEvent(LevelEvent e) {
    switch (e.EventType) {
        // Only stores the value; the bar itself is filled by the next LateUpdate.
        case LevelEventType::PreCompleted: _levelProgress = 1; break;
        case LevelEventType::Completed: ShowLevelCompletedScreen(e.ItemsGained.get(), true); break;
        case LevelEventType::Failed: ShowLevelCompletedScreen(e.ItemsGained.get(), false); break;
        default: break;
    }
}

void GUIManager::ShowLevelCompletedScreen(const std::map<ItemType, double>* collectedItems, bool success) {
    // A zone change reports its level as completed on the way out; the fade covers the screen then,
    // and a result panel with buttons under it would only flash up.
    if (ZoneChangeContainer && ZoneChangeContainer->blocksRaycasts && ZoneChangeContainer->gameObject().activeSelf()) {
        return;
    }
    double gold = 0;
    // Both a missing map and a map without gold show 0. The map is read only during this call and
    // is not handed to the coroutine, so it need not outlive the event.
    if (collectedItems) {
        auto it = collectedItems->find(ItemType::Gold);
        if (it != collectedItems->end()) gold = it->second;
    }
    // Set after the fade test above, so a level finished by a zone change does not count as a
    // shown result.
    _resultShown = true;
    SetActive(LevelCompletedContainer, true);
    if (LevelCompletedGoldText) LevelCompletedGoldText->text = WholeNumberText(gold);
    SetActive(ProgressContainer, false);
    if (LevelCompletedText) LevelCompletedText->text = success ? "COMPLETED!" : "FAILED!";
    SetActive(LevelSuccessContainer, success);
    SetActive(LevelFailContainer, !success);
    // Every star starts empty; the success sequence fills the reached ones.
    for (Engine::Image* star :
         {LevelCompletedFirstStar.Get(), LevelCompletedSecondStar.Get(), LevelCompletedThirdStar.Get()}) {
        if (star && EmptyStar) {
            // Sprite and colour are both copied, matching PunchStar, which replaces both when it
            // fills a star.
            star->sprite = EmptyStar->sprite;
            star->color = EmptyStar->color;
        }
    }
    StartCoroutine(success ? ISuccessScreen() : IFailScreen());
}

void GUIManager::PunchStar(Engine::Image* star) {
    if (!star) return;
    if (FilledStar) {
        star->sprite = FilledStar->sprite;
        star->color = FilledStar->color;
    }
    // The three stars share one handle. They fill 0.3 s apart but punch for 0.4 s, so the next
    // star completes the punch of the one before, leaving that star at its rest scale.
    Punch(_resultStarTweener, &star->transform(), 0.2f, 0.4f, 10, 1);
}

// The result screen waits in real time: it must play out while the clock is stopped. Each reached
// star fills in turn; the stars' box punches once the third is in.
Engine::Task GUIManager::ISuccessScreen() {
    // The star results are read once before the first wait, so the sequence stays consistent while
    // it plays. With three stars they fill at about 0.25, 0.55 and 0.85 s, the box punches at 1.10
    // s and the title at 1.35 s. With one star the title follows at 0.50 s.
    GameplayController* gameplay = GameplayController::Instance();
    const bool first = gameplay && gameplay->IsOneStarReached();
    const bool second = gameplay && gameplay->IsTwoStarReached();
    const bool third = gameplay && gameplay->IsThreeStarReached();
    co_await Engine::WaitForSecondsRealtime{0.25f};
    if (first) PunchStar(LevelCompletedFirstStar.Get());
    // Waits slightly longer when another star is still to come than when the title is next.
    co_await Engine::WaitForSecondsRealtime{second || third ? 0.3f : 0.25f};
    if (second) {
        PunchStar(LevelCompletedSecondStar.Get());
        co_await Engine::WaitForSecondsRealtime{third ? 0.3f : 0.25f};
    }
    if (third) {
        PunchStar(LevelCompletedThirdStar.Get());
        co_await Engine::WaitForSecondsRealtime{0.25f};
        if (LevelStarContainer) Engine::Tween::PunchScale(*LevelStarContainer, glm::vec3(0.025f), 0.4f, 10, 1);
        co_await Engine::WaitForSecondsRealtime{0.25f};
    }
    if (LevelCompletedText) {
        _resultTextTweener = Engine::Tween::PunchScale(LevelCompletedText->transform(), glm::vec3(0.2f), 0.5f, 0, 0);
    }
}

// Has no stars to fill, so only the title punches after the same opening wait, also in real time.
Engine::Task GUIManager::IFailScreen() {
    co_await Engine::WaitForSecondsRealtime{0.25f};
    if (LevelCompletedText) {
        _resultTextTweener = Engine::Tween::PunchScale(LevelCompletedText->transform(), glm::vec3(0.2f), 0.5f, 0, 0);
    }
}

void GUIManager::SetClickable(Engine::Button* button, bool clickable) {
    if (button) button->interactable = clickable;
}

void GUIManager::RestartLevel() {
    // Locked first, so a second tap cannot ask for the restart again.
    SetClickable(LevelLoseRestartButton.Get(), false);
    if (LevelManager* level = LevelManager::Instance()) level->RestartLevel(0);
}

// Plays the finished level again: the saved level steps back one, but never below the first level
// (index 0 names no level).
void GUIManager::RestartLevelAfterCompleted() {
    SetClickable(LevelWinRestartButton.Get(), false);
    ProgressManager* progress = ProgressManager::Instance();
    // Saved level 5 becomes 4, while 1 stays 1. The step back is stored before the load below is
    // requested.
    if (progress) progress->SetLevel(std::max(progress->GetCurrentLevelIndex() - 1, 1));
    if (LevelManager* level = LevelManager::Instance()) level->LoadNextLevel(0);
}

void GUIManager::LoadNextLevel() {
    SetClickable(LevelWinNextLevelButton.Get(), false);
    if (LevelManager* level = LevelManager::Instance()) level->LoadNextLevel(0);
}

// ---- other events ----

void GUIManager::OnPWEvent(PickableItemEvent e) { UpdateItem(e.PickedItem.Type, true); }

// Spending shakes the counter too: the item type that paid for the upgrade picks which one.
void GUIManager::OnPWEvent(UpgradeEvent e) { UpdateItem(e.CostItemType, true); }

void GUIManager::OnPWEvent(SdkAdsBannerEvent e) { ShowBanner(e.IsShowing); }

// ---- haptics switch ----

void GUIManager::OnHapticButtonClicked() {
    HapticManager* haptics = Haptics();
    const bool on = haptics ? haptics->IsEnabled : ProgressManager::Instance()->GetHapticEnabled();
    SetHaptic(!on);
}

// Keeps three places in step: the saved setting, the button's sprite and the running haptic
// manager. Start calls it with the saved value and the button with the opposite of the current
// one, so changes should pass through here.
void GUIManager::SetHaptic(bool status) {
    if (ProgressManager* progress = ProgressManager::Instance()) progress->SetHapticStatus(status);
    if (HapticButton) HapticButton->sprite = status ? HapticEnabledSprite : HapticDisabledSprite;
    if (HapticManager* haptics = Haptics()) haptics->IsEnabled = status;
}

// ---- scene data ----

void GUIManager::Fields(Engine::FieldVisitor& v) {
    // The strings are the keys for the scene data, so a renamed key no longer finds its stored
    // value. A new display member must be listed here to be reached by the visitor.
    v("GasPriceUI", GasPriceUI);
    v("GasPricePlusColor", GasPricePlusColor);
    v("GasPriceEqualColor", GasPriceEqualColor);
    v("GasPriceNegativeColor", GasPriceNegativeColor);
    v("MoneyUIMoveDuration", MoneyUIMoveDuration);
    v("MoneyUIMoveDelay", MoneyUIMoveDelay);
    v("MoneyUIAnimationCurve", MoneyUIAnimationCurve);
    v("MoneyUIScaleCurve", MoneyUIScaleCurve);
    v("MoneyUIScaleTarget", MoneyUIScaleTarget);
    v("ZoneChangeTweenDuration", ZoneChangeTweenDuration);
    v("ZoneChangeTweenEase", ZoneChangeTweenEase);
    v("Container", Container);
    v("GasPriceDiffContainer", GasPriceDiffContainer);
    v("GasPriceDiffTextParent", GasPriceDiffTextParent);
    v("GasPriceDiffText", GasPriceDiffText);
    v("GasPriceDiffWarning", GasPriceDiffWarning);
    v("WarningEffect", WarningEffect);
    v("BannerContainer_Default", BannerContainer_Default);
    v("ZoneChangeContainer", ZoneChangeContainer);
    v("TouchToStart", TouchToStart);
    v("HoldAndDragToStart", HoldAndDragToStart);
    v("EmptyStar", EmptyStar);
    v("FilledStar", FilledStar);
    v("MoneyUIContainer", MoneyUIContainer);
    v("ProgressContainer", ProgressContainer);
    v("ProgressLevelText", ProgressLevelText);
    v("ProgressCountText", ProgressCountText);
    v("LevelText", LevelText);
    v("ProgressSliderImage", ProgressSliderImage);
    v("GoldContainer", GoldContainer);
    v("GoldImage", GoldImage);
    v("GoldText", GoldText);
    v("StarContainer", StarContainer);
    v("StarImage", StarImage);
    v("StarText", StarText);
    v("StarProgressFillImage", StarProgressFillImage);
    v("LevelCompletedContainer", LevelCompletedContainer);
    v("LevelSuccessContainer", LevelSuccessContainer);
    v("LevelFailContainer", LevelFailContainer);
    v("LevelStarContainer", LevelStarContainer);
    v("LevelCompletedFirstStar", LevelCompletedFirstStar);
    v("LevelCompletedSecondStar", LevelCompletedSecondStar);
    v("LevelCompletedThirdStar", LevelCompletedThirdStar);
    v("LevelLoseRestartButton", LevelLoseRestartButton);
    v("LevelWinRestartButton", LevelWinRestartButton);
    v("LevelWinNextLevelButton", LevelWinNextLevelButton);
    v("LevelCompletedText", LevelCompletedText);
    v("LevelCompletedGoldText", LevelCompletedGoldText);
    v("HapticButton", HapticButton);
    v("HapticEnabledSprite", HapticEnabledSprite);
    v("HapticDisabledSprite", HapticDisabledSprite);
}

void GUIManager::Methods(Engine::MethodVisitor& m) {
    // Entries callable by name, from the UI or from Invoke. DisableGasPriceDiffWarning must stay
    // in the list, since the delayed hiding of the price warning calls it by this string.
    m("OnHapticButtonClicked", [this] { OnHapticButtonClicked(); });
    m("RestartLevel", [this] { RestartLevel(); });
    m("RestartLevelAfterCompleted", [this] { RestartLevelAfterCompleted(); });
    m("LoadNextLevel", [this] { LoadNextLevel(); });
    m("DisableGasPriceDiffWarning", [this] { DisableGasPriceDiffWarning(); });
    // The entries with a bool pass the caller's argument on, so they must be called with one.
    m("ShowZoneChangeUI", [this](bool status) { ShowZoneChangeUI(status); });
    m("ShowGasPriceText", [this](bool status) { ShowGasPriceText(status); });
    m("OnZoneProgressChanged", [this] { OnZoneProgressChanged(); });
    m("Show", [this] { Show(); });
    m("Hide", [this] { Hide(); });
}

}  // namespace PebblewickGames::Game::Core

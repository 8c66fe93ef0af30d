/*
 * Carries a driver's anger from a target to what the player sees. While anger is enabled or
 * forced, each late update moves CurrentAnger a step towards the set target or the station's live
 * anger, and SetAngerAnimation clamps it, feeds the angry animator and refreshes the display. The
 * pose is chosen before that step, so it follows the value reached earlier. Enabling the object
 * and resetting it for the pool both return the anger to zero.
 */
#include "game/core/station/customer_with_anger.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "game/core/station/station_manager.h"

namespace PebblewickGames::Game::Core {

void CharacterAngryModel::Fields(Engine::FieldVisitor& v) {
    CharacterModel::Fields(v);
    v("_animatorAngry", _animatorAngry);
}

Engine::Transform* CustomerWithAnger::MoneyThrowPoint() const {
    return _moneyThrowPoint ? _moneyThrowPoint.Get() : Body();
}

void CustomerWithAnger::Awake() {
    CharacterCustomer::Awake();
    // The negated test also catches NaN, which a plain "< 0" would let through. The scale is the
    // upper bound of std::clamp in SetAngerAnimation, whose result is undefined if that bound lies
    // below 0.
    if (!(_angerAnimationScale01 >= 0)) _angerAnimationScale01 = 0;
    if (!(_angerAnimationDampSpeed >= 0)) _angerAnimationDampSpeed = 0;
}

void CustomerWithAnger::OnEnable() {
    CharacterCustomer::OnEnable();
    SetAngerAnimation(0);
    SetIsAngerEnabled(false);
}

void CustomerWithAnger::SetIsAngerEnabled(bool status) {
    _isAngerEnabled = status;
    UpdateAngerDisplay();
}

CharacterAngryModel* CustomerWithAnger::CurrentAngryModel() const {
    return dynamic_cast<CharacterAngryModel*>(CurrentModel());
}

void CustomerWithAnger::CharacterLateUpdate() {
    CharacterCustomer::CharacterLateUpdate();
    UpdateAngryPose();
    const glm::quat facing = Engine::QuaternionEuler(_canvasWorldEuler);
    if (_angerCanvas && _angerCanvas->activeSelf()) _angerCanvas->transform().SetRotation(facing);
    for (auto* bubble : {&_noGasDialogue, &_noElectricDialogue})
        if (*bubble && (*bubble)->activeSelf()) (*bubble)->transform().SetRotation(facing);
    for (auto& d : _dialogues)
        if (d && d->activeSelf()) d->transform().SetRotation(facing);
    if (!_isAngerEnabledForced && !_isAngerEnabled) return;
    const float target = IsTargetAngerEnabled ? TargetAnger : GetTargetAnger01();
    const float step = _angerAnimationDampSpeed * Engine::Time::deltaTime();
    // Within one step the value lands on the target, so it does not swing around it. At a damp
    // speed of 0.5 a frame of 0.02 s moves it by 0.01, and going from 0 to 1 takes 2 seconds.
    const float value = std::abs(target - CurrentAnger) <= step
                            ? target
                            : CurrentAnger + (target > CurrentAnger ? step : -step);
    SetAngerAnimation(value);
}

bool CustomerWithAnger::IsShowingAngryPose() const {
    // The threshold is a share of the scale: at scale 0.5 the pose needs an anger of 0.17. The
    // last test matters at scale 0, where even a calm driver would meet a threshold of 0.
    return (_isAngerEnabled || _isAngerEnabledForced) && Status().CurrentState() == CharacterStatus::Idle &&
           CurrentAnger >= AngryPoseThreshold * _angerAnimationScale01 && _angerAnimationScale01 > 0;
}

// Standing at the pump, a driver past the threshold shakes his fists instead of idling.
void CustomerWithAnger::UpdateAngryPose() {
    const bool angry = IsShowingAngryPose();
    // Both branches look at the playing animation, so they act on a change and not in every frame.
    // When the anger falls the status is still the same, so the current one is passed again to
    // leave the angry animation.
    if (angry && CurrentAnimation() != AngryAnimation) PlayAnimation(AngryAnimation, 0.0f, true, kStatusCrossFade);
    else if (!angry && CurrentAnimation() == AngryAnimation) ChangeStatus(Status().CurrentState(), true);
}

void CustomerWithAnger::SetAngerAnimation() { SetAngerAnimation(GetTargetAnger01()); }

void CustomerWithAnger::SetAngerAnimation(float targetAngerPercent) {
    // NaN and infinity count as calm: an infinite value gives 0, not the full scale.
    const float value = std::isfinite(targetAngerPercent) ? targetAngerPercent : 0.0f;
    CurrentAnger = std::clamp(value, 0.0f, _angerAnimationScale01);
    if (CharacterAngryModel* model = CurrentAngryModel())
        if (Engine::Animator* angry = model->AnimatorAngry()) angry->SetFloat(AngerMotionParameter, CurrentAnger);
    UpdateAngerDisplay();
}

float CustomerWithAnger::GetTargetAnger01() const {
    const StationManager* station = StationManager::Instance();
    const float anger01 = station ? std::clamp(station->GetAngerPercent01(), 0.0f, 1.0f) : 0.0f;
    // An anger of 0.5 at scale 0.8 gives a target of 0.4; without a station the target is 0.
    return anger01 * _angerAnimationScale01;
}

void CustomerWithAnger::SetTargetAnger(float targetAnger) {
    TargetAnger = std::isfinite(targetAnger) ? targetAnger : 0.0f;
    IsTargetAngerEnabled = true;
}

void CustomerWithAnger::ResetTargetAnger() {
    TargetAnger = 0;
    IsTargetAngerEnabled = false;
}

void CustomerWithAnger::UpdateAngerDisplay() {
    const bool shown = _isAngerEnabled || _isAngerEnabledForced;
    if (_angerCanvas) _angerCanvas->SetActive(shown);
    const float fill = _angerAnimationScale01 > 0 ? CurrentAnger / _angerAnimationScale01 : 0.0f;
    if (_angerBar) {
        _angerBar->SetFillAmount(fill);
        // Green when calm, through yellow, to red at full anger.
        const float t = std::clamp(fill, 0.0f, 1.0f);
        // At t = 0.25 red is 0.5 and green 1; at 0.5 both are 1; at 0.75 green is down to 0.5.
        _angerBar->color = glm::vec4(std::min(1.0f, 2 * t), std::min(1.0f, 2 * (1 - t)), 0.1f, 1);
    }
    if (CharacterAngryModel* model = CurrentAngryModel())
        if (Engine::Animator* angry = model->AnimatorAngry())
            angry->gameObject().SetActive(shown && CurrentAnger >= AngryPoseThreshold * _angerAnimationScale01);
    const int faces = static_cast<int>(_angerFaces.size());
    // With 4 faces a fill of 0.5 picks face 2; a fill of 1 would give 4 and is held at 3.
    _shownFace = faces == 0 ? -1 : std::clamp(static_cast<int>(fill * static_cast<float>(faces)), 0, faces - 1);
    for (int i = 0; i < faces; ++i)
        if (auto& face = _angerFaces[static_cast<size_t>(i)]) face->SetActive(i == _shownFace);
}

void CustomerWithAnger::ShowDialogue(bool status) {
    // The old bubble goes first, so a second call cannot leave two of this list showing. An empty
    // slot may be drawn, and then none shows.
    for (auto& d : _dialogues)
        if (d) d->SetActive(false);
    if (!status || _dialogues.empty()) return;
    const int i = Engine::Random::Range(0, static_cast<int>(_dialogues.size()));
    if (auto& d = _dialogues[static_cast<size_t>(i)]) d->SetActive(true);
}

void CustomerWithAnger::ShowNoGasDialogue(bool status) {
    if (_noGasDialogue) _noGasDialogue->SetActive(status);
}

void CustomerWithAnger::ShowNoElectricDialogue(bool status) {
    if (_noElectricDialogue) _noElectricDialogue->SetActive(status);
}

bool CustomerWithAnger::IsAnyDialogueShown() const {
    for (const auto& d : _dialogues)
        if (d && d->activeSelf()) return true;
    return (_noGasDialogue && _noGasDialogue->activeSelf()) || (_noElectricDialogue && _noElectricDialogue->activeSelf());
}

void CustomerWithAnger::SetDefaultModel() {
    // With 5 models the draw is among 0, 3 and 4, since the VIP looks 1 and 2 are left out. With 3
    // or fewer, or without a model controller, model 0 remains.
    std::vector<int> looks{DefaultModelIndex};
    const int models = _modelController ? static_cast<int>(_modelController->Models().size()) : 0;
    for (int i = VIPFormalModelIndex + 1; i < models; ++i) looks.push_back(i);
    SetModel(looks[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(looks.size())))]);
}

void CustomerWithAnger::ResetPoolable() {
    CharacterCustomer::ResetPoolable();
    // A target left set would drive the next visit's anger in place of the live price. The forced
    // flag is not reset, so a forced display stays on.
    ResetTargetAnger();
    SetAngerAnimation(0);
    SetIsAngerEnabled(false);
    ShowDialogue(false);
    ShowNoGasDialogue(false);
    ShowNoElectricDialogue(false);
}

void CustomerWithAnger::Fields(Engine::FieldVisitor& v) {
    CharacterCustomer::Fields(v);
    v("_isAngerEnabledForced", _isAngerEnabledForced);
    v("_angerAnimationScale01", _angerAnimationScale01);
    v("_angerAnimationDampSpeed", _angerAnimationDampSpeed);
    v("_moneyThrowPoint", _moneyThrowPoint);
    v("_dialogues", _dialogues);
    v("_noGasDialogue", _noGasDialogue);
    v("_noElectricDialogue", _noElectricDialogue);
    v("_angerCanvas", _angerCanvas);
    v("_angerBar", _angerBar);
    v("_angerFaces", _angerFaces);
    v("_canvasWorldEuler", _canvasWorldEuler);
}

}  // namespace PebblewickGames::Game::Core

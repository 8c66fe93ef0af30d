/*
 * Poses a drawn face each frame from its animator's mood value and current state. Every pose is
 * computed from the mood and not from the last pose, so nothing drifts, and parts left unset are
 * skipped.
 */
#include "game/core/ui/face_expression_ui.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace PebblewickGames::Game::Core {

void FaceExpressionUI::Awake() {
    if (!_animator) _animator = GetComponent<Engine::Animator>();
}

void FaceExpressionUI::LateUpdate() {
    Engine::Animator* animator = _animator.Get();
    if (!animator) return;
    _mood = std::clamp(animator->GetFloat(kMoodParameter), 0.0f, 1.0f);
    if (Engine::Image* skin = _skin.Get()) skin->color = glm::mix(_calmColor, _moodColor, _mood);
    // Runs from the calm scale up to full size: with 0.55, a mood of 0.5 gives 0.775.
    if (Engine::Transform* mouth = _mouth.Get())
        mouth->SetLocalScale(glm::vec3(_mouthScaleCalm + (1 - _mouthScaleCalm) * _mood));
    float sign = 1;
    for (auto& brow : _brows) {
        if (brow) brow->SetLocalRotation(glm::angleAxis(glm::radians(sign * _browTilt * _mood), glm::vec3(0, 0, 1)));
        // Flips for an empty entry too, so a brow's direction depends only on its index.
        sign = -sign;
    }
    if (Engine::Transform* features = _features.Get()) {
        const Engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        const bool popping = animator->enabled() && state.IsName(kChangeState) && state.normalizedTime < 1;
        // Half a sine wave: 0 at the start, 1 halfway, 0 at the end, so with 0.18 the features go
        // from 1 to 1.18 and back.
        const float pop = popping ? std::sin(3.14159265f * std::clamp(state.normalizedTime, 0.0f, 1.0f)) : 0.0f;
        features->SetLocalScale(glm::vec3(1.0f + _popScale * pop));
    }
}

void FaceExpressionUI::Fields(Engine::FieldVisitor& v) {
    v("_animator", _animator);
    v("_skin", _skin);
    v("_mouth", _mouth);
    v("_brows", _brows);
    v("_features", _features);
    v("_calmColor", _calmColor);
    v("_moodColor", _moodColor);
    v("_mouthScaleCalm", _mouthScaleCalm);
    v("_browTilt", _browTilt);
    v("_popScale", _popScale);
}

}  // namespace PebblewickGames::Game::Core

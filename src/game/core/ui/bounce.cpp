/*
 * Squashes an object briefly and lets it settle. The static Pop finds or adds the component, whose
 * tween runs t from 0 to 1 through Squash into Apply. Apply multiplies the rest values taken in
 * Awake, never the current ones, so interrupted pops cannot add up.
 */
#include "game/core/ui/bounce.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/model.h"

namespace PebblewickGames::Game::Core {

namespace {
// Flatter and wider first, as if weighed down, then a smaller swing back, settling at rest.
float Squash(float t, float strength) {
    constexpr float kPi = 3.14159265f;
    // With strength 0.2 this gives 0.16 at t = 0.2, 0 at 0.4 and -0.08 at 0.6; the factor (1 - t)
    // brings it to 0 at the end.
    return strength * std::sin(t * kPi * 2.5f) * (1.0f - t);
}
}  // namespace

Bounce& Bounce::Pop(Engine::Transform& target, float strength) {
    Bounce* b = target.gameObject().GetComponent<Bounce>();
    if (!b) b = target.gameObject().AddComponent<Bounce>();
    b->Pop(strength);
    return *b;
}

void Bounce::Awake() {
    _model = gameObject().GetComponent<Engine::Model>();
    _restScale = transform().localScale();
    if (!_model) return;
    for (const auto& part : _model->parts()) {
        _restPartScales.push_back(part.scale);
        _restPartPositions.push_back(part.position);
    }
}

void Bounce::Apply(float squash) {
    const glm::vec3 k(1.0f + squash, 1.0f - squash, 1.0f + squash);
    if (!_model) {
        transform().SetLocalScale(_restScale * k);
        return;
    }
    auto& parts = _model->parts();
    for (size_t i = 0; i < parts.size() && i < _restPartScales.size(); ++i) {
        parts[i].scale = _restPartScales[i] * k;
        // Positions scale along with sizes, so the parts of a model stay joined.
        parts[i].position = _restPartPositions[i] * k;
    }
}

void Bounce::Pop(float strength) {
    if (_tween.IsActive()) _tween.Kill();
    // The callback checks this reference before use, in case the component is gone when the tween
    // ticks.
    Engine::Ref<Bounce> self(this);
    _tween = Engine::Tween::Value(0, 1, kDuration,
                                  [self, strength](float t) {
                                      if (self) self->Apply(Squash(t, strength));
                                  })
                 .SetEase(Engine::Ease::Linear)
                 .SetTarget(this);
    ++_pops;
}

void Bounce::OnDisable() {
    if (_tween.IsActive()) _tween.Kill();
    // Killing the tween can stop it mid-swing; a squash of 0 puts the rest shape back.
    Apply(0);
}

}  // namespace PebblewickGames::Game::Core

/*
 * Runs an endless scale tween on its own transform while enabled; enabling and disabling both put
 * the scale back to 1.
 */
#include "game/core/ui/ui_pulse.h"

#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"

namespace PebblewickGames::Game::Core {

void UIPulse::OnEnable() {
    transform().SetLocalScale(glm::vec3(1.0f));
    _pulse = Engine::Tween::Scale(transform(), Scale, Duration)
                 .SetEase(Engine::Ease::InOutSine)
                 .SetLoops(-1, Engine::LoopType::Yoyo)
                 .SetUpdate(true);  // a prompt keeps breathing while the clock stands
}

void UIPulse::OnDisable() {
    // Killed before the reset, as a running loop would overwrite the scale of 1.
    if (_pulse.IsActive()) _pulse.Kill();
    transform().SetLocalScale(glm::vec3(1.0f));
}

void UIPulse::Fields(Engine::FieldVisitor& v) {
    v("Scale", Scale);
    v("Duration", Duration);
}

}  // namespace PebblewickGames::Game::Core

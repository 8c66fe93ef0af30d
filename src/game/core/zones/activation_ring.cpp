/*
 * Builds the tween sequences that show, fill and hide a ring, and returns them so that the caller
 * can kill them. The tweens check their group and image on each update and skip a missing one.
 */
#include "game/core/zones/activation_ring.h"

#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace PebblewickGames::Game::Core {

namespace {
Engine::Tween FadeGroup(Engine::CanvasGroup* group, float to, float duration) {
    // With no group, an empty call of the same length keeps the sequence's timing unchanged.
    if (!group) return Engine::Tween::DelayedCall(duration, [] {});
    Engine::Ref<Engine::CanvasGroup> ref(group);
    return Engine::Tween::Float([ref] { return ref ? ref->alpha : 0.0f; },
                                [ref](float a) {
                                    if (ref) ref->alpha = a;
                                },
                                to, duration)
        .SetTarget(group);
}
}  // namespace

Engine::Sequence StartRingFill(Engine::CanvasGroup* container, Engine::Image* fill, float delay, float fillTime,
                               std::function<void()> onCount, std::function<void()> onFilled) {
    if (fill) fill->SetFillAmount(0);
    Engine::Ref<Engine::Image> fillRef(fill);
    Engine::Tween filling =
        Engine::Tween::Value(0, 1, fillTime, [fillRef, onCount](float v) {
            if (fillRef) fillRef->SetFillAmount(v);
            if (onCount) onCount();
        }).SetEase(Engine::Ease::Linear);
    Engine::Sequence s = Engine::Tween::Sequence();
    // The join starts the filling together with the fade. With a delay of 0.5 s and a fill time of
    // 2 s, the fade ends at 0.8 s and the sequence at 2.5 s.
    s.AppendInterval(delay).Append(FadeGroup(container, 1, kRingFadeInTime)).Join(filling);
    if (onFilled) s.OnComplete(std::move(onFilled));
    return s;
}

Engine::Sequence StartRingFadeOut(Engine::CanvasGroup* container) {
    Engine::Sequence s = Engine::Tween::Sequence();
    s.AppendInterval(kRingFadeOutDelay).Append(FadeGroup(container, 0, kRingFadeOutTime));
    return s;
}

}  // namespace PebblewickGames::Game::Core

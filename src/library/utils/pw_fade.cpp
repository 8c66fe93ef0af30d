/*
 * Fades four kinds of target through one coroutine, RunFade. Each public fade supplies a getter
 * for the current alpha and a setter for the new one, while RunFade owns the timing, the curve and
 * the checks that the target still exists. SmoothStep shapes the progress and ProgressStep
 * advances it.
 */
#include "library/utils/pw_fade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace PebblewickGames::Library::Utils {

namespace {

// The shared shape of every fade: read the start once, then one smoothed value per frame until
// progress reaches 1, then exactly the end value. get/set act on a live target only.
template <class T, class Get, class Set>
Engine::Task RunFade(Engine::Ref<T> target, float duration, float endAlpha, bool unscaled, Get get, Set set) {
    if (!target) co_return;
    const float start = get(*target);
    float t = 0;
    while (t < 1) {
        // Checked again on each pass, because the target may have been destroyed while the task
        // was suspended.
        if (!target) co_return;
        // The first pass has k = 0 and writes the starting alpha; halfway, a fade from 0.2 to 1
        // gives 0.6.
        const float k = PWFade::SmoothStep(t);
        set(*target, start * (1 - k) + endAlpha * k, false);
        const float frame = unscaled ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
        t += PWFade::ProgressStep(frame, duration);
        co_await Engine::NextFrame{};
    }
    // Reached one frame after progress hits 1, so the exact end value is written even when the
    // last step overshoots.
    if (!target) co_return;
    set(*target, endAlpha, true);
}

}  // namespace

float PWFade::SmoothStep(float progress) {
    const float s = std::clamp(progress, 0.0f, 1.0f);
    // Flat at both ends: 0.25 gives 0.15625 and 0.5 gives 0.5.
    return 3 * s * s - 2 * s * s * s;
}

float PWFade::ProgressStep(float frameSeconds, float duration) {
    // Written as a negation so that NaN, which fails every comparison, is caught too.
    if (!(duration > 0) || !std::isfinite(duration)) return 1.0f;
    return frameSeconds / duration;
}

Engine::Task PWFade::FadeCanvasGroup(Engine::Ref<Engine::CanvasGroup> target, float duration, float targetAlpha,
                                     bool unscaled) {
    return RunFade(
        target, duration, targetAlpha, unscaled, [](Engine::CanvasGroup& g) { return g.alpha; },
        [](Engine::CanvasGroup& g, float a, bool) { g.alpha = a; });
}

// The setter captures color by value because the coroutine outlives this call; a reference would
// dangle.
Engine::Task PWFade::FadeImage(Engine::Ref<Engine::Image> target, float duration, glm::vec4 color) {
    return RunFade(
        target, duration, color.a, false, [](Engine::Image& i) { return i.color.a; },
        [color](Engine::Image& i, float a, bool last) { i.color = last ? color : glm::vec4(glm::vec3(color), a); });
}

Engine::Task PWFade::FadeText(Engine::Ref<Engine::Text> target, float duration, glm::vec4 color) {
    return RunFade(
        target, duration, color.a, false, [](Engine::Text& t) { return t.color.a; },
        [color](Engine::Text& t, float a, bool last) { t.color = last ? color : glm::vec4(glm::vec3(color), a); });
}

Engine::Task PWFade::FadeSprite(Engine::Ref<Engine::SpriteRenderer> target, float duration, glm::vec4 color) {
    return RunFade(
        target, duration, color.a, false, [](Engine::SpriteRenderer& s) { return s.color().a; },
        [color](Engine::SpriteRenderer& s, float a, bool last) {
            s.SetColor(last ? color : glm::vec4(glm::vec3(color), a));
        });
}

}  // namespace PebblewickGames::Library::Utils

#pragma once
// Frame tasks that fade a UI image, a UI text, a sprite or a canvas group towards a colour or an
// opacity along a smooth step. Nothing happens until the caller starts the task on one of its own
// components, so a fade ends with that component:
//
//   StartCoroutine(Utils::PWFade::FadeCanvasGroup(_banner, 0.5f, 1.0f, true));
//
// Colour fades set the target's red, green and blue at once and smooth only the alpha; they run on
// game time. A canvas-group fade may run on real time (unscaled), so it plays while the game is
// paused. A duration of zero or less (or not a number) ends on the next step.
#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/task.h"

namespace Engine {
class CanvasGroup;
class Image;
class SpriteRenderer;
class Text;
}  // namespace Engine

namespace PebblewickGames::Library::Utils {

class PWFade {
public:
    static Engine::Task FadeImage(Engine::Ref<Engine::Image> target, float duration, glm::vec4 color);
    static Engine::Task FadeText(Engine::Ref<Engine::Text> target, float duration, glm::vec4 color);
    static Engine::Task FadeSprite(Engine::Ref<Engine::SpriteRenderer> target, float duration, glm::vec4 color);
    static Engine::Task FadeCanvasGroup(Engine::Ref<Engine::CanvasGroup> target, float duration, float targetAlpha,
                                        bool unscaled);

    // The fade's curve: 3s^2 - 2s^3 of progress s clamped to [0, 1].
    static float SmoothStep(float progress);
    // Progress added by one frame of the given length; a fade without a positive, finite duration
    // completes in one step (dividing by it would give no progress, or NaN, for ever).
    static float ProgressStep(float frameSeconds, float duration);
};

}  // namespace PebblewickGames::Library::Utils

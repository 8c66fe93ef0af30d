#pragma once
// The ring that fills while a character stands still in a zone: wait the delay, then fade the
// ring in over 0.3 s while it fills at constant speed over the fill time; and the fade-out after a
// stop. Shared by the zones and the activators.
#include <functional>

#include "engine/tween/tween.h"

namespace Engine {
class CanvasGroup;
class Image;
}  // namespace Engine

namespace PebblewickGames::Game::Core {

constexpr float kRingFadeInTime = 0.3f;
constexpr float kRingFadeOutDelay = 0.1f;
constexpr float kRingFadeOutTime = 0.3f;

// Sets the fill to 0 and runs the filling sequence; onFilled runs when it completes (never when it
// is killed). onCount runs on every update of the fill (the counting haptic).
Engine::Sequence StartRingFill(Engine::CanvasGroup* container, Engine::Image* fill, float delay, float fillTime,
                               std::function<void()> onCount, std::function<void()> onFilled);
// After 0.1 s, fades the container out over 0.3 s.
Engine::Sequence StartRingFadeOut(Engine::CanvasGroup* container);

}  // namespace PebblewickGames::Game::Core

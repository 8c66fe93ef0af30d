/*
 * Turns the time between pickups into a rising pitch factor.
 */
#include "game/core/services/sound_effects.h"

#include <algorithm>
#include <cmath>

namespace PebblewickGames::Game::Core {

float PickupStreak::Next(double now) {
    _length = now - _last <= kGap ? _length + 1 : 0;
    _last = now;
    // Length 12 gives 2.0, one octave up.
    return static_cast<float>(std::pow(2.0, std::min(_length, kSteps) / 12.0));
}

}  // namespace PebblewickGames::Game::Core

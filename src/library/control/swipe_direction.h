#pragma once
// The four-way reading of a swipe angle (degrees, counter-clockwise from +x).
namespace PebblewickGames::Library::Control {

// 0 Right, 1 Up, 2 Left, 3 Down; anything outside [0, 360) (NaN included) reads as Right.
inline int SwipeQuadrant(float angle) {
    if (angle < 45 || angle >= 315) return 0;
    if (angle >= 45 && angle < 135) return 1;
    if (angle >= 135 && angle < 225) return 2;
    if (angle >= 225 && angle < 315) return 3;
    return 0;
}

}  // namespace PebblewickGames::Library::Control

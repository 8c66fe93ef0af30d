/*
 * Keeps the registered blockers as plain pointers in a system of the current runtime, which every
 * static method reaches through Current. The pointers are not owned.
 */
#include "game/core/services/interstitial_blockers.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace PebblewickGames::Game::Core {

InterstitialBlockers& InterstitialBlockers::Current() {
    return Engine::Runtime::Current().GetOrAddSystem<InterstitialBlockers>();
}

void InterstitialBlockers::Add(IInterstitialBlocker* blocker) {
    if (blocker) Current()._interstitialBlockers.push_back(blocker);
}

// Matches by address without dereferencing the pointer; an unknown or null blocker leaves the list
// unchanged.
void InterstitialBlockers::Remove(IInterstitialBlocker* blocker) {
    auto& list = Current()._interstitialBlockers;
    auto it = std::find(list.begin(), list.end(), blocker);
    if (it != list.end()) list.erase(it);
}

bool InterstitialBlockers::Any() { return !Current()._interstitialBlockers.empty(); }

int InterstitialBlockers::Count() { return static_cast<int>(Current()._interstitialBlockers.size()); }

}  // namespace PebblewickGames::Game::Core

#pragma once
// Who currently holds full-screen ads back. While any blocker is registered no interstitial is
// shown; the gameplay controller registers itself for the length of an onboarding sequence.
// The list lives with the runtime (one per game run, a fresh one per test world).
#include <vector>

#include "engine/core/system.h"

namespace PebblewickGames::Game::Core {

class IInterstitialBlocker {
public:
    virtual ~IInterstitialBlocker() = default;
};

class InterstitialBlockers final : public Engine::System {
public:
    // Duplicates are kept: each Add needs its own Remove.
    static void Add(IInterstitialBlocker* blocker);
    // Removes the first occurrence, if any.
    static void Remove(IInterstitialBlocker* blocker);
    static bool Any();
    static int Count();

private:
    static InterstitialBlockers& Current();
    std::vector<IInterstitialBlocker*> _interstitialBlockers;
};

}  // namespace PebblewickGames::Game::Core

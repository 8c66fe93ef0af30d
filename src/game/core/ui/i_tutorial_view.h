#pragma once
// Marks what a tutorial shows (the inflation warning): TutorialShownEvent names it, and the station
// panels close when one comes up.
namespace PebblewickGames::Game::Core {

class ITutorialView {
public:
    virtual ~ITutorialView() = default;
};

}  // namespace PebblewickGames::Game::Core

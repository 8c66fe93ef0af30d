#pragma once
// What the stars are being saved for: the station tells the heads-up display the star cost of the
// new zone it offers next. The display finds the one source of its level when it starts (and again
// when the station says its goal changed).
namespace PebblewickGames::Game::Core {

class IStarGoalSource {
public:
    virtual ~IStarGoalSource() = default;
    virtual long long ProgressStarCount() const = 0;
};

}  // namespace PebblewickGames::Game::Core

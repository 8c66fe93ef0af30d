#pragma once
// Marker interfaces of the gameplay gates, and what the controller asks of the player character.
namespace PebblewickGames::Game::Core {

// A guided first-time sequence; at most one runs at a time.
class IOnBoarding {
public:
    virtual ~IOnBoarding() = default;
};

// Anything that may freeze the player while it is registered.
class IPlayerStopper {
public:
    virtual ~IPlayerStopper() = default;
};

// The steered character, as the gameplay controller sees it (the Player implements it).
class IPlayerCharacter {
public:
    virtual ~IPlayerCharacter() = default;
    virtual void GetKilled() = 0;
    virtual void OnLevelFinishEntered() = 0;
};

}  // namespace PebblewickGames::Game::Core

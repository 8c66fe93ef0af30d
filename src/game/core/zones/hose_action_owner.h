#pragma once
// Whatever gave a character its hose (a station tank's rack, a tanker truck): a tank's hose attach
// zone asks it what to do while the carrier stands there.
#include "game/core/characters/character_types.h"

namespace PebblewickGames::Game::Core {

class Character;
class GasTank;

class ICharacterHoldingHoseActionOwner : public ICharacterActionOwner {
public:
    virtual void OnGasTankHoseAttachZoneStayed(GasTank& gasTank, Character& character) = 0;
    virtual void OnGasTankHoseAttachZoneExited(GasTank& gasTank, Character& character) = 0;
};

}  // namespace PebblewickGames::Game::Core

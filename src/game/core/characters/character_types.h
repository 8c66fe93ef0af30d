#pragma once
// The enumerations every character, zone and carried item shares. Values are the stored numbers.
#include <cstdint>

#include "game/core/progress/player_data.h"
#include "library/utils/game_types.h"

namespace PebblewickGames::Game::Core {

enum class CharacterStatus : int { Dead = 1, Idle = 2, Running = 4, Dancing = 8 };
enum class CharacterAction : int { None = 0, HoldingHose = 1, MechanicMaintaining = 2, HoldingStack = 3 };
enum class ObjectModelEnableType : int { OnCreation = 0, OnFirstActivation = 1, Enable = 2, Script = 3 };

enum class TouchStatus : std::uint8_t { Touching = 0, NotTouching = 1, JustTouching = 2, JustNotTouching = 3 };
enum class GroundStatus : std::uint8_t { Grounded = 0, NotGrounded = 1, JustGrounded = 2, JustNotGrounded = 3 };
// EquippedItemType (None, Hoverboard) is part of the saved player data.
enum class EventWorkType : int {
    GasHoseFromTank = 0,
    GasHoseFromTruck = 1,
    Mechanic = 2,
    VendingMachine = 3,
    GasTruckCall = 4,
    GasHoseFromPump = 5,
};
enum class EventWorkStatus : int { Started = 0, Cancelled = 1, Completed = 2 };

// How a character dies, as its caller asks.
struct DeathOptions {
    bool randomAnimationTime = false;  // start the death animation at a random point of it
    bool crossFade = false;            // blend into it rather than cut to it
    float startTime = 0;               // normalised start of a cut (ignored when random)
    bool animationEnabled = true;      // false: the status changes, the pose stays as it is
    bool tripped = false;              // died by tripping over something
};

// Whoever claims a character's action passes itself as the owner; only it may release the action.
class ICharacterActionOwner {
public:
    virtual ~ICharacterActionOwner() = default;
};

}  // namespace PebblewickGames::Game::Core

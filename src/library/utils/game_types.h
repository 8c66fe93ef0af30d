#pragma once
// Enumerations and the Item value that the game owns but that the bus records and the pools carry.
// They live here, beside the records, so the library needs nothing from the game; game code uses
// them as its own (they are declared in the game's namespace).
#include <cstdint>

namespace PebblewickGames::Game::Core {

// No member 0; a zeroed field still holds 0.
enum class ItemType : std::uint8_t { Gold = 1, Star = 2, Reward = 3 };

// A currency change or a price.
struct Item {
    ItemType Type = ItemType::Gold;
    double Quantity = 1.0;
};

enum class StationType : int { Gas = 0, Electric = 1 };

// The electric kinds are the fuel ones plus 50; stored values are these numbers.
enum class UpgradeType : std::uint8_t {
    GasTankCapacity = 0,
    AssistantVendingMachineMoveSpeed = 1,
    AssistantMechanicWorkSpeed = 2,
    GasPumpTankCapacity = 3,
    AssistantGasPumpWorkSpeed = 4,
    ElectricGasTankCapacity = 50,
    ElectricAssistantVendingMachineMoveSpeed = 51,
    ElectricAssistantMechanicWorkSpeed = 52,
    ElectricGasPumpTankCapacity = 53,
    ElectricAssistantGasPumpWorkSpeed = 54,
};

// Bit values: a set of character kinds fits one integer (the keys of the character pools).
enum class CharacterType : int {
    None = 0,
    Player = 1,
    Staff = 2,
    CustomerInCar = 4,
    CustomerWithAnger = 8,
    CustomerInCarElectric = 16,
    CustomerInStore = 32,
};
constexpr CharacterType operator|(CharacterType a, CharacterType b) {
    return static_cast<CharacterType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CharacterType operator&(CharacterType a, CharacterType b) {
    return static_cast<CharacterType>(static_cast<int>(a) & static_cast<int>(b));
}

enum class ItemStackType : int { Box = 0, Bottle = 1 };

}  // namespace PebblewickGames::Game::Core

#pragma once
// One frame of a tanker truck filling a station tank: how much flows, what it costs the player and
// whether the visit ends. Paid fuel is bought at the base price frozen when the truck was called.
namespace PebblewickGames::Game::Core {

struct GasTruckFillInput {
    float pumpSpeed = 0;       // the receiving tank's units per second
    float deltaTime = 0;       // game seconds of this frame
    float room = 0;            // capacity minus amount of the receiving tank
    bool isFree = false;       // a truck from a rewarded ad costs nothing
    double money = 0;          // the player's money before this frame
    float basePrice = 0;       // the frozen base price per unit (times the scaler)
    float gasAmountScaler = 1; // fuel units bought per base price of money
};

struct GasTruckFillFrame {
    float amount = 0;          // units that flow this frame
    double cost = 0;           // money taken this frame
    double moneyAfter = 0;     // the player's money after this frame
    bool isMoneyLimited = false;
    bool isTankFull = false;
    // The truck stops pumping and leaves after this frame.
    bool Ends() const { return isMoneyLimited || isTankFull; }
};

// When the money limits the fill the amount bought is rounded to a float, so its price can differ
// from the money left by a rounding step either way: the player then ends at exactly 0, never
// below, and no dust is left that would keep the paid call available.
GasTruckFillFrame StepGasTruckFill(const GasTruckFillInput& in);

}  // namespace PebblewickGames::Game::Core

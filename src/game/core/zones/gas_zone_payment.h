#pragma once
// What a filled customer pays a pump: the fuel filled at the price locked when the fill started;
// a VIP adds his reward (times the pump's VIP money scaler) and may spread it over more notes;
// then an active profit offer scales it all.
namespace PebblewickGames::Game::Core {

struct GasPumpPaymentInput {
    float filled = 0;            // fuel units that went into the car
    float lockedPrice = 0;       // the price per unit when the fill started
    bool isVIP = false;
    int moneyRewardForVIP = 0;   // the VIP's offer
    float moneyScalerVIP = 1;    // factor on that reward
    int moneyCountScalerVIP = 2; // factor on the note count for a VIP
    int maxMoneySplitCount = 4;  // the money zone's most notes per payment
    float incomeScaler = 1;      // the station's profit factor
};

struct GasPumpPayment {
    double amount = 0;
    int maxMoneySplitCount = 1;
};

GasPumpPayment ComputeGasPumpPayment(const GasPumpPaymentInput& in);

}  // namespace PebblewickGames::Game::Core

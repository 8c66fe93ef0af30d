/*
 * Works out one frame of filling from its input alone: the flow is capped by the tank's room
 * first, then a paid truck's amount by the player's money.
 */
#include "game/core/zones/gas_truck_fill.h"

#include <algorithm>

namespace PebblewickGames::Game::Core {

GasTruckFillFrame StepGasTruckFill(const GasTruckFillInput& in) {
    GasTruckFillFrame out;
    const float room = std::max(in.room, 0.0f);
    const float flow = std::max(in.pumpSpeed * in.deltaTime, 0.0f);
    out.amount = std::min(flow, room);
    // Equality counts as full, so a tank with no room ends the visit even at zero flow.
    out.isTankFull = room <= flow;
    out.moneyAfter = in.money;
    if (in.isFree) return out;

    const double money = std::max(in.money, 0.0);
    const double affordable =
        money / static_cast<double>(in.basePrice) * static_cast<double>(in.gasAmountScaler);
    // With money 10, price 4 and scaler 2, 5 units are affordable: a flow of 8 is cut to 5 and all
    // 10 is spent.
    if (affordable < static_cast<double>(out.amount)) {
        out.amount = std::max(static_cast<float>(affordable), 0.0f);
        out.isMoneyLimited = true;
        out.cost = money;
        out.moneyAfter = 0;
        return out;
    }
    out.cost = static_cast<double>(out.amount) * static_cast<double>(in.basePrice) /
               static_cast<double>(in.gasAmountScaler);
    // A cost rounded past the money still leaves nothing below 0.
    out.cost = std::min(out.cost, money);
    out.moneyAfter = money - out.cost;
    return out;
}

}  // namespace PebblewickGames::Game::Core

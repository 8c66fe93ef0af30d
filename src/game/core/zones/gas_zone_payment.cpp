#include "game/core/zones/gas_zone_payment.h"

namespace PebblewickGames::Game::Core {

GasPumpPayment ComputeGasPumpPayment(const GasPumpPaymentInput& in) {
    GasPumpPayment out;
    out.amount = static_cast<double>(in.filled) * static_cast<double>(in.lockedPrice);
    out.maxMoneySplitCount = in.maxMoneySplitCount;
    if (in.isVIP) {
        out.maxMoneySplitCount *= in.moneyCountScalerVIP;
        // The reward is added before the profit factor, so an offer scales it too.
        out.amount += static_cast<double>(in.moneyScalerVIP) * static_cast<double>(in.moneyRewardForVIP);
    }
    out.amount *= static_cast<double>(in.incomeScaler);
    return out;
}

}  // namespace PebblewickGames::Game::Core

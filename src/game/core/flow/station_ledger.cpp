#include "game/core/flow/station_ledger.h"

#include <cmath>
#include <limits>

namespace PebblewickGames::Game::Core {

double StationBooks::MoneyEnteredTotal() const {
    double sum = 0;
    for (double v : moneyEntered) sum += v;
    return sum;
}

StationBooks& StationLedger::Mutable() {
    static StationBooks books;
    return books;
}

void StationLedger::MoneyEntered(MoneyEntry entry, double amount) {
    Mutable().moneyEntered[static_cast<std::size_t>(entry)] += amount;
}

void StationLedger::MoneyCredited(double amount) { Mutable().moneyCredited += amount; }

void StationLedger::FuelDelivered(double amount) { Mutable().fuelDelivered += amount; }

void StationLedger::FuelThroughHose(double amount) { Mutable().fuelThroughHoses += amount; }

void StationLedger::FuelStoreWritten(float newAmount) {
    // A write rounds to the nearest float, and the store it came from or went to rounded too: one
    // step of the float at this size covers both. Amounts below 1024 are allowed the step at 1024,
    // as the other store (a car, a bigger tank) may be larger.
    const float size = std::max(std::fabs(newAmount), 1024.0f);
    Mutable().fuelRounding += static_cast<double>(std::nextafter(size, std::numeric_limits<float>::infinity()) - size);
}

}  // namespace PebblewickGames::Game::Core

#pragma once
// The station's books: money counted where it comes into the world (a customer's payment onto a
// pile, a VIP reward, a generator's note, a zone's starting notes) and where it reaches the
// balance (a money icon landing on the counter), and fuel where it crosses the station's edge (a
// tanker truck's delivery) or moves inside it (through a hose). The totals only grow; whoever
// audits takes a copy at a moment and compares later copies with what lies in the world.
#include <array>
#include <cstddef>

namespace PebblewickGames::Game::Core {

enum class MoneyEntry : int {
    Payment = 0,    // a customer's payment split onto a money pile
    VIPReward = 1,  // a VIP's reward flying straight to the counter
    Generator = 2,  // a note a money-generating zone made
    StartingNotes = 3,
};
inline constexpr std::size_t kMoneyEntryCount = 4;

struct StationBooks {
    std::array<double, kMoneyEntryCount> moneyEntered{};
    double moneyCredited = 0;    // reached the balance through the counter
    double fuelDelivered = 0;    // by tanker trucks into station tanks
    double fuelThroughHoses = 0; // from station tanks into pump tanks
    double fuelRounding = 0;     // what float tank writes may have rounded away, at most

    double MoneyEntered(MoneyEntry e) const { return moneyEntered[static_cast<std::size_t>(e)]; }
    double MoneyEnteredTotal() const;
    double MoneyPaidByCustomers() const { return MoneyEntered(MoneyEntry::Payment) + MoneyEntered(MoneyEntry::VIPReward); }
};

class StationLedger {
public:
    static const StationBooks& Books() { return Mutable(); }

    static void MoneyEntered(MoneyEntry entry, double amount);
    static void MoneyCredited(double amount);
    static void FuelDelivered(double amount);
    static void FuelThroughHose(double amount);
    // A fuel store holding `newAmount` (single precision) was written.
    static void FuelStoreWritten(float newAmount);

private:
    static StationBooks& Mutable();
};

}  // namespace PebblewickGames::Game::Core

#pragma once
// The economy report of a headless run: DIR/economy.csv with one row per second of game time, and
// DIR/summary.json with the run's totals. A row holds the fuel price state at that second (from the
// station manager of the running scene), the fuel sold and money taken in during the second, and the
// player's money. A cell the game cannot fill yet stays empty instead of holding a made-up number.
// The summary also tells what the player achieved (money earned, zones bought, customers served)
// and whether money and fuel were conserved, each check with its figures.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "library/utils/event_manager.h"
#include "game/report/conservation_audit.h"
#include "library/utils/game_events.h"

namespace PebblewickGames::Game::Core {
class StationManager;
}

namespace PebblewickGames::Game::Report {

namespace Core = ::PebblewickGames::Game::Core;
namespace LibUtils = ::PebblewickGames::Library::Utils;

class EconomyReport : public LibUtils::EventListener<Core::CustomerGasFillEvent>,
                      public LibUtils::EventListener<Core::PickableItemEvent>,
                      public LibUtils::EventListener<Core::LevelEvent>,
                      public LibUtils::EventListener<Core::BoughtZoneEvent> {
public:
    static constexpr const char* Header =
        "time,inflation_time,cycle,base_price,player_price,anger,fuel_sold,money_paid,money_collected,money";

    // Creates the folder and the CSV with its header; Failed() tells whether that worked.
    explicit EconomyReport(std::filesystem::path folder);
    ~EconomyReport() override;
    EconomyReport(const EconomyReport&) = delete;
    EconomyReport& operator=(const EconomyReport&) = delete;

    bool Failed() const { return _csv == nullptr; }
    const std::string& Error() const { return _error; }
    // After each frame, with the game clock: writes a row for every whole second passed.
    void AfterFrame(double gameTime);
    // Writes the summary and closes the CSV; false (with Error()) when a file could not be written.
    bool Finish(double gameTime);
    int Rows() const { return _rows; }
    // Whether every conservation check held (true when the level never started: nothing to check,
    // and the summary says null).
    bool InvariantsHold() const { return !_audit.Began() || (_audit.Money().ok && _audit.Fuel().ok); }
    const ConservationAudit& Audit() const { return _audit; }
    const std::vector<std::string>& ZonesBought() const { return _zonesBought; }
    int CustomersServed() const { return _run.customersServed; }
    // The audit starts when the level starts; a test without a level start may begin it itself.
    void BeginAudit() { _audit.Begin(); }

    void OnPWEvent(Core::CustomerGasFillEvent e) override;
    void OnPWEvent(Core::PickableItemEvent e) override;
    void OnPWEvent(Core::LevelEvent e) override;
    void OnPWEvent(Core::BoughtZoneEvent e) override;

private:
    struct Totals {
        double fuelSold = 0;
        double moneyCollected = 0;
        int customersServed = 0;  // drove off with fuel
        int customerVisits = 0;   // left a pump, filled or not
    };
    void WriteRow(int second);
    Core::StationManager* Station();

    std::filesystem::path _folder;
    std::FILE* _csv = nullptr;
    std::string _error;
    int _rows = 0;
    int _nextSecond = 1;
    Totals _second;  // in the second being counted
    Totals _run;     // over the whole run
    Engine::Ref<Core::StationManager> _station;
    ConservationAudit _audit;
    double _paidAtStart = 0, _paidAtLastRow = 0;
    std::vector<std::string> _zonesBought;
    // The price state of the last row that had one, and its range over the run, for the summary.
    struct PriceRow {
        float inflationTime = 0;
        int cycle = 0;
        float basePrice = 0;
        float playerPrice = 0;
        float anger = 0;
    };
    std::optional<PriceRow> _lastPrice;
    std::optional<double> _lastMoney;
    double _minBase = 0, _maxBase = 0, _angerSum = 0;
    int _priceRows = 0;
};

}  // namespace PebblewickGames::Game::Report

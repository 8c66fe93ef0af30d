/*
 * Collects sales, pickups, level starts and zone purchases from the event bus and turns them into
 * a per-second CSV and a closing JSON summary. Event handlers add to two sets of totals, one
 * emptied after each row and one kept for the whole run. AfterFrame runs the conservation audit
 * first and then writes the rows that have come due. Finish closes the CSV and builds the summary
 * from the run totals, the last price state and the audit, after which AfterFrame does nothing.
 */
#include "game/report/economy_report.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/core/flow/station_ledger.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/station/station_manager.h"
#include "game/core/zones/buyable_zone.h"

namespace PebblewickGames::Game::Report {

namespace {
// The summary is read by people: no float noise in the last digits.
double Rounded(double value) { return std::round(value * 1e4) / 1e4 + 0.0; }  // + 0.0: no "-0.0"

// Each check as true/false with the figures it compared (null when the level never started).
nlohmann::ordered_json InvariantsJson(const ConservationAudit& audit) {
    // The ordered variant keeps keys in insertion order, so the file reads in the order written
    // here.
    nlohmann::ordered_json out;
    if (!audit.Began()) {
        out["money_conserved"] = nullptr;
        out["fuel_conserved"] = nullptr;
        return out;
    }
    const MoneyAudit& m = audit.Money();
    nlohmann::ordered_json money;
    money["ok"] = m.ok;
    money["paid_by_customers"] = Rounded(m.PaidByCustomers());
    money["pump_payments"] = Rounded(m.payments);
    money["vip_rewards"] = Rounded(m.vipRewards);
    money["generated"] = Rounded(m.generated);
    money["starting_notes"] = Rounded(m.startingNotes);
    money["lying_at_start"] = Rounded(m.atStart);
    money["collected"] = Rounded(m.credited);
    money["on_piles"] = Rounded(m.onPiles);
    money["in_flight"] = Rounded(m.inFlight);
    // Left unrounded, unlike the amounts: four decimals would show a difference of 0.00002 as 0.
    // The fuel difference, allowance and excess below are kept exact for the same reason.
    money["worst_difference"] = m.worstDifference;
    money["tolerance"] = ConservationAudit::kMoneyTolerance;
    out["money_conserved"] = money;
    const FuelAudit& f = audit.Fuel();
    nlohmann::ordered_json fuel;
    fuel["ok"] = f.ok;
    fuel["at_start"] = Rounded(f.atStart);
    fuel["station_tanks"] = Rounded(f.stationTanks);
    fuel["pump_tanks"] = Rounded(f.pumpTanks);
    fuel["hoses"] = Rounded(f.hoses);
    fuel["cars_at_station"] = Rounded(f.cars);
    fuel["delivered_by_trucks"] = Rounded(f.deliveredByTrucks);
    fuel["through_hoses"] = Rounded(f.throughHoses);
    fuel["drove_off_in_cars"] = Rounded(f.droveOffInCars);
    fuel["tanks_added"] = Rounded(f.tanksAdded);
    fuel["tanks_removed"] = Rounded(f.tanksRemoved);
    fuel["difference"] = f.difference;
    fuel["rounding_allowance"] = f.roundingAllowance;
    fuel["worst_frame_excess"] = f.worstFrameExcess;
    fuel["failed_frames"] = f.failedFrames;
    out["fuel_conserved"] = fuel;
    return out;
}
}  // namespace

EconomyReport::EconomyReport(std::filesystem::path folder) : _folder(std::move(folder)) {
    std::error_code ec;
    // The error code overload keeps a failure from throwing; a folder that cannot be used shows up
    // when the CSV is opened just below.
    std::filesystem::create_directories(_folder, ec);
    const auto path = _folder / "economy.csv";
    _csv = std::fopen(path.string().c_str(), "w");
    if (!_csv) {
        _error = fmt::format("cannot write {}", path.string());
        return;
    }
    std::fprintf(_csv, "%s\n", Header);
    // Reached only with an open CSV, so a report that failed to open its file receives no events.
    LibUtils::EventManager::AddListener<Core::CustomerGasFillEvent>(this);
    LibUtils::EventManager::AddListener<Core::PickableItemEvent>(this);
    LibUtils::EventManager::AddListener<Core::LevelEvent>(this);
    LibUtils::EventManager::AddListener<Core::BoughtZoneEvent>(this);
    // The books may already hold payments from before this report, so both the run total and the
    // first row count from here.
    _paidAtStart = _paidAtLastRow = Core::StationLedger::Books().MoneyPaidByCustomers();
}

EconomyReport::~EconomyReport() {
    // The subscriptions were made with this object's pointer, so they are withdrawn before it goes
    // away.
    LibUtils::EventManager::RemoveListener<Core::CustomerGasFillEvent>(this);
    LibUtils::EventManager::RemoveListener<Core::PickableItemEvent>(this);
    LibUtils::EventManager::RemoveListener<Core::LevelEvent>(this);
    LibUtils::EventManager::RemoveListener<Core::BoughtZoneEvent>(this);
    // Still open only if Finish never got to close it.
    if (_csv) std::fclose(_csv);
}

void EconomyReport::OnPWEvent(Core::CustomerGasFillEvent e) {
    _second.fuelSold += e.FilledAmount;
    _run.fuelSold += e.FilledAmount;
    // Every fill event is a visit, but only one with fuel is a customer served: amounts of 12, 0
    // and 5 give three visits and two served.
    ++_run.customerVisits;
    if (e.FilledAmount > 0) ++_run.customersServed;
}

void EconomyReport::OnPWEvent(Core::LevelEvent e) {
    // Begin wipes the audit's figures, so a later level start must not call it again and lose what
    // the run has shown so far.
    if (e.EventType == Core::LevelEventType::Started && !_audit.Began()) _audit.Begin();
}

void EconomyReport::OnPWEvent(Core::BoughtZoneEvent e) {
    // The name is stored rather than the zone, so the summary does not depend on the zone still
    // existing.
    if (e.BuyableZone) _zonesBought.push_back(e.BuyableZone->gameObject().name());
}

void EconomyReport::OnPWEvent(Core::PickableItemEvent e) {
    // Money the player takes in; a total set from outside (a reset, a cheat) is not income.
    if (!e.AddItemQuantity || e.PickedItem.Type != Core::ItemType::Gold || e.PickedItem.Quantity <= 0) return;
    _second.moneyCollected += e.PickedItem.Quantity;
    _run.moneyCollected += e.PickedItem.Quantity;
}

Core::StationManager* EconomyReport::Station() {
    // Looked up while the reference is empty, so a station that appears after the report was
    // created is still found.
    if (!_station) _station = Core::StationManager::Existing();
    return _station.Get();
}

void EconomyReport::AfterFrame(double gameTime) {
    if (!_csv) return;
    _audit.AfterFrame();
    // A small tolerance: 60 steps of 1/60 s add up to a hair under a second.
    while (gameTime + 1e-6 >= static_cast<double>(_nextSecond)) WriteRow(_nextSecond++);
}

void EconomyReport::WriteRow(int second) {
    // Cells are appended in the order of Header, and each branch must add the same number of
    // commas or the later columns shift.
    std::string row = fmt::format("{}", second);
    if (Core::StationManager* station = Station()) {
        const Core::GasPriceEconomy& price = station->GasPrice();
        const PriceRow p{price.InflationTime, price.InflationCycleIndex, price.NewBaseGasPrice, price.NewGasPrice,
                         price.GetAngerPercent01()};
        row += fmt::format(",{:.3f},{},{:.4f},{:.4f},{:.4f},{:.3f}", p.inflationTime, p.cycle, p.basePrice, p.playerPrice,
                           p.anger, _second.fuelSold);
        // The first priced row sets both bounds; starting from the initial 0 would pin the minimum
        // there. The count therefore goes up only after these two lines.
        _minBase = _priceRows == 0 ? p.basePrice : std::min<double>(_minBase, p.basePrice);
        _maxBase = _priceRows == 0 ? p.basePrice : std::max<double>(_maxBase, p.basePrice);
        _angerSum += p.anger;
        ++_priceRows;
        _lastPrice = p;
    } else {
        // Six empty cells stand for inflation_time through fuel_sold, so money_paid keeps its
        // column.
        row += ",,,,,,";  // no station in this scene: no price, no sales
    }
    // The books hold a running total, so a row shows the growth since the last one: 120 then and
    // 150 now gives 30.00.
    const double paid = Core::StationLedger::Books().MoneyPaidByCustomers();
    row += fmt::format(",{:.2f},{:.2f}", paid - _paidAtLastRow, _second.moneyCollected);
    _paidAtLastRow = paid;
    if (auto* progress = Core::ProgressManager::InstanceIfExists()) {
        _lastMoney = progress->GetItemQuantity(Core::ItemType::Gold);
        row += fmt::format(",{:.2f}", *_lastMoney);
    } else {
        row += ",";
    }
    std::fprintf(_csv, "%s\n", row.c_str());
    // When one frame passes several seconds, the first row takes all that was gathered and the
    // following ones show zero sales: at 3.2 with second 2 due, rows 2 and 3 are written and row 2
    // gets everything.
    _second = {};
    ++_rows;
}

bool EconomyReport::Finish(double gameTime) {
    // False both when the CSV never opened and on a second call, since the handle is cleared
    // below.
    if (!_csv) return false;
    std::fclose(_csv);
    _csv = nullptr;
    nlohmann::ordered_json summary;
    summary["game_seconds"] = Rounded(gameTime);
    summary["rows"] = _rows;
    summary["fuel_sold"] = Rounded(_run.fuelSold);
    // Counted from the report's creation, while paid_by_customers in the invariants counts from
    // the audit's start, so the two can differ.
    summary["money_paid"] = Rounded(Core::StationLedger::Books().MoneyPaidByCustomers() - _paidAtStart);
    summary["money_collected"] = Rounded(_run.moneyCollected);
    // A default-built JSON value is null, which tells "not measured" apart from an amount of 0.
    summary["money_earned"] = _audit.Began() ? nlohmann::ordered_json(Rounded(_audit.Money().credited))
                                             : nlohmann::ordered_json();
    summary["zones_bought"] = _zonesBought;
    summary["customers_served"] = _run.customersServed;
    summary["customer_visits"] = _run.customerVisits;
    summary["money_at_end"] = _lastMoney ? nlohmann::ordered_json(Rounded(*_lastMoney)) : nlohmann::ordered_json();
    if (_lastPrice) {
        summary["inflation_time_at_end"] = Rounded(_lastPrice->inflationTime);
        summary["cycle_at_end"] = _lastPrice->cycle;
        summary["base_price_at_end"] = Rounded(_lastPrice->basePrice);
        summary["player_price_at_end"] = Rounded(_lastPrice->playerPrice);
        summary["base_price_min"] = Rounded(_minBase);
        summary["base_price_max"] = Rounded(_maxBase);
        // _lastPrice is set in the same branch that counts _priceRows, so the divisor is at least
        // 1 here.
        summary["anger_mean"] = Rounded(_angerSum / _priceRows);
    }
    // Must come before InvariantsJson: the tank and car figures are filled in only by this call
    // and would otherwise be written as 0.
    _audit.TakeFuelFigures();
    summary["invariants"] = InvariantsJson(_audit);
    const auto path = _folder / "summary.json";
    std::ofstream out(path);
    out << summary.dump(2) << "\n";
    // Checked after writing, so this one test also covers a file that could not be opened.
    if (!out) {
        _error = fmt::format("cannot write {}", path.string());
        return false;
    }
    return true;
}

}  // namespace PebblewickGames::Game::Report

/*
 * Measures the money and fuel present in the scene by walking the live instances, and compares
 * them with the running totals in the station's books. Begin takes the baseline and clears earlier
 * results; until then AfterFrame does nothing. Money is checked cumulatively against the books as
 * they stood at Begin, while fuel is checked against the previous frame, so CheckFuel hands its
 * measurement on as the next baseline. A failed check leaves its ok flag false until Begin runs
 * again.
 */
#include "game/report/conservation_audit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/live_instances.h"
#include "engine/core/runtime.h"
#include "game/core/characters/money.h"
#include "game/core/station/vehicle.h"
#include "game/core/ui/flying_item_icon.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_zone.h"
#include "game/core/zones/money_generate_zone.h"
#include "game/core/zones/money_zone.h"

namespace PebblewickGames::Game::Report {

namespace {
using Core::MoneyEntry;

// A car holds what it was given here: its fuel above what it came with.
double CarFuel(const Core::Vehicle& car) {
    // Both floats are widened first, so the subtraction adds no float rounding: a car that came
    // with 30 and now has 42 counts as 12.
    return static_cast<double>(car.CurrentFuel) - static_cast<double>(car.StartFuel);
}
}  // namespace

ConservationAudit::MoneyStock ConservationAudit::MeasureMoney() {
    MoneyStock s;
    Engine::LiveInstances<Core::MoneyZone>::ForEach([&](Core::MoneyZone& zone) {
        s.onPiles += zone.MoneyAmount();
        s.inFlight += zone.PendingAmount();
    });
    Engine::LiveInstances<Core::MoneyGenerateZone>::ForEach([&](Core::MoneyGenerateZone& zone) {
        for (const auto& note : zone.Moneys())
            if (note) s.onPiles += note->MoneyAmount;
    });
    // Loose notes count at the fixed ground value, and a picked one drops out because it no longer
    // lies there.
    Engine::LiveInstances<Core::Money>::ForEach([&](Core::Money& note) {
        if (note.isActiveAndEnabled() && !note.IsPicked()) s.onPiles += Core::Money::kGroundNoteValue;
    });
    Engine::LiveInstances<Core::FlyingItemIcon>::ForEach([&](Core::FlyingItemIcon& icon) {
        if (icon.IsCarrying() && icon.cargo().Type == Core::ItemType::Gold) s.inFlight += icon.cargo().Quantity;
    });
    return s;
}

void ConservationAudit::MeasureFuel(FuelStores& stores) {
    // Entries left from an earlier frame would hide a store that has gone, since CheckFuel finds
    // those by their missing key.
    stores.clear();
    Engine::LiveInstances<Core::GasTank>::ForEach([&](Core::GasTank& tank) {
        if (tank.isActiveAndEnabled()) stores[&tank] = {tank.CurrentGasAmount(), false};
    });
    Engine::LiveInstances<Core::Vehicle>::ForEach([&](Core::Vehicle& car) {
        if (car.isActiveAndEnabled()) stores[&car] = {CarFuel(car), true};
    });
}

void ConservationAudit::Begin() {
    _began = true;
    // Both are copies, so the books can keep counting while these stay as the reference.
    _start = _lastBooks = Core::StationLedger::Books();
    const MoneyStock m = MeasureMoney();
    _money = {};
    _money.atStart = m.onPiles + m.inFlight;
    _money.onPiles = m.onPiles;
    _money.inFlight = m.inFlight;
    _fuel = {};
    MeasureFuel(_fuelStores);
    for (const auto& [key, store] : _fuelStores) _fuel.atStart += store.amount;
}

void ConservationAudit::AfterFrame() {
    if (!_began) return;
    CheckMoney();
    CheckFuel();
    // Must follow CheckFuel, which subtracts these books from the current ones to get this frame's
    // deliveries and rounding.
    _lastBooks = Core::StationLedger::Books();
}

void ConservationAudit::CheckMoney() {
    const Core::StationBooks& books = Core::StationLedger::Books();
    auto since = [&](MoneyEntry e) { return books.MoneyEntered(e) - _start.MoneyEntered(e); };
    _money.payments = since(MoneyEntry::Payment);
    _money.vipRewards = since(MoneyEntry::VIPReward);
    _money.generated = since(MoneyEntry::Generator);
    _money.startingNotes = since(MoneyEntry::StartingNotes);
    _money.credited = books.moneyCredited - _start.moneyCredited;
    const MoneyStock m = MeasureMoney();
    _money.onPiles = m.onPiles;
    _money.inFlight = m.inFlight;
    // For example, 10 at the start plus 25 paid is 35 in; 12 credited, 20 on piles and 3 in flight
    // is 35 out, a difference of 0.
    const double in = _money.atStart + _money.payments + _money.vipRewards + _money.generated + _money.startingNotes;
    const double out = _money.credited + _money.onPiles + _money.inFlight;
    const double difference = std::fabs(in - out);
    _money.worstDifference = std::max(_money.worstDifference, difference);
    // Written as a negated <= so that a NaN difference fails too; std::max above would keep the
    // old worst value in that case.
    if (!(difference <= kMoneyTolerance)) _money.ok = false;
}

void ConservationAudit::CheckFuel() {
    const Core::StationBooks& books = Core::StationLedger::Books();
    MeasureFuel(_fuelNow);
    // Only stores present in both frames enter changeOfKept. If a tank falls from 50 to 47 while a
    // car rises from 10 to 13, the changes cancel to 0; a truck's 20 raises the change by 20 and
    // is taken off again as delivered.
    double changeOfKept = 0, added = 0, tanksGone = 0, carsGone = 0;
    for (const auto& [key, store] : _fuelNow) {
        auto was = _fuelStores.find(key);
        if (was == _fuelStores.end()) added += store.amount;
        else changeOfKept += store.amount - was->second.amount;
    }
    // A car that leaves the station takes what it was given; a tank goes with its zone.
    for (const auto& [key, store] : _fuelStores)
        if (!_fuelNow.contains(key)) (store.isCar ? carsGone : tanksGone) += store.amount;
    const double delivered = books.fuelDelivered - _lastBooks.fuelDelivered;
    const double allowance = books.fuelRounding - _lastBooks.fuelRounding;
    const double difference = changeOfKept - delivered;
    _fuel.deliveredByTrucks = books.fuelDelivered - _start.fuelDelivered;
    _fuel.throughHoses = books.fuelThroughHoses - _start.fuelThroughHoses;
    _fuel.droveOffInCars += carsGone;
    _fuel.tanksAdded += added;
    _fuel.tanksRemoved += tanksGone;
    _fuel.roundingAllowance += allowance;
    _fuel.difference += difference;
    const double excess = std::fabs(difference) - allowance;
    // The tiny margin absorbs noise from summing doubles, even in a frame whose allowance is 0.
    if (excess > 1e-9) {
        _fuel.ok = false;
        ++_fuel.failedFrames;
        _fuel.worstFrameExcess = std::max(_fuel.worstFrameExcess, excess);
    }
    // This frame's stores become the next baseline; the old map is cleared and refilled by the
    // next MeasureFuel.
    std::swap(_fuelStores, _fuelNow);
}

void ConservationAudit::TakeFuelFigures() {
    // The loops below add to these figures, so without the reset a second call would count
    // everything twice.
    _fuel.stationTanks = _fuel.pumpTanks = _fuel.cars = 0;
    Engine::LiveInstances<Core::GasTank>::ForEach([&](Core::GasTank& tank) {
        if (!tank.isActiveAndEnabled()) return;
        // Fuel is fuel wherever it waits: a hidden zone's tank is still a station tank.
        const bool station = Core::GasTankZone::IsStationTank(tank, Core::StationTankZones::Every);
        (station ? _fuel.stationTanks : _fuel.pumpTanks) += tank.CurrentGasAmount();
    });
    Engine::LiveInstances<Core::Vehicle>::ForEach([&](Core::Vehicle& car) {
        if (car.isActiveAndEnabled()) _fuel.cars += CarFuel(car);
    });
}

}  // namespace PebblewickGames::Game::Report

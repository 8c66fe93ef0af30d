#pragma once
// Checks, frame by frame, that the station neither makes nor loses money or fuel.
//
// Money: whatever came into the world since the audit began (payments onto piles, VIP rewards,
// generator notes, zones' starting notes, as the station's books count them) plus what lay in the
// world then must equal what reached the balance since, plus what lies on piles and the ground and
// what is still in flight (notes of a payment not yet thrown, icons flying to the counter), to a
// cent.
//
// Fuel: the stores are the station and pump tanks and the cars at the station (what a car was given
// since it arrived). Between two frames their total may change only by what trucks delivered from
// outside, what cars drove away with and what tanks came or went with their zones, within what the
// float writes of that frame may have rounded. Hoses hand fuel from tank to tank within the frame
// and hold none themselves.
#include <unordered_map>

#include "game/core/flow/station_ledger.h"

namespace PebblewickGames::Game::Report {

struct MoneyAudit {
    double atStart = 0;          // lying in the world when the audit began
    double payments = 0;         // customers' payments onto piles
    double vipRewards = 0;
    double generated = 0;        // money-generating zones' notes
    double startingNotes = 0;    // zones' starting notes made since the audit began
    double credited = 0;         // reached the balance through the counter
    double onPiles = 0;          // lying on piles and on the ground now
    double inFlight = 0;         // payments not yet thrown, icons flying to the counter
    double worstDifference = 0;  // the largest |in - out| seen at the end of a frame
    bool ok = true;

    double PaidByCustomers() const { return payments + vipRewards; }
};

struct FuelAudit {
    double atStart = 0;
    double stationTanks = 0;  // now
    double pumpTanks = 0;
    double hoses = 0;         // fuel held in hoses (they hold none: it moves tank to tank)
    double cars = 0;          // given to cars still at the station
    double deliveredByTrucks = 0;
    double throughHoses = 0;
    double droveOffInCars = 0;
    double tanksAdded = 0;    // tanks that came with their zone, at their level then
    double tanksRemoved = 0;
    double roundingAllowance = 0;  // summed over the frames
    double difference = 0;         // summed over the frames
    double worstFrameExcess = 0;   // the most a frame's difference went past its allowance
    int failedFrames = 0;
    bool ok = true;
};

class ConservationAudit {
public:
    static constexpr double kMoneyTolerance = 0.005;  // half a cent

    // Takes the world as it stands as the starting point (the level's first frame).
    void Begin();
    bool Began() const { return _began; }
    // At the end of each frame.
    void AfterFrame();

    const MoneyAudit& Money() const { return _money; }
    const FuelAudit& Fuel() const { return _fuel; }
    // Sets the stores' figures (station tanks, pump tanks, cars) as they stand: a look through the
    // scene, so not every frame.
    void TakeFuelFigures();

private:
    struct MoneyStock {
        double onPiles = 0;
        double inFlight = 0;
    };
    static MoneyStock MeasureMoney();
    struct FuelStore {
        double amount = 0;
        bool isCar = false;
    };
    using FuelStores = std::unordered_map<const void*, FuelStore>;
    // The fuel stores that are out now, each with its amount.
    static void MeasureFuel(FuelStores& stores);
    void CheckMoney();
    void CheckFuel();

    bool _began = false;
    Core::StationBooks _start;
    Core::StationBooks _lastBooks;
    FuelStores _fuelStores, _fuelNow;
    MoneyAudit _money;
    FuelAudit _fuel;
};

}  // namespace PebblewickGames::Game::Report

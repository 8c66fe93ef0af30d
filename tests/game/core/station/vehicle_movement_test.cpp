// Cars on their paths on the real site: the queue at a pump, the front sensor for cars and for
// people, stoppers, speed tweens and the crossing priorities.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"
#include "game/core/characters/player.h"
#include "game/core/station/station_site.h"
#include "game/core/station/vehicle.h"
#include "game/core/station/vehicle_spline_mover.h"
#include "game/core/zones/gas_tank_truck.h"
#include "game/core/zones/gas_tank_zone.h"

namespace {

using namespace StationSiteTesting;
using MoveAction = VehicleSplineMover::MoveAction;

constexpr float kFrame = 1.0f / 64;

// A stopper of the test's own.
struct Holder : IVehicleSplineMover {};

// The cars sent to a pump, oldest first.
std::vector<CustomerInVehicle*> CarsOf(GasZone* pump) {
    std::vector<CustomerInVehicle*> out;
    for (CustomerInVehicle* c : StationSite::Cars())
        if (c->CurrentGasZone.Get() == pump) out.push_back(c);
    return out;
}

TEST(VehicleMovement, ASentCarStartsAtThePathsBeginningAtCruisingSpeedAndShowsNextFrame) {
    StationSite s(false);
    GasZone& pump = *s.Pump(1);
    ASSERT_TRUE(s.station->SpawnCustomerInVehicle(pump, false));
    CustomerInVehicle* car = StationSite::Cars().at(0);
    VehicleSplineMover& mover = *car->VehicleMover();
    EXPECT_EQ(mover.Follower()->spline(), pump.Spline());
    EXPECT_EQ(mover.Follower()->percent(), 0.0);
    EXPECT_EQ(mover.CurrentVehicleSpeed(), mover.BaseVehicleSpeed());
    EXPECT_FALSE(mover.Body()->gameObject().activeSelf()) << "hidden while it is placed";
    s.Frames(1, kFrame);
    EXPECT_TRUE(mover.Body()->gameObject().activeSelf());
    EXPECT_NEAR(mover.Follower()->percent() * pump.Spline()->CalculateLength(), mover.BaseVehicleSpeed() * kFrame, 0.05);
}

TEST(VehicleMovement, AQueueOfThreeStopsBehindThePumpAndDrivesOnAfterTheRandomWait) {
    StationSite s;
    s.Pump(2)->CanSpawnVehicles = false;  // only lane A's first pump sends cars
    GasZone* pump = s.Pump(1);
    // The first car is held at the pump (beyond its own service) until two more queue behind it.
    Holder hold;
    CustomerInVehicle* first = nullptr;
    for (int i = 0; i < 64 * 10 && !first; ++i) {
        s.Frames(1, kFrame);
        auto cars = CarsOf(pump);
        if (!cars.empty() && pump->CurrentCustomerInZone() == cars[0]) first = cars[0];
    }
    ASSERT_NE(first, nullptr);
    first->VehicleMover()->AddStopper(hold);
    auto queued = [&] {
        auto cars = CarsOf(pump);
        if (cars.size() < 3) return false;
        for (int i : {1, 2})
            if (cars[i]->VehicleMover()->CurrentVehicleSpeed() > 0 || cars[i]->VehicleMover()->Hits().empty()) return false;
        return true;
    };
    for (int i = 0; i < 64 * 15 && !queued(); ++i) s.Frames(1, kFrame);
    ASSERT_TRUE(queued());
    const auto cars = CarsOf(pump);
    ASSERT_EQ(cars[0], first);
    EXPECT_EQ(first->VehicleMover()->CurrentVehicleSpeed(), 0.0f);
    for (int i : {1, 2}) {
        ASSERT_EQ(cars[i]->VehicleMover()->Hits().size(), 1u) << i;
        EXPECT_EQ(VehicleSplineMover::GetFromCollider(*cars[i]->VehicleMover()->Hits()[0]), cars[i - 1]->VehicleMover())
            << "car " << i << " waits for the car ahead";
        EXPECT_EQ(cars[i]->CurrentAction(), CustomerInVehicle::ActionType::None) << "not yet at the pump";
    }
    // The first car drives on; the second waits 0.75 to 1.75 s after the first has left its
    // sensor, then takes 1 s to reach cruising speed.
    s.Seconds(2);
    first->VehicleMover()->RemoveStopper(hold);
    float leftAt = -1, movedAt = -1;
    for (int i = 0; i < 64 * 10 && movedAt < 0; ++i) {
        s.Frames(1, kFrame);
        VehicleSplineMover& second = *cars[1]->VehicleMover();
        if (leftAt < 0 && second.Hits().empty()) leftAt = Engine::Time::time();
        if (leftAt >= 0 && second.CurrentVehicleSpeed() > 0) movedAt = Engine::Time::time();
    }
    ASSERT_GE(leftAt, 0);
    ASSERT_GE(movedAt, 0);
    EXPECT_GE(movedAt - leftAt, 0.75f - kFrame);
    EXPECT_LE(movedAt - leftAt, 1.75f + 2 * kFrame);
    EXPECT_EQ(cars[1]->VehicleMover()->CurrentMoveAction(), MoveAction::Move);
    EXPECT_EQ(cars[2]->VehicleMover()->CurrentVehicleSpeed(), 0.0f) << "the third still waits for the second";
    // It moves up to the pump and is served next.
    for (int i = 0; i < 64 * 3 && pump->CurrentCustomerInZone() != cars[1]; ++i) s.Frames(1, kFrame);
    EXPECT_EQ(pump->CurrentCustomerInZone(), cars[1]);
}

TEST(VehicleMovement, APersonInTheSensorStopsTheCarWhichDrivesOnAtOnceWhenTheyStepAway) {
    StationSite s;
    s.Pump(2)->CanSpawnVehicles = false;
    GasZone* pump = s.Pump(1);
    for (int i = 0; i < 64 * 5 && CarsOf(pump).empty(); ++i) s.Frames(1, kFrame);
    ASSERT_FALSE(CarsOf(pump).empty());
    CustomerInVehicle* car = CarsOf(pump)[0];
    VehicleSplineMover& mover = *car->VehicleMover();
    // Stand the player on the lane well ahead of the car, on the straight down the west side.
    Player* player = Player::Instance();
    player->Body()->SetPosition({-5.8f, 0, 12});
    for (int i = 0; i < 64 * 5 && mover.Hits().empty(); ++i) s.Frames(1, kFrame);
    ASSERT_EQ(mover.Hits().size(), 1u);
    s.Seconds(0.5f);
    EXPECT_EQ(mover.CurrentVehicleSpeed(), 0.0f);
    EXPECT_EQ(mover.CurrentMoveAction(), MoveAction::None) << "the 0.2 s brake is over";
    player->Body()->SetPosition({0, 0, 0});
    for (int i = 0; i < 64 && !mover.Hits().empty(); ++i) s.Frames(1, kFrame);
    ASSERT_TRUE(mover.Hits().empty());
    EXPECT_EQ(mover.CurrentMoveAction(), MoveAction::Move) << "no random wait for a person";
    s.Frames(2, kFrame);
    EXPECT_GT(mover.CurrentVehicleSpeed(), 0.0f);
}

TEST(VehicleMovement, StoppersHoldTheCarUntilTheLastIsRemovedAndASensorHitStillKeepsIt) {
    StationSite s(false);
    ASSERT_TRUE(s.station->SpawnCustomerInVehicle(*s.Pump(1), false));
    VehicleSplineMover& mover = *StationSite::Cars().at(0)->VehicleMover();
    Holder a, b;
    mover.AddStopper(a);
    mover.AddStopper(b);
    s.Seconds(0.3f);
    EXPECT_EQ(mover.CurrentVehicleSpeed(), 0.0f);
    mover.RemoveStopper(a);
    s.Seconds(0.3f);
    EXPECT_EQ(mover.CurrentVehicleSpeed(), 0.0f) << "one stopper still holds it";
    // A person in the sensor when the last stopper goes: it waits for them, then goes at once.
    Engine::Collider* person = Player::Instance()->Body()->gameObject().GetComponent<Engine::Collider>();
    mover.AddHit(*person);
    mover.RemoveStopper(b);
    s.Seconds(0.3f);
    EXPECT_EQ(mover.CurrentVehicleSpeed(), 0.0f);
    mover.RemoveHit(*person);
    EXPECT_EQ(mover.CurrentMoveAction(), MoveAction::Move);
    s.Seconds(1.05f);
    EXPECT_FLOAT_EQ(mover.CurrentVehicleSpeed(), mover.BaseVehicleSpeed());
}

TEST(VehicleMovement, ABrakeInterruptedBySpeedingUpTakesTheFullSecondFromWhereItWas) {
    StationSite s(false);
    ASSERT_TRUE(s.station->SpawnCustomerInVehicle(*s.Pump(1), false));
    VehicleSplineMover& mover = *StationSite::Cars().at(0)->VehicleMover();
    mover.StartMoving(false, 0);
    s.Frames(6, kFrame);  // part way through the 0.2 s brake
    const float partway = mover.CurrentVehicleSpeed();
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, mover.BaseVehicleSpeed());
    mover.StartMoving(true, 0);
    s.Frames(32, kFrame);
    EXPECT_LT(mover.CurrentVehicleSpeed(), mover.BaseVehicleSpeed());
    EXPECT_EQ(mover.CurrentMoveAction(), MoveAction::Move);
    s.Frames(33, kFrame);
    EXPECT_FLOAT_EQ(mover.CurrentVehicleSpeed(), mover.BaseVehicleSpeed());
    EXPECT_EQ(mover.CurrentMoveAction(), MoveAction::None);
}

TEST(VehicleMovement, CrossingPrioritiesAreHandedOutOnceAndTheFirstToGetOneYields) {
    StationSite s(false);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.station->SpawnCustomerInVehicle(*s.Pump(2), false));
    ASSERT_TRUE(s.station->SpawnCustomerInVehicle(*s.Pump(1), false));
    const auto cars = StationSite::Cars();
    ASSERT_EQ(cars.size(), 4u);
    VehicleSplineMover& b1 = *cars[0]->VehicleMover();
    VehicleSplineMover& b2 = *cars[1]->VehicleMover();
    VehicleSplineMover& b3 = *cars[2]->VehicleMover();
    VehicleSplineMover& a1 = *cars[3]->VehicleMover();
    // Different paths: the one that first got its priority stops, the other drives on.
    EXPECT_TRUE(a1.IsHitOnVehicle(&b1));
    EXPECT_EQ(a1.CollisionPriority, 0);
    EXPECT_EQ(b1.CollisionPriority, 1);
    EXPECT_FALSE(b1.IsHitOnVehicle(&a1));
    // The same path: always a stop, and no priority is handed out.
    EXPECT_TRUE(b2.IsHitOnVehicle(&b3));
    EXPECT_TRUE(b3.IsHitOnVehicle(&b2));
    EXPECT_EQ(b2.CollisionPriority, -1);
    EXPECT_FALSE(a1.IsHitOnVehicle(&a1));
    EXPECT_FALSE(a1.IsHitOnVehicle(static_cast<VehicleSplineMover*>(nullptr)));
    // A pooled car gives its priority up; the next one handed out is still larger than any held.
    s.station->DestroyCustomerInVehicle(*cars[3]);
    EXPECT_EQ(a1.CollisionPriority, -1);
    EXPECT_EQ(s.station->VehicleSplineMoverCollisionIndex, 1);
    ASSERT_TRUE(s.station->SpawnCustomerInVehicle(*s.Pump(1), false));
    VehicleSplineMover& again = *StationSite::Cars().back()->VehicleMover();
    EXPECT_EQ(&again, &a1) << "the pool hands the same car out again";
    EXPECT_TRUE(again.IsHitOnVehicle(&b2));
    EXPECT_EQ(b2.CollisionPriority, 3);
    EXPECT_EQ(again.CollisionPriority, 2);
    EXPECT_GT(again.CollisionPriority, b1.CollisionPriority);
}

// Two vehicles on crossing paths that come into each other's front sensors (a car is a character
// too, as its customer rides on it): the one that yields waits, the other drives on. Had both
// taken the other's sensor for a person, both would wait for good and hold up the station.
TEST(VehicleMovement, VehiclesMeetingSensorToSensorAtACrossingLetOneOfThemThrough) {
    auto partOf = [](Engine::Component& vehicle, const char* part) {
        Engine::Transform* t = vehicle.transform().Find(part);
        return t ? t->gameObject().GetComponent<Engine::Collider>() : nullptr;
    };
    struct Case {
        const char* what;
        bool truck;  // the second vehicle is a tanker truck, else a car of the other lane
    };
    for (const Case c : {Case{"two customer cars", false}, Case{"a customer car and a tanker truck", true}}) {
        SCOPED_TRACE(c.what);
        StationSite s(false);
        ASSERT_TRUE(s.station->SpawnCustomerInVehicle(*s.Pump(1), false));
        Engine::Component* first = StationSite::Cars().at(0);
        Engine::Component* second = nullptr;
        if (c.truck) {
            auto* zone = Engine::GameObject::Find("GasTankZone_Gas")->GetComponent<GasTankZone>();
            ASSERT_TRUE(zone->CallTruck(false));
            second = zone->Truck();
        } else {
            ASSERT_TRUE(s.station->SpawnCustomerInVehicle(*s.Pump(2), false));
            second = StationSite::Cars().at(1);
        }
        auto* a = first->gameObject().GetComponent<VehicleSplineMover>();
        auto* b = second->gameObject().GetComponent<VehicleSplineMover>();
        ASSERT_TRUE(a && b);
        ASSERT_NE(a->Follower()->spline(), b->Follower()->spline());
        for (const char* part : {"FrontSensor", ""}) {
            SCOPED_TRACE(*part ? part : "body");
            Engine::Collider* ofA = *part ? partOf(*first, part) : first->gameObject().GetComponent<Engine::Collider>();
            Engine::Collider* ofB = *part ? partOf(*second, part) : second->gameObject().GetComponent<Engine::Collider>();
            ASSERT_TRUE(ofA && ofB);
            a->OnVehicleHitSomething(*ofB);
            b->OnVehicleHitSomething(*ofA);
        }
        // The first to be handed a crossing priority yields, to both parts of the other.
        EXPECT_EQ(a->Hits().size(), 2u);
        EXPECT_TRUE(b->Hits().empty());
        EXPECT_EQ(a->CurrentMoveAction(), MoveAction::Stop);
        EXPECT_NE(b->CurrentMoveAction(), MoveAction::Stop);
        // A vehicle's own parts never stop it.
        b->OnVehicleHitSomething(*partOf(*second, "FrontSensor"));
        EXPECT_TRUE(b->Hits().empty());
    }
}

TEST(VehicleMovement, WheelsTurnAtTheSpeedsRpm) {
    StationSite s(false);
    ASSERT_TRUE(s.station->SpawnCustomerInVehicle(*s.Pump(1), false));
    CustomerInVehicle* car = StationSite::Cars().at(0);
    s.Frames(2, kFrame);
    Vehicle* vehicle = car->Vehicle();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_NEAR(vehicle->CurrentRpm(), 84.03f, 0.01f);
    EXPECT_NEAR(BaseVehicle::RpmFromSpeed(10) / 60 * 360, 504.2f, 0.1f);
}

}  // namespace

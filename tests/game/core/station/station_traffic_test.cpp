// Traffic on the real site with both lanes full: the two lanes never cross, so no car on one lane
// may ever wait for a car on the other, and a car done at its pump leaves at once whatever queues
// behind it or beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"
#include "game/core/station/customer_with_anger.h"
#include "game/core/station/station_site.h"
#include "game/core/station/vehicle_spline_mover.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_truck.h"
#include "game/core/zones/gas_tank_zone.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"

namespace {

using namespace StationSiteTesting;
namespace Utils = PebblewickGames::Library::Utils;

constexpr float kFrame = 1.0f / 64;

// A box lying on the ground: centre, unit forward, half width (sideways) and half length.
struct GroundBox {
    glm::vec2 centre;
    glm::vec2 forward;
    float halfWidth;
    float halfLength;
    std::array<glm::vec2, 4> Corners() const {
        const glm::vec2 side(forward.y, -forward.x);
        return {centre + forward * halfLength + side * halfWidth, centre + forward * halfLength - side * halfWidth,
                centre - forward * halfLength - side * halfWidth, centre - forward * halfLength + side * halfWidth};
    }
};

bool Overlap(const GroundBox& a, const GroundBox& b) {
    const auto ca = a.Corners(), cb = b.Corners();
    for (const GroundBox* box : {&a, &b}) {
        for (glm::vec2 axis : {box->forward, glm::vec2(box->forward.y, -box->forward.x)}) {
            float minA = 1e9f, maxA = -1e9f, minB = 1e9f, maxB = -1e9f;
            for (auto p : ca) minA = std::min(minA, glm::dot(p, axis)), maxA = std::max(maxA, glm::dot(p, axis));
            for (auto p : cb) minB = std::min(minB, glm::dot(p, axis)), maxB = std::max(maxB, glm::dot(p, axis));
            if (maxA < minB || maxB < minA) return false;
        }
    }
    return true;
}

// The car's own box (or its front sensor's) when the car stands at `at` on a path, facing along it.
GroundBox BoxAt(const Engine::SplineSample& at, const Engine::BoxCollider& box, const Engine::Transform& car) {
    const glm::vec3 local = box.transform().position() - car.position() + box.center();
    const glm::vec2 forward = glm::normalize(glm::vec2(at.direction.x, at.direction.z));
    const float ahead = glm::dot(glm::vec2(local.x, local.z), glm::vec2(car.forward().x, car.forward().z));
    return {glm::vec2(at.position.x, at.position.z) + forward * ahead, forward, box.size().x / 2, box.size().z / 2};
}

GroundBox TriggerBox(const std::string& name) {
    Engine::GameObject* go = Engine::GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    auto* box = go->GetComponent<Engine::BoxCollider>();
    const glm::vec3 c = go->transform().TransformPoint(box->center());
    return {glm::vec2(c.x, c.z), glm::vec2(0, 1), box->size().x / 2, box->size().z / 2};
}

// Every place a car of a lane stands on its way, from the lane's start until its exit trigger takes
// it, as its body box and its front sensor box.
struct LaneRun {
    std::vector<Engine::SplineSample> at;
    std::vector<GroundBox> bodies, sensors;
};

LaneRun RunAlong(const Engine::Spline& lane, const std::string& exitTrigger, const CustomerInVehicle& car) {
    const Engine::Transform& t = car.transform();
    const auto& body = *car.gameObject().GetComponent<Engine::BoxCollider>();
    Engine::Transform* sensorObject = t.Find("FrontSensor");
    EXPECT_NE(sensorObject, nullptr);
    const auto& sensor = *sensorObject->gameObject().GetComponent<Engine::BoxCollider>();
    const GroundBox exit = TriggerBox(exitTrigger);
    LaneRun run;
    const double length = lane.CalculateLength();
    for (double d = 0; d <= length; d += 0.2) {
        const Engine::SplineSample at = lane.Evaluate(d / length);
        run.at.push_back(at);
        run.bodies.push_back(BoxAt(at, body, t));
        run.sensors.push_back(BoxAt(at, sensor, t));
        if (Overlap(run.bodies.back(), exit)) break;
    }
    return run;
}

TEST(StationTraffic, NoCarOfOneLaneEverHasACarOfTheOtherLaneInItsFrontSensor) {
    StationSite s(false);
    GasZone& pumpA = *s.Pump(1);
    GasZone& pumpB = *s.Pump(2);
    ASSERT_NE(pumpA.Spline(), pumpB.Spline()) << "the pumps lie on the two lanes";
    ASSERT_TRUE(s.station->SpawnCustomerInVehicle(pumpA, false));
    const CustomerInVehicle& car = *StationSite::Cars().at(0);
    const LaneRun laneA = RunAlong(*pumpA.Spline(), "ExitTrigger_LaneA", car);
    const LaneRun laneB = RunAlong(*pumpB.Spline(), "ExitTrigger_LaneB", car);
    ASSERT_GT(laneA.at.size(), 100u);
    ASSERT_GT(laneB.at.size(), 100u);
    const struct {
        const char* name;
        const LaneRun& driving;
        const LaneRun& standing;
    } cases[] = {{"lane A", laneA, laneB}, {"lane B", laneB, laneA}};
    for (const auto& c : cases) {
        int reaches = 0;
        for (size_t i = 0; i < c.driving.sensors.size(); ++i) {
            for (size_t j = 0; j < c.standing.bodies.size(); ++j) {
                if (!Overlap(c.driving.sensors[i], c.standing.bodies[j])) continue;
                if (++reaches <= 3)
                    ADD_FAILURE() << "a car of " << c.name << " at (" << c.driving.at[i].position.x << ", "
                                  << c.driving.at[i].position.z << ") has in its sensor a car of the other lane at ("
                                  << c.standing.at[j].position.x << ", " << c.standing.at[j].position.z << ")";
                break;
            }
        }
        EXPECT_EQ(reaches, 0) << c.name;
    }
}

struct FillEvents : Utils::EventListener<CustomerGasFillEvent> {
    std::vector<CustomerInVehicle*> done;
    FillEvents() { Utils::EventManager::AddListener<CustomerGasFillEvent>(this); }
    ~FillEvents() override { Utils::EventManager::RemoveListener<CustomerGasFillEvent>(this); }
    void OnPWEvent(CustomerGasFillEvent e) override { done.push_back(e.Customer.Get()); }
};

// Cars standing on lane A's stretch beside lane B's way out.
int CarsStandingBesideLaneBsWayOut() {
    int n = 0;
    for (CustomerInVehicle* c : StationSite::Cars()) {
        const glm::vec3 p = c->transform().position();
        if (std::abs(p.x + 5.8f) < 0.5f && p.z > 9 && p.z < 17 && c->VehicleMover()->CurrentVehicleSpeed() == 0) ++n;
    }
    return n;
}

TEST(StationTraffic, WithBothLanesQueuedACarDoneAtItsPumpReachesItsExitWithinSeconds) {
    StationSite s;
    Player::Instance()->Body()->SetPosition(glm::vec3(4, 0, -6));  // out of every car's way
    GasZone* pumps[] = {s.Pump(1), s.Pump(2)};
    FillEvents fills;
    struct Leaving {
        GasZone* pump;
        float since;
        bool besideQueue;
    };
    std::map<CustomerInVehicle*, Leaving> leaving;
    std::vector<float> wayOut[2];
    int pump2LeftBesideQueue = 0;
    size_t queuedA = 0, queuedB = 0;
    for (int f = 0; f < 64 * 150; ++f) {
        for (GasZone* pump : pumps) pump->GasTank()->SetCurrentGasAmount(pump->GasTank()->MaxGasAmount());
        fills.done.clear();
        s.Frames(1, kFrame);
        const float now = Engine::Time::time();
        size_t a = 0, b = 0;
        for (CustomerInVehicle* c : StationSite::Cars()) (c->CurrentGasZone.Get() == pumps[0] ? a : b) += 1;
        queuedA = std::max(queuedA, a);
        queuedB = std::max(queuedB, b);
        for (CustomerInVehicle* c : fills.done) {
            const bool beside = CarsStandingBesideLaneBsWayOut() > 0;
            leaving[c] = {c->CurrentGasZone.Get(), now, beside};
        }
        for (auto it = leaving.begin(); it != leaving.end();) {
            if (it->first->gameObject().activeInHierarchy()) {
                ASSERT_LT(now - it->second.since, 8.0f) << "a car done at pump " << (it->second.pump == pumps[0] ? 1 : 2)
                                                         << " still has not left at ("
                                                         << it->first->transform().position().x << ", "
                                                         << it->first->transform().position().z << ")";
                ++it;
                continue;
            }
            const int lane = it->second.pump == pumps[0] ? 0 : 1;
            wayOut[lane].push_back(now - it->second.since);
            if (lane == 1 && it->second.besideQueue) ++pump2LeftBesideQueue;
            it = leaving.erase(it);
        }
    }
    EXPECT_GE(queuedA, 5u) << "lane A's queue reached back past its turn";
    EXPECT_GE(queuedB, 4u);
    EXPECT_GE(wayOut[0].size(), 6u) << "pump 1 served car after car";
    EXPECT_GE(wayOut[1].size(), 6u) << "pump 2 served car after car";
    EXPECT_GE(pump2LeftBesideQueue, 3) << "cars left pump 2 while lane A's queue stood beside their way out";
    for (int lane : {0, 1})
        for (float t : wayOut[lane]) EXPECT_LT(t, 6.0f) << "pump " << lane + 1;
}

// The places by the first island where the player stands to work: at the pumps' fuel points, at
// their tanks' hose inlets, on their money piles, in the island's middle, and close beside each
// pump on its lane's side.
std::vector<std::pair<std::string, glm::vec3>> WorkSpots(const StationSite& s) {
    auto centre = [](const char* name) { return StationSite::ZoneCentre(*Engine::GameObject::Find(name)); };
    auto pumpBox = [](const char* name) { return Engine::GameObject::Find(name)->GetComponent<Engine::BoxCollider>(); };
    const Engine::BoxCollider* pump1 = pumpBox("Pump1Built");
    const Engine::BoxCollider* pump2 = pumpBox("Pump2Built");
    const float reach = 0.4f;  // a person's half width, and a little
    return {{"pump 1's fuel point", s.Pump(1)->FuelPoint()->position()},
            {"pump 2's fuel point", s.Pump(2)->FuelPoint()->position()},
            {"pump 1's hose inlet", centre("PumpTank_1")},
            {"pump 2's hose inlet", centre("PumpTank_2")},
            {"pump 1's money pile", centre("MoneyZone_Pump1")},
            {"pump 2's money pile", centre("MoneyZone_Pump2")},
            {"the island's middle", (s.Pump(1)->transform().position() + s.Pump(2)->transform().position()) * 0.5f},
            {"beside pump 1 on lane A's side", glm::vec3(pump1->transform().position().x, 0, pump1->boundsMin().z - reach)},
            {"beside pump 2 on lane B's side", glm::vec3(pump2->transform().position().x, 0, pump2->boundsMax().z + reach)}};
}

TEST(StationTraffic, APlayerStandingByThePumpsHoldsNoCustomerUp) {
    const std::vector<std::pair<std::string, glm::vec3>> spots = [] {
        StationSite s(false);
        return WorkSpots(s);
    }();
    for (const auto& [where, spot] : spots) {
        for (bool whileWalking : {false, true}) {
            SCOPED_TRACE(where + (whileWalking ? ", stepped in while the drivers walk" : ", standing as the cars come"));
            StationSite s;
            GasZone* pumps[] = {s.Pump(1), s.Pump(2)};
            for (int n = 1; n <= 4; ++n) s.Pump(n)->CanSpawnVehicles = false;
            for (GasZone* pump : pumps) ASSERT_TRUE(s.station->SpawnCustomerInVehicle(*pump, false));
            if (!whileWalking) s.Stand(spot, 0);
            bool placed = !whileWalking, filling[2] = {false, false};
            for (int f = 0; f < 64 * 9 && !(filling[0] && filling[1]); ++f) {
                s.Frames(1, kFrame);
                if (!placed && StationSite::Cars().size() == 2) {
                    bool walking = true;
                    for (CustomerInVehicle* c : StationSite::Cars())
                        walking = walking && c->CurrentAction() == CustomerInVehicle::ActionType::FillGas;
                    if (walking) s.Stand(spot, 0), placed = true;
                }
                for (int i : {0, 1}) filling[i] = filling[i] || pumps[i]->IsFilling();
            }
            EXPECT_TRUE(placed);
            // A car is at its pump about 2.5 s after it was sent and its driver there 2.5 s later.
            EXPECT_TRUE(filling[0]) << "pump 1 serves within 9 s";
            EXPECT_TRUE(filling[1]) << "pump 2 serves within 9 s";
        }
    }
}

// ---- the tanker truck ---------------------------------------------------------------------------

// A vehicle's box (its body's or a part's) as it stands now: the box's middle on the ground and the
// vehicle's heading.
GroundBox LiveBox(const Engine::BoxCollider& box, const Engine::Transform& vehicle) {
    const glm::vec3 c = box.transform().TransformPoint(box.center());
    const glm::vec3 f = vehicle.forward();
    return {glm::vec2(c.x, c.z), glm::normalize(glm::vec2(f.x, f.z)), box.size().x / 2, box.size().z / 2};
}

// Where a vehicle's box lies when the vehicle stands at `at` on a path facing along it; the box's
// offset ahead of the vehicle's middle is taken from the vehicle as it stands now.
GroundBox PosedBox(const Engine::SplineSample& at, const Engine::BoxCollider& box, const Engine::Transform& vehicle) {
    const glm::vec3 c = box.transform().TransformPoint(box.center()) - vehicle.position();
    const float ahead = glm::dot(c, vehicle.forward());
    const glm::vec2 forward = glm::normalize(glm::vec2(at.direction.x, at.direction.z));
    return {glm::vec2(at.position.x, at.position.z) + forward * ahead, forward, box.size().x / 2, box.size().z / 2};
}

GasTankZone& GasTankZoneOfSite() {
    auto* zone = Engine::GameObject::Find("GasTankZone_Gas")->GetComponent<GasTankZone>();
    EXPECT_NE(zone, nullptr);
    return *zone;
}

// The truck comes in past the pumps to the tank and drives out again; from its start until its exit
// trigger takes it, neither its body nor its front sensor ever lies over a car anywhere on either
// lane, least of all on lane A's way out, which the truck's way in runs beside.
TEST(StationTraffic, NoPoseOfTheTankerTruckLiesOverACarOfEitherLane) {
    StationSite s(false);
    ASSERT_TRUE(s.station->SpawnCustomerInVehicle(*s.Pump(1), false));
    const CustomerInVehicle& car = *StationSite::Cars().at(0);
    const LaneRun laneA = RunAlong(*s.Pump(1)->Spline(), "ExitTrigger_LaneA", car);
    const LaneRun laneB = RunAlong(*s.Pump(2)->Spline(), "ExitTrigger_LaneB", car);
    ASSERT_GT(laneA.at.size(), 100u);
    ASSERT_GT(laneB.at.size(), 100u);

    ASSERT_TRUE(GasTankZoneOfSite().CallTruck(false));
    GasTankTruck* truck = GasTankZoneOfSite().Truck();
    ASSERT_NE(truck, nullptr);
    const Engine::Transform& t = truck->transform();
    const auto* body = truck->gameObject().GetComponent<Engine::BoxCollider>();
    Engine::Transform* sensorObject = t.Find("FrontSensor");
    ASSERT_TRUE(body && sensorObject);
    const auto* sensor = sensorObject->gameObject().GetComponent<Engine::BoxCollider>();
    ASSERT_NE(sensor, nullptr);
    const Engine::GameObject* pathObject = Engine::GameObject::Find("Path_Truck");
    ASSERT_NE(pathObject, nullptr);
    const auto& path = *pathObject->GetComponent<Engine::Spline>();
    const GroundBox exit = TriggerBox("TruckExitTrigger");
    const GroundBox fill = TriggerBox("TruckFillTrigger");
    const double length = path.CalculateLength();
    bool passedTheTank = false, reachedTheExit = false;
    const struct {
        const char* name;
        const LaneRun& lane;
    } lanes[] = {{"lane A", laneA}, {"lane B", laneB}};
    int over[2] = {0, 0};
    for (double d = 0; d <= length && !reachedTheExit; d += 0.2) {
        const Engine::SplineSample at = path.Evaluate(d / length);
        const GroundBox truckBody = PosedBox(at, *body, t);
        const GroundBox truckSensor = PosedBox(at, *sensor, t);
        passedTheTank = passedTheTank || Overlap(truckBody, fill);
        reachedTheExit = Overlap(truckBody, exit);
        for (int l : {0, 1}) {
            const LaneRun& lane = lanes[l].lane;
            for (size_t j = 0; j < lane.bodies.size(); ++j) {
                const bool bodyOver = Overlap(truckBody, lane.bodies[j]);
                if (!bodyOver && !Overlap(truckSensor, lane.bodies[j])) continue;
                if (++over[l] <= 3)
                    ADD_FAILURE() << "the truck at (" << at.position.x << ", " << at.position.z << ") has its "
                                  << (bodyOver ? "body" : "front sensor") << " over a car of " << lanes[l].name
                                  << " at (" << lane.at[j].position.x << ", " << lane.at[j].position.z << ")";
                break;
            }
        }
    }
    EXPECT_TRUE(passedTheTank) << "the truck's way runs through its fill trigger at the tank";
    EXPECT_TRUE(reachedTheExit) << "the truck's way ends in its exit trigger";
    EXPECT_EQ(over[0], 0) << "lane A";
    EXPECT_EQ(over[1], 0) << "lane B";
}

// With both lanes queued and cars coming and going, trucks called one after another each reach
// the tank, offer their hose, and (nobody taking it) drive off the site, never with their body over
// a car's on the way.
TEST(StationTraffic, TrucksCalledInFullTrafficAllArriveAndLeaveWithoutDrivingIntoACar) {
    StationSite s;
    Player::Instance()->Body()->SetPosition(glm::vec3(4, 0, -6));  // out of every vehicle's way
    GasZone* pumps[] = {s.Pump(1), s.Pump(2)};
    GasTankZone& zone = GasTankZoneOfSite();
    auto* stationTank = Engine::GameObject::Find("StationTank_Gas")->GetComponent<GasTank>();
    ASSERT_NE(stationTank, nullptr);
    auto keepPumpsFull = [&] {
        for (GasZone* pump : pumps) pump->GasTank()->SetCurrentGasAmount(pump->GasTank()->MaxGasAmount());
    };
    for (int f = 0; f < 64 * 30; ++f) keepPumpsFull(), s.Frames(1, kFrame);  // the queues build up
    size_t carsOut = StationSite::Cars().size();
    ASSERT_GE(carsOut, 8u) << "both lanes are busy";

    int bodiesOver = 0;
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE("truck " + std::to_string(visit + 1));
        stationTank->SetCurrentGasAmount(stationTank->MaxGasAmount() / 4);
        ASSERT_TRUE(zone.CallTruck(false));
        GasTankTruck* truck = zone.Truck();
        ASSERT_NE(truck, nullptr);
        const auto& truckBody = *truck->gameObject().GetComponent<Engine::BoxCollider>();
        float arrivedAfter = -1, goneAfter = -1;
        const float calledAt = Engine::Time::time();
        for (int f = 0; f < 64 * 60 && goneAfter < 0; ++f) {
            keepPumpsFull();
            s.Frames(1, kFrame);
            const float since = Engine::Time::time() - calledAt;
            if (arrivedAfter < 0 && truck->Action() == GasTankTruck::ActionType::CanFillGas) arrivedAfter = since;
            if (!truck->gameObject().activeInHierarchy() || zone.Truck() != truck) {
                goneAfter = since;
                break;
            }
            const GroundBox t = LiveBox(truckBody, truck->transform());
            for (CustomerInVehicle* c : StationSite::Cars()) {
                const auto* carBody = c->gameObject().GetComponent<Engine::BoxCollider>();
                if (!Overlap(t, LiveBox(*carBody, c->transform()))) continue;
                if (++bodiesOver <= 3)
                    ADD_FAILURE() << "the truck at (" << truck->transform().position().x << ", "
                                  << truck->transform().position().z << ") drove into a car at ("
                                  << c->transform().position().x << ", " << c->transform().position().z << ")";
            }
        }
        // Some 10 s to drive in, the 15 s offer, some 10 s to drive out.
        EXPECT_GT(arrivedAfter, 0) << "the truck reached the tank";
        EXPECT_LT(arrivedAfter, 20) << "the truck reached the tank";
        EXPECT_GT(goneAfter, arrivedAfter + GasTankTruck::OfferTime);
        EXPECT_LT(goneAfter, arrivedAfter + GasTankTruck::OfferTime + 20) << "the truck drove off the site";
        carsOut = std::max(carsOut, StationSite::Cars().size());
    }
    EXPECT_EQ(bodiesOver, 0);
}

}  // namespace

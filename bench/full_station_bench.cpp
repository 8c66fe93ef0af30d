// One frame of the full station: every zone bought, the level running with a customer served at
// every pump and queues behind them, 40 vehicles on the site and its ring road, 200 money notes lying
// on the piles, and the player standing with a rack hose in hand. Prints the frame's cost split into
// physics (the world step with its trigger callbacks), ropes, navigation and the rest (game logic,
// tweens, animation, UI), each with its share of a 16.7 ms frame; the sim's speed on that station
// as a multiple of real time; and the frame cost at 2x and 4x the vehicles and notes as ratios to 1x;
// and how busy the pumps were and how long their queues, so a figure of a station half asleep shows.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/system.h"
#include "engine/core/transform.h"
#include "engine/io/data_folder.h"
#include "engine/physics/collider.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"
#include "game/boot/component_catalog.h"
#include "game/core/characters/player.h"
#include "game/core/flow/level_manager.h"
#include "game/core/station/customer_in_vehicle.h"
#include "game/core/station/station_manager.h"
#include "game/core/station/vehicle.h"
#include "game/core/station/vehicle_spline_mover.h"
#include "game/core/zones/buyable_zone.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_tank_hose_distributer.h"
#include "game/core/zones/gas_zone.h"
#include "game/core/zones/money_zone.h"
#include "support/bench_data_folder.h"

namespace {

using namespace PebblewickGames::Game::Core;
using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60;
constexpr double kBudgetUs = 16667;

// The engine's systems run in order within each phase of the frame: a pair of marks around one of
// them times it without touching it.
enum Part { Physics = 0, Ropes, Navigation, PartCount };
struct PartTimes {
    Clock::time_point started[PartCount];
    double totalUs[PartCount] = {};
};
PartTimes g_parts;

enum class Phase { Fixed, Update, Late };
template <int kOrder, Phase kPhase, Part kPart, bool kBegins>
class Mark final : public Engine::System {
public:
    int Order() const override { return kOrder; }
    void OnFixedStep(float) override { Hit(Phase::Fixed); }
    void OnUpdate() override { Hit(Phase::Update); }
    void OnLateUpdate() override { Hit(Phase::Late); }

private:
    static void Hit(Phase phase) {
        if (phase != kPhase) return;
        const auto now = Clock::now();
        if (kBegins) g_parts.started[kPart] = now;
        else g_parts.totalUs[kPart] += std::chrono::duration<double, std::micro>(now - g_parts.started[kPart]).count();
    }
};

void AddMarks(Engine::Runtime& rt) {
    // The physics world steps at -100 in the fixed step, navigation at -50 in the update, ropes at
    // 150 in both the fixed step and the late update.
    rt.GetOrAddSystem<Mark<-101, Phase::Fixed, Physics, true>>();
    rt.GetOrAddSystem<Mark<-99, Phase::Fixed, Physics, false>>();
    rt.GetOrAddSystem<Mark<-51, Phase::Update, Navigation, true>>();
    rt.GetOrAddSystem<Mark<-49, Phase::Update, Navigation, false>>();
    rt.GetOrAddSystem<Mark<149, Phase::Fixed, Ropes, true>>();
    rt.GetOrAddSystem<Mark<151, Phase::Fixed, Ropes, false>>();
    rt.GetOrAddSystem<Mark<148, Phase::Late, Ropes, true>>();
    rt.GetOrAddSystem<Mark<152, Phase::Late, Ropes, false>>();
}

int ActiveVehicles() {
    int n = 0;
    for (Vehicle* v : Engine::FindObjectsOfType<Vehicle>()) n += v->isActiveAndEnabled();
    return n;
}

// The site's lanes are single file with two or three pumps on each and no room to wait between
// them: a car for a later pump waits at an earlier pump's place, behind a car filling there, and a
// car done at an earlier pump waits behind one filling at a later pump, so a lane serves about one
// pump at a time. Every pump serving needs the room a forecourt with a waiting area would give,
// and the bench directs that part of the traffic: the cars the station sends queue at a line
// before the first pump of their lane; when a pump is free, the first car queued for it moves up to
// it and stands there until the pump has it; a car done at its pump and held by another car moves
// past it to the first free place. And a
// pump with nobody queued for it gets the next car off the lane's spawn point, sent through the
// station's own spawn call (the station's schedule takes the pumps in turn, and a lane's short queue
// may hold nobody for one of them). How the cars queue behind each other, the fills, the payments
// and the exits are all the game's. Runs between frames, outside the timed part.
class StationTraffic : public IVehicleSplineMover {
public:
    // The cars of the pools (which may have grown) and, when pumps were bought, the lanes.
    void Refresh() {
        _cars = Engine::FindObjectsOfType<CustomerInVehicle>(true);
        const std::vector<GasZone*> pumps = Engine::FindObjectsOfType<GasZone>();
        size_t known = 0;
        for (const Lane& l : _lanes) known += l.pumps.size();
        if (known == pumps.size()) return;
        std::vector<Lane> lanes;
        for (GasZone* pump : pumps) {
            Engine::Spline* spline = pump->Spline();
            if (!spline || !pump->FuelPoint()) continue;
            const double length = spline->CalculateLength();
            const double at = spline->Project(pump->FuelPoint()->position()) * length;
            auto it = std::find_if(lanes.begin(), lanes.end(), [spline](const Lane& l) { return l.spline == spline; });
            if (it == lanes.end()) it = lanes.insert(lanes.end(), Lane{spline, length, length, {}});
            it->pumps.push_back(Known(*pump, at));
        }
        for (Lane& l : lanes) {
            std::sort(l.pumps.begin(), l.pumps.end(),
                      [](const PumpPlace& a, const PumpPlace& b) { return a.at < b.at; });
            l.waitLine = WaitLineOf(l);
        }
        _lanes = std::move(lanes);
    }

    void Step() {
        for (Lane& lane : _lanes) {
            for (PumpPlace& place : lane.pumps) MoveUpTo(lane, place);
            TopUp(lane);
        }
        for (CustomerInVehicle* car : _cars) {
            if (!car->isActiveAndEnabled()) {
                Forget(*car);
                continue;
            }
            const Lane* lane = LaneOfCar(*car);
            if (!lane) continue;
            if (!IsToBeServed(*car)) {
                Forget(*car);
                PassIfHeld(*lane, *car);
            } else if (Landed* landed = LandedOf(*car)) {
                // Held still where it landed until the pump has it, so it does not roll on past
                // its place; one that landed short of the trigger then drives in.
                if (++landed->frames >= kLandingFrames) Unhold(*car);
            } else {
                HoldAtWaitLine(*lane, *car);
            }
        }
    }

    int MovesUp() const { return _movesUp; }
    int Passes() const { return _passes; }
    int TopUps() const { return _topUps; }

    // Cars on their way to the pump or queued for it.
    int Queued(const GasZone& pump) const {
        int queued = 0;
        for (CustomerInVehicle* car : _cars)
            queued += car->isActiveAndEnabled() && car->CurrentGasZone.Get() == &pump && IsToBeServed(*car) &&
                      LaneOfCar(*car);
        return queued;
    }

private:
    static constexpr double kWaitBeforeFirstPump = 5.5;  // the wait line, along the lane
    static constexpr double kWaitRoom = 5.5;             // and at least this far from the pump, straight
    static constexpr double kHoldReach = 2.0;            // a car is held this close to the line
    static constexpr double kShortOfPump = 1.1;          // a car moved up lands this far before a fuel point
    static constexpr int kLandingFrames = 10;            // and is held there until its pump has it
    static constexpr double kCarRoom = 7.5;              // centre to centre, clear of the sensor behind
    static constexpr double kSameLaneRoom = 4.6;         // to a car of its own lane (4.2 long), straight line
    static constexpr double kOtherLaneRoom = 3.0;        // to a car of another lane, which runs beside it
    static constexpr double kSearch = 25.0;              // how far beyond its holder a free place is looked for
    static constexpr double kBeforeEnd = 12.0;           // no car lands past its lane's exit trigger

    struct PumpPlace {
        GasZone* pump;
        double at;             // its fuel point, along the lane
        int lastTopUp = 0;     // the number of the last car sent for it by the bench
        double servedAt = -1;  // where its first customer's car stood, along the lane
    };
    struct Landed {
        CustomerInVehicle* car;
        int frames;  // since it landed
    };
    struct Lane {
        Engine::Spline* spline;
        double length;
        double waitLine;
        std::vector<PumpPlace> pumps;
    };

    // A car's room before the lane's first pump, and more where the lane turns in to the pump: the
    // car waiting there must be a car's room from one standing at the pump.
    static double WaitLineOf(const Lane& lane) {
        const double first = lane.pumps.front().at - kShortOfPump;
        const glm::vec3 atPump = lane.spline->EvaluatePosition(first / lane.length);
        double line = lane.pumps.front().at - kWaitBeforeFirstPump;
        while (line > 0 && glm::distance(lane.spline->EvaluatePosition(line / lane.length), atPump) < kWaitRoom)
            line -= 0.5;
        return line;
    }

    // The pump's place as known so far.
    PumpPlace Known(GasZone& pump, double at) const {
        for (const Lane& l : _lanes)
            for (const PumpPlace& place : l.pumps)
                if (place.pump == &pump) return place;
        return {&pump, at};
    }
    const Lane* LaneOfCar(const CustomerInVehicle& car) const {
        GasZone* pump = car.CurrentGasZone.Get();
        VehicleSplineMover* mover = car.VehicleMover();
        if (!pump || !mover || !mover->Follower() || mover->Follower()->spline() != pump->Spline()) return nullptr;
        for (const Lane& l : _lanes)
            if (l.spline == pump->Spline()) return &l;
        return nullptr;  // the ring's cars keep to the ring
    }
    static double AlongLane(const CustomerInVehicle& car, const Lane& lane) {
        return car.VehicleMover()->Follower()->percent() * lane.length;
    }
    // Sent to a pump and not yet at it.
    static bool IsToBeServed(const CustomerInVehicle& car) {
        GasZone* pump = car.CurrentGasZone.Get();
        return car.CurrentAction() == CustomerInVehicle::ActionType::None && pump &&
               pump->CurrentCustomerInZone() != &car;
    }
    bool IsHeld(const CustomerInVehicle& car) const {
        return std::find(_held.begin(), _held.end(), &car) != _held.end();
    }
    Landed* LandedOf(const CustomerInVehicle& car) {
        auto it = std::find_if(_landed.begin(), _landed.end(), [&car](const Landed& l) { return l.car == &car; });
        return it == _landed.end() ? nullptr : &*it;
    }
    bool IsOnItsWay(const CustomerInVehicle& car) const {
        return std::any_of(_landed.begin(), _landed.end(), [&car](const Landed& l) { return l.car == &car; });
    }

    void Hold(CustomerInVehicle& car) {
        if (IsHeld(car)) return;
        car.VehicleMover()->AddStopper(*this);
        _held.push_back(&car);
    }
    void Unhold(CustomerInVehicle& car) {
        if (!IsHeld(car)) return;
        std::erase(_held, &car);
        if (car.isActiveAndEnabled()) car.VehicleMover()->RemoveStopper(*this);
    }
    // Served, gone or back in its pool: nothing of the bench's holds it.
    void Forget(CustomerInVehicle& car) {
        std::erase_if(_landed, [&car](const Landed& l) { return l.car == &car; });
        Unhold(car);
    }

    void HoldAtWaitLine(const Lane& lane, CustomerInVehicle& car) {
        if (std::abs(AlongLane(car, lane) - lane.waitLine) <= kHoldReach) Hold(car);
    }

    // A free pump takes the first car queued for it.
    void MoveUpTo(const Lane& lane, PumpPlace& place) {
        if (CustomerInVehicle* serving = place.pump->CurrentCustomerInZone()) {
            // The first customer's place: later ones land there and would only repeat it.
            if (place.servedAt < 0 && LaneOfCar(*serving) == &lane) place.servedAt = AlongLane(*serving, lane);
            return;
        }
        CustomerInVehicle* first = nullptr;
        for (CustomerInVehicle* car : _cars) {
            if (!car->isActiveAndEnabled() || car->CurrentGasZone.Get() != place.pump || !IsToBeServed(*car)) continue;
            if (LaneOfCar(*car) != &lane) continue;
            if (IsOnItsWay(*car)) return;  // one is coming already
            if (!first || AlongLane(*car, lane) > AlongLane(*first, lane)) first = car;
        }
        // Where the pump's first customer stood (in its fuel trigger, which the site does not name
        // to the bench); before there was one, a guess from its fuel point.
        const double landing = place.servedAt >= 0 ? place.servedAt : place.at - kShortOfPump;
        if (!first || AlongLane(*first, lane) > landing) return;
        const glm::vec3 there = lane.spline->EvaluatePosition(landing / lane.length);
        if (!IsFree(there, *lane.spline, *first)) return;
        Hold(*first);
        first->VehicleMover()->Follower()->SetPercent(landing / lane.length);
        _landed.push_back({first, 0});
        ++_movesUp;
    }

    // Of the lane's pumps with nobody queued, the one that waited longest gets the next car, when the
    // spawn point is clear by the station's own rule (no vehicle in the box around it).
    void TopUp(Lane& lane) {
        PumpPlace* empty = nullptr;
        for (PumpPlace& place : lane.pumps)
            if (Queued(*place.pump) == 0 && (!empty || place.lastTopUp < empty->lastTopUp)) empty = &place;
        if (!empty || IsSpawnPointBlocked(*empty->pump)) return;
        StationManager* station = StationManager::Instance();
        if (!station || !station->SpawnCustomerInVehicle(*empty->pump, false)) return;
        empty->lastTopUp = ++_topUps;
        _cars = Engine::FindObjectsOfType<CustomerInVehicle>(true);  // it may be a new one of its pool
    }

    bool IsSpawnPointBlocked(const GasZone& pump) const {
        const Engine::SplinePositioner* spawn = pump.SpawnPositioner();
        if (!spawn) return true;
        for (CustomerInVehicle* car : _cars) {
            if (!car->isActiveAndEnabled() || !car->VehicleMover()) continue;
            const glm::vec3 local =
                spawn->transform().InverseTransformPoint(car->VehicleMover()->transform().position());
            const glm::vec3 half = StationManager::SpawnBoxHalfExtents;
            if (std::abs(local.x) <= half.x && std::abs(local.z) <= half.z) return true;
        }
        return false;
    }

    // A car done at its pump does not wait behind another pump's customer.
    void PassIfHeld(const Lane& lane, CustomerInVehicle& car) {
        VehicleSplineMover* mover = car.VehicleMover();
        if (mover->CurrentVehicleSpeed() > 0 || !mover->Stoppers().empty() || mover->Hits().empty()) return;
        double holderAt = AlongLane(car, lane);
        for (Engine::Collider* hit : mover->Hits()) {
            VehicleSplineMover* other = hit ? VehicleSplineMover::GetFromCollider(*hit) : nullptr;
            if (!other || !other->Follower()) return;  // a walker in the way: wait for him
            if (other->Follower()->spline() == lane.spline)
                holderAt = std::max(holderAt, other->Follower()->percent() * lane.length);
        }
        const double from = holderAt + kCarRoom;
        const double last = std::min(lane.length - kBeforeEnd, from + kSearch);
        for (double at = from; at <= last; at += 0.5) {
            if (!IsFree(lane.spline->EvaluatePosition(at / lane.length), *lane.spline, car)) continue;
            mover->Follower()->SetPercent(at / lane.length);
            ++_passes;
            return;
        }
    }

    bool IsFree(const glm::vec3& place, const Engine::Spline& lane, const CustomerInVehicle& self) const {
        for (CustomerInVehicle* other : _cars) {
            if (other == &self || !other->isActiveAndEnabled()) continue;
            VehicleSplineMover* mover = other->VehicleMover();
            if (!mover || !mover->Follower()) continue;
            const double room = mover->Follower()->spline() == &lane ? kSameLaneRoom : kOtherLaneRoom;
            if (glm::distance(mover->transform().position(), place) < room) return false;
        }
        return true;
    }

    std::vector<CustomerInVehicle*> _cars;
    std::vector<Lane> _lanes;
    std::vector<CustomerInVehicle*> _held;  // standing by the bench's hand
    std::vector<Landed> _landed;            // moved up to their pump, not yet served
    int _movesUp = 0, _passes = 0, _topUps = 0;
};

struct FullStation {
    Engine::Runtime rt;
    Engine::Spline* ring = nullptr;
    StationTraffic traffic;
    int vehicles = 0, notes = 0, zonesBought = 0, zones = 0;
    bool holdingHose = false;

    FullStation(int vehicleCount, int noteCount) {
        PebblewickGames::Game::Boot::RegisterAllComponents(rt.registry());
        rt.GetOrAddSystem<Engine::Storage>().SetDataFolder(Bench::FreshDataFolder("forecourt-full-station-bench"));
        rt.scenes().LoadScene("gas_station_1");
        Frames(2);
        LevelManager::Instance()->StartLevel();
        // A returning player's station: its first-visit presentation was seen long ago and would
        // otherwise hold the player still while the stars from the bought zones come in.
        StationManager::Instance()->IsCeoTutorialShownBefore = true;
        for (BuyableZone* zone : Engine::FindObjectsOfType<BuyableZone>(true))
            if (!zone->IsBuyed()) zone->BuyNow(true);
        StationManager::Instance()->OnHoseAttachedToGasTank();  // cars come from the first hose on
        Frames(60 * 45);                                        // customers come to every pump and queue
        FillTanks();
        TakeHose();
        AddRingCars(vehicleCount);
        LayNotes(noteCount);
        Frames(120);
        vehicles = ActiveVehicles();
        for (BuyableZone* zone : Engine::FindObjectsOfType<BuyableZone>(true)) {
            ++zones;
            zonesBought += zone->IsBuyed();
        }
        for (MoneyZone* pile : Engine::FindObjectsOfType<MoneyZone>()) notes += pile->MoneyCount();
    }
    void Frame() {
        rt.Step(kFrame);
        DirectTraffic();
    }
    // Between frames.
    void DirectTraffic() {
        if (_framesDirected++ % 30 == 0) traffic.Refresh();
        traffic.Step();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Pumps with fuel keep serving through the measurement.
    static void FillTanks() {
        for (GasTank* tank : Engine::FindObjectsOfType<GasTank>()) tank->SetCurrentGasAmount(tank->MaxGasAmount());
    }
    // The player walks into the rack's volume for a hose and stands a few steps from it.
    void TakeHose() {
        Player* player = Player::Instance();
        GasTankHoseDistributer* rack = Engine::FindObjectOfType<GasTankHoseDistributer>();
        if (!player || !rack) return;
        glm::vec3 at = rack->transform().position();
        for (auto* c : rack->gameObject().GetComponents<Engine::Collider>())
            if (c->isTrigger()) at = c->transform().TransformPoint(c->center());
        // A camera presentation (a zone just bought, the price tutorial) holds the player: wait it out.
        for (int i = 0; i < 60 * 60 && !player->CanMove(); ++i) Frame();
        for (int i = 0; i < 240 && player->Action().CurrentState() != CharacterAction::HoldingHose; ++i) {
            player->Body()->SetPosition({at.x, 0, at.z});
            Frame();
        }
        holdingHose = player->Action().CurrentState() == CharacterAction::HoldingHose;
        player->Body()->SetPosition({at.x - 3, 0, at.z + 1.5f});
        Frames(30);
    }
    // Cars on a ring road around the site make up the count: they drive, queue and brake like the
    // station's own.
    void AddRingCars(int wanted) {
        const int extra = wanted - ActiveVehicles();
        if (extra <= 0) return;
        const float radius = std::max(40.0f, extra * 8 / (2 * 3.14159265f));
        std::vector<glm::vec3> points;
        for (int i = 0; i < 48; ++i) {
            const float a = 2 * 3.14159265f * static_cast<float>(i) / 48;
            points.push_back({4 + radius * std::cos(a), 0, 5 + radius * std::sin(a)});
        }
        ring = Engine::GameObject::Create("BenchRing")->AddComponent<Engine::Spline>();
        ring->SetPoints(points);
        ring->SetClosed(true);
        StationManager* station = StationManager::Instance();
        GasZone* pump = Engine::GameObject::Find("GasZone_Pump1")->GetComponent<GasZone>();
        std::vector<CustomerInVehicle*> before = Engine::FindObjectsOfType<CustomerInVehicle>();
        for (int i = 0; i < extra; ++i) {
            station->SpawnCustomerInVehicle(*pump, false);
            for (CustomerInVehicle* c : Engine::FindObjectsOfType<CustomerInVehicle>()) {
                if (std::find(before.begin(), before.end(), c) != before.end()) continue;
                before.push_back(c);
                VehicleSplineMover& mover = *c->VehicleMover();
                mover.SetVehicleDestination(*ring);
                mover.Follower()->SetWrapMode(Engine::SplineWrapMode::Loop);
                mover.Follower()->SetPercent(static_cast<double>(i) / extra);
            }
        }
        // The ring's cars never come to the pump they were taken for: its queue keeps its own.
        pump->SpawnedVehicleCount = std::max(0, pump->SpawnedVehicleCount - extra);
    }
    static void LayNotes(int count) {
        std::vector<MoneyZone*> piles;
        for (MoneyZone* pile : Engine::FindObjectsOfType<MoneyZone>()) piles.push_back(pile);
        if (piles.empty()) return;
        for (int i = 0; i < count; ++i) {
            MoneyZone& pile = *piles[static_cast<size_t>(i) % piles.size()];
            pile.SpawnMoney(pile.transform().position(), 10, true);
        }
    }

private:
    int _framesDirected = 0;
};

// How one pump fared over the measured frames.
struct PumpFigures {
    std::string name;
    int framesServing = 0, framesPumping = 0, waitingSum = 0, waitingMin = 1 << 30, served = 0;
    CustomerInVehicle* serving = nullptr;

    void Look(const GasZone& pump, const StationTraffic& traffic) {
        CustomerInVehicle* now = pump.CurrentCustomerInZone();
        if (serving && now != serving) ++served;
        serving = now;
        framesServing += now != nullptr;
        framesPumping += pump.IsPumping();
        const int waiting = traffic.Queued(pump);
        waitingSum += waiting;
        waitingMin = std::min(waitingMin, waiting);
    }
};

struct Measured {
    double frameUs = 0, partsUs[PartCount] = {}, speed = 0, busyPumps = 0;
    int vehicles = 0, notes = 0, pumps = 0, zonesBought = 0, zones = 0, frames = 0, movesUp = 0, passes = 0, topUps = 0;
    bool holdingHose = false;
    float lowestTank = 0;
    std::vector<PumpFigures> perPump;
};

Measured Measure(int scale) {
    FullStation s(40 * scale, 200 * scale);
    AddMarks(s.rt);
    s.Frames(60);  // the marks in their places
    g_parts = {};
    constexpr int kFrames = 1800;
    const double gameStart = s.rt.time().time;
    const std::vector<GasZone*> pumps = Engine::FindObjectsOfType<GasZone>();
    const std::vector<GasTank*> tanks = Engine::FindObjectsOfType<GasTank>();
    std::vector<PumpFigures> perPump(pumps.size());
    for (size_t i = 0; i < pumps.size(); ++i) perPump[i].name = pumps[i]->gameObject().name();
    double wallUs = 0;
    float lowestTank = 1e30f;
    const int movesBefore = s.traffic.MovesUp(), passesBefore = s.traffic.Passes(), topUpsBefore = s.traffic.TopUps();
    for (int frame = 0; frame < kFrames; ++frame) {
        const auto start = Clock::now();
        s.rt.Step(kFrame);
        wallUs += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        // Between the timed frames.
        s.DirectTraffic();
        for (size_t i = 0; i < pumps.size(); ++i) perPump[i].Look(*pumps[i], s.traffic);
        for (GasTank* tank : tanks) lowestTank = std::min(lowestTank, tank->CurrentGasAmount());
    }
    Measured m;
    m.frameUs = wallUs / kFrames;
    for (int p = 0; p < PartCount; ++p) m.partsUs[p] = g_parts.totalUs[p] / kFrames;
    m.speed = (s.rt.time().time - gameStart) / (wallUs * 1e-6);
    m.vehicles = s.vehicles;
    m.notes = s.notes;
    int servingFrames = 0;
    for (const PumpFigures& p : perPump) servingFrames += p.framesServing;
    m.busyPumps = static_cast<double>(servingFrames) / kFrames;
    m.frames = kFrames;
    m.movesUp = s.traffic.MovesUp() - movesBefore;
    m.passes = s.traffic.Passes() - passesBefore;
    m.topUps = s.traffic.TopUps() - topUpsBefore;
    m.lowestTank = lowestTank;
    m.perPump = std::move(perPump);
    m.zonesBought = s.zonesBought;
    m.zones = s.zones;
    m.pumps = static_cast<int>(Engine::FindObjectsOfType<GasZone>().size());
    m.holdingHose = s.holdingHose && Player::Instance() &&
                    Player::Instance()->Action().CurrentState() == CharacterAction::HoldingHose;
    return m;
}

void PrintShare(const char* label, double us) {
    std::printf("  %-36s %8.1f us per frame, %5.2f%% of a 16.7 ms frame\n", label, us, 100.0 * us / kBudgetUs);
}

}  // namespace

int main() {
    std::vector<Measured> runs;
    for (int scale : {1, 2, 4}) {
        const Measured m = Measure(scale);
        runs.push_back(m);
        std::printf(
            "full station at %dx: %d of %d zones bought, %d vehicles, %d notes on the piles, %.1f of %d pumps "
            "serving on average, player %s a hose\n",
            scale, m.zonesBought, m.zones, m.vehicles, m.notes, m.busyPumps, m.pumps,
            m.holdingHose ? "holding" : "NOT holding");
        const double rest = m.frameUs - m.partsUs[Physics] - m.partsUs[Ropes] - m.partsUs[Navigation];
        PrintShare("whole frame", m.frameUs);
        PrintShare("physics (with trigger callbacks)", m.partsUs[Physics]);
        PrintShare("ropes", m.partsUs[Ropes]);
        PrintShare("navigation", m.partsUs[Navigation]);
        PrintShare("game logic and the rest", rest);
        std::printf("  sim speed on this station: %.0fx real time (1/60 s frames, headless)\n", m.speed);
        for (const PumpFigures& p : m.perPump)
            std::printf(
                "  %-16s serving %5.1f%% of the frames, pumping %5.1f%%, %d customers done, %.1f cars waiting "
                "(at least %d)\n",
                p.name.c_str(), 100.0 * p.framesServing / m.frames, 100.0 * p.framesPumping / m.frames, p.served,
                static_cast<double>(p.waitingSum) / m.frames, p.waitingMin);
        std::printf(
            "  %d cars moved up from the wait line to a free pump, %d done cars past a held place, %d cars "
            "sent for a pump nobody queued for; lowest pump or station tank %.0f\n",
            m.movesUp, m.passes, m.topUps, m.lowestTank);
    }
    const Measured& one = runs[0];
    std::printf("frame cost at 1x, 2x, 4x the vehicles and notes: 1.00 : %.2f : %.2f\n", runs[1].frameUs / one.frameUs,
                runs[2].frameUs / one.frameUs);
    for (int p = 0; p < PartCount; ++p) {
        static const char* names[] = {"physics", "ropes", "navigation"};
        if (one.partsUs[p] > 0)
            std::printf("  %s at 1x, 2x, 4x: 1.00 : %.2f : %.2f\n", names[p], runs[1].partsUs[p] / one.partsUs[p],
                        runs[2].partsUs[p] / one.partsUs[p]);
    }
    return 0;
}

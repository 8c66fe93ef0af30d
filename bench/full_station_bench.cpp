// One frame of the full station: every zone bought, the level running with customers at every pump
// and queues behind them, 40 vehicles on the site and its ring road, 200 money notes lying on the
// piles, and the player standing with a rack hose in hand. Prints the frame's cost split into
// physics (the world step with its trigger callbacks), ropes, navigation and the rest (game logic,
// tweens, animation, UI), each with its share of a 16.7 ms frame; the sim's speed on that station
// as a multiple of real time; and the frame cost at 2x and 4x the vehicles and notes as ratios to 1x.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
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

struct FullStation {
    Engine::Runtime rt;
    Engine::Spline* ring = nullptr;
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
        Frames(60 * 45);  // customers come to every pump and queue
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
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(kFrame);
    }
    static int BusyPumps() {
        int n = 0;
        for (GasZone* pump : Engine::FindObjectsOfType<GasZone>()) n += pump->CurrentCustomerInZone() != nullptr;
        return n;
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
        for (int i = 0; i < 60 * 60 && !player->CanMove(); ++i) rt.Step(kFrame);
        for (int i = 0; i < 240 && player->Action().CurrentState() != CharacterAction::HoldingHose; ++i) {
            player->Body()->SetPosition({at.x, 0, at.z});
            rt.Step(kFrame);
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
};

struct Measured {
    double frameUs = 0, partsUs[PartCount] = {}, speed = 0, busyPumps = 0;
    int vehicles = 0, notes = 0, pumps = 0, zonesBought = 0, zones = 0;
    bool holdingHose = false;
};

Measured Measure(int scale) {
    FullStation s(40 * scale, 200 * scale);
    AddMarks(s.rt);
    s.Frames(60);  // the marks in their places
    g_parts = {};
    constexpr int kFrames = 1800;
    const double gameStart = s.rt.time().time;
    double wallUs = 0;
    int busySamples = 0, busySum = 0;
    for (int done = 0; done < kFrames; done += 60) {
        const auto start = Clock::now();
        s.Frames(60);
        wallUs += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        busySum += FullStation::BusyPumps();  // looked at between the timed stretches
        ++busySamples;
    }
    Measured m;
    m.frameUs = wallUs / kFrames;
    for (int p = 0; p < PartCount; ++p) m.partsUs[p] = g_parts.totalUs[p] / kFrames;
    m.speed = (s.rt.time().time - gameStart) / (wallUs * 1e-6);
    m.vehicles = s.vehicles;
    m.notes = s.notes;
    m.busyPumps = static_cast<double>(busySum) / busySamples;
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
        std::printf("full station at %dx: %d of %d zones bought, %d vehicles, %d notes on the piles, %.1f of %d pumps "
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

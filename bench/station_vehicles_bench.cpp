// One frame of the gas station site with N customer cars on a path with their front sensors: the
// cars come from the site's own pool and drive a closed ring laid around the station, 8 units
// apart; one of them is held still for a second every ten seconds, so queues form and dissolve
// behind it (sensor contacts, brakes, random waits, speed-ups). Prints the cost per frame and the
// cost per car above the empty site, at 1x, 2x and 4x the load and at 40 and 100 cars.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/ratio_reporter.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/io/data_folder.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"
#include "game/boot/component_catalog.h"
#include "game/core/station/customer_in_vehicle.h"
#include "game/core/station/station_manager.h"
#include "game/core/station/vehicle_spline_mover.h"
#include "game/core/zones/gas_zone.h"
#include "support/bench_data_folder.h"

namespace {

using namespace PebblewickGames::Game::Core;
constexpr float kSpacing = 8;
constexpr float kFrame = 1.0f / 60;

struct Hold : IVehicleSplineMover {};

struct Site {
    Engine::Runtime rt;
    std::vector<CustomerInVehicle*> cars;
    Hold hold;
    int frame = 0;
    bool held = false;

    explicit Site(int count) {
        PebblewickGames::Game::Boot::RegisterAllComponents(rt.registry());
        rt.GetOrAddSystem<Engine::Storage>().SetDataFolder(Bench::FreshDataFolder("forecourt-vehicles-bench"));
        rt.scenes().LoadScene("gas_station_1");
        rt.Step(kFrame);
        // The level is not started, so the station sends no cars of its own.
        if (count == 0) return;
        const float radius = count * kSpacing / (2 * 3.14159265f);
        std::vector<glm::vec3> ring;
        for (int i = 0; i < 48; ++i) {
            const float a = 2 * 3.14159265f * static_cast<float>(i) / 48;
            ring.push_back({radius * std::cos(a), 0, 4 + radius * std::sin(a)});
        }
        auto* go = Engine::GameObject::Create("BenchRing");
        auto* spline = go->AddComponent<Engine::Spline>();
        spline->SetPoints(ring);
        spline->SetClosed(true);
        StationManager* station = StationManager::Instance();
        GasZone* pump = Engine::GameObject::Find("GasZone_Pump1")->GetComponent<GasZone>();
        for (int i = 0; i < count; ++i) {
            station->SpawnCustomerInVehicle(*pump, false);
            CustomerInVehicle* car = nullptr;
            for (CustomerInVehicle* c : Engine::FindObjectsOfType<CustomerInVehicle>())
                if (c->gameObject().activeInHierarchy() && std::find(cars.begin(), cars.end(), c) == cars.end()) car = c;
            VehicleSplineMover& mover = *car->VehicleMover();
            mover.SetVehicleDestination(*spline);
            mover.Follower()->SetWrapMode(Engine::SplineWrapMode::Loop);
            mover.Follower()->SetPercent(static_cast<double>(i) / count);
            cars.push_back(car);
        }
        for (int i = 0; i < 600; ++i) Frame();  // into the rhythm of the held car
    }
    void Frame() {
        if (!cars.empty() && frame % 60 == 0) {
            const int second = (frame / 60) % 10;
            if (second == 0 && !held) {
                cars[0]->VehicleMover()->AddStopper(hold);
                held = true;
            } else if (second == 1 && held) {
                cars[0]->VehicleMover()->RemoveStopper(hold);
                held = false;
            }
        }
        ++frame;
        rt.Step(kFrame);
    }
    int Stopped() const {
        int n = 0;
        for (auto* c : cars) n += c->VehicleMover()->CurrentVehicleSpeed() < 0.01f;
        return n;
    }
};

void BM_StationVehiclesFrame(benchmark::State& state) {
    Site s(static_cast<int>(state.range(0)));
    int stoppedSum = 0, frames = 0;
    for (auto _ : state) {
        s.Frame();
        if (s.frame % 15 == 0) {
            stoppedSum += s.Stopped();
            ++frames;
        }
    }
    state.counters["cars"] = static_cast<double>(s.cars.size());
    state.counters["stopped_avg"] = frames ? static_cast<double>(stoppedSum) / frames : 0;
}
BENCHMARK(BM_StationVehiclesFrame)->Arg(0)->Arg(25)->Arg(40)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::Run(argc, argv, reporter)) return 1;
    auto name = [](int n) { return "BM_StationVehiclesFrame/" + std::to_string(n) + "/min_time:2.000"; };
    const double empty = reporter.Micros(name(0));
    for (int n : {25, 40, 50, 100}) {
        const double us = reporter.Micros(name(n));
        if (us < 0 || empty < 0) continue;
        std::printf("site with %3d cars: %8.1f us per frame (%.2f%% of a 16.7 ms frame), %.2f us per car above the empty site\n",
                    n, us, us / 167.0, (us - empty) / n);
    }
    const double c25 = reporter.Micros(name(25)) - empty, c50 = reporter.Micros(name(50)) - empty,
                 c100 = reporter.Micros(name(100)) - empty, c40 = reporter.Micros(name(40)) - empty;
    if (empty >= 0 && c25 > 0) {
        std::printf("cost above the empty site at 1x, 2x, 4x the cars (25, 50, 100): 1.00 : %.2f : %.2f\n", c50 / c25, c100 / c25);
        std::printf("per car at 100 against per car at 40: %.2fx\n", (c100 / 100) / (c40 / 40));
    }
    return 0;
}

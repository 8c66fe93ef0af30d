// The gas station site left alone headless, as forecourt-sim runs it: the started level with nobody
// touching the screen (physics, UI layout and labels, camera rig, scripts). Prints the cost per frame
// and how many times faster than real time the site runs, and what one label's world-to-screen
// conversion costs (against a bare matrix-vector product, for scale).
//
// The frames are timed over the same ten minutes of game time that `forecourt-sim --seconds 600`
// runs: the site's load changes as customers come and go, so a short sample of its first minute or
// two says little about the sim's average. Both do the same work per frame (counted in
// instructions); what a wall clock shows still swings by up to 2x on a shared machine, so compare
// runs made side by side.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

#include "support/ratio_reporter.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/graphics/camera.h"
#include "engine/input/input_system.h"
#include "engine/io/data_folder.h"
#include "game/boot/component_catalog.h"
#include "support/bench_data_folder.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kSimFrames = 600 * 60;  // forecourt-sim --seconds 600 at its default frame step

struct IdleSite {
    Engine::Runtime rt{[] {
        Engine::RuntimeOptions options;
        options.headless = true;
        return options;
    }()};
    IdleSite() {
        PebblewickGames::Game::Boot::RegisterAllComponents(rt.registry());
        // A fresh save each run, kept as the simulation keeps it.
        auto& storage = rt.GetOrAddSystem<Engine::Storage>();
        storage.SetDataFolder(Bench::FreshDataFolder("forecourt-idle-bench"));
        storage.SetDurability(Engine::Durability::ProcessCrash);
        rt.scenes().LoadScene("gas_station_1");
        // The first tap starts the level, as the simulation does it.
        auto& input = Engine::InputSystem::Current();
        const glm::vec2 middle = input.screenSize() * 0.5f;
        const auto key = input.NextScriptKey();
        input.PointerDown(Engine::PointerSource::Script, key, middle);
        rt.Step(kFrame);
        input.PointerUp(Engine::PointerSource::Script, key, middle);
        for (int i = 0; i < 120; ++i) rt.Step(kFrame);
    }
};

void BM_IdleSiteFrame(benchmark::State& state) {
    IdleSite site;
    for (auto _ : state) site.rt.Step(kFrame);
}
BENCHMARK(BM_IdleSiteFrame)->Iterations(kSimFrames)->Unit(benchmark::kMicrosecond);

void BM_LabelToScreen(benchmark::State& state) {
    IdleSite site;
    const Engine::Camera* cam = Engine::Camera::main();
    if (!cam) {
        state.SkipWithError("the site has no main camera");
        return;
    }
    glm::vec3 p{1, 1.5f, 4};
    for (auto _ : state) {
        p.x += 1e-3f;
        benchmark::DoNotOptimize(cam->WorldToScreenPoint(p));
    }
}
BENCHMARK(BM_LabelToScreen);

void BM_MatrixProduct(benchmark::State& state) {
    const glm::mat4 m(0.5f);
    glm::vec4 p{1, 1.5f, 4, 1};
    for (auto _ : state) {
        p.x += 1e-3f;
        benchmark::DoNotOptimize(m * p);
    }
}
BENCHMARK(BM_MatrixProduct);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::Run(argc, argv, reporter)) return 1;
    const double frame = reporter.Micros("BM_IdleSiteFrame/iterations:" + std::to_string(kSimFrames));
    if (frame > 0) {
        const double multiple = kFrame * 1e6 / frame;
        std::printf("idle site: %.1f us per frame, %.0fx real time (goal above 2000x) %s\n", frame, multiple,
                    multiple > 2000 ? "ok" : "UNDER GOAL");
    }
    const double label = reporter.Micros("BM_LabelToScreen"), product = reporter.Micros("BM_MatrixProduct");
    if (label > 0 && product > 0) {
        std::printf("a label's world-to-screen point: %.1f ns, %.1fx one matrix-vector product\n", label * 1000,
                    label / product);
    }
    return 0;
}

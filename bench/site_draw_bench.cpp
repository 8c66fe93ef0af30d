// The CPU side of drawing the gas station site through its main camera: the frame's render lists
// built and the lit parts grouped into instanced draws (what the desktop renderer submits), for the
// site as it is and with 300 money notes lying on the forecourt. Prints both, the ratio, and the
// draws each needs against the parts drawn one by one.
#include <cstdio>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "support/ratio_reporter.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/draw_batches.h"
#include "engine/graphics/render_frame.h"
#include "engine/io/data_folder.h"
#include "game/boot/component_catalog.h"
#include "support/bench_data_folder.h"

namespace {

constexpr int kNotes = 300;

struct DrawnSite {
    Engine::Runtime rt;
    explicit DrawnSite(int notes) {
        PebblewickGames::Game::Boot::RegisterAllComponents(rt.registry());
        rt.GetOrAddSystem<Engine::Storage>().SetDataFolder(Bench::FreshDataFolder("forecourt-draw-bench"));
        rt.scenes().LoadScene("gas_station_1");
        for (int i = 0; i < notes; ++i) {
            Engine::GameObject* note = rt.Instantiate("prefabs/money_note.json");
            if (!note) break;
            // A money patch of 20 x 15 notes in front of the pumps.
            note->transform().SetPosition({static_cast<float>(i % 20) * 0.5f - 5, 0, static_cast<float>(i / 20) * 0.5f + 1});
        }
        rt.Step(1.0f / 60);
    }
};

struct Counts {
    size_t parts = 0, draws = 0;
};

void Draw(benchmark::State& state, int notes, Counts& counts) {
    DrawnSite site(notes);
    const Engine::Camera* cam = Engine::Camera::main();
    if (!cam) {
        state.SkipWithError("the site has no main camera");
        return;
    }
    Engine::DrawBatches batches;
    for (auto _ : state) {
        Engine::RenderFrame frame = Engine::BuildRenderFrame(*cam);
        Engine::BatchMeshes(frame.opaque, batches);
        counts.parts = frame.opaque.size();
        counts.draws = batches.batches.size();
        benchmark::DoNotOptimize(batches);
    }
    state.counters["parts"] = static_cast<double>(counts.parts);
    state.counters["draws"] = static_cast<double>(counts.draws);
}

Counts g_site, g_notes;
void BM_SiteDraw(benchmark::State& state) { Draw(state, 0, g_site); }
void BM_SiteWithNotesDraw(benchmark::State& state) { Draw(state, kNotes, g_notes); }
BENCHMARK(BM_SiteDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SiteWithNotesDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::Run(argc, argv, reporter)) return 1;
    const double site = reporter.Micros("BM_SiteDraw"), notes = reporter.Micros("BM_SiteWithNotesDraw");
    if (site > 0 && notes > 0) {
        std::printf("site: %.1f us, %zu parts in %zu draws\n", site, g_site.parts, g_site.draws);
        std::printf("site with %d money notes: %.1f us, %zu parts in %zu draws\n", kNotes, notes, g_notes.parts, g_notes.draws);
        std::printf("300 notes cost %.2fx the site's render lists and %zd more draws\n", notes / site,
                    static_cast<std::ptrdiff_t>(g_notes.draws) - static_cast<std::ptrdiff_t>(g_site.draws));
    }
    return 0;
}

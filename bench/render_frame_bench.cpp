// What building a frame's draw lists costs on the CPU (no GL): a station of 200 cars of twelve parts
// with blob shadows, 200 sprites and 50 labels seen through the game's look-down camera.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/model.h"
#include "engine/graphics/render_frame.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/text_mesh.h"

namespace {

// The scene is built and stepped once, before timing starts. Each iteration then rebuilds the draw
// lists from the same unmoving objects, so the time covers BuildRenderFrame, adding up the list
// sizes and destroying the frame.
void BuildStationFrame(benchmark::State& state) {
    Engine::Runtime rt;
    auto* camObject = Engine::GameObject::Create("Main Camera");
    camObject->transform().SetPosition({0, 19, -6.5f});
    camObject->transform().SetEulerAngles({55, 0, 0});
    auto* cam = camObject->AddComponent<Engine::Camera>();
    size_t parts = 0;
    for (int i = 0; i < 200; ++i) {
        auto* car = Engine::GameObject::Create("Car");
        // Twenty cars to a row and ten rows: x runs from -25 to 22.5 and z from 0 to 45. Car 47
        // falls in column 7 of row 2, so it stands at x = 7 * 2.5 - 25 = -7.5 and z = 10.
        car->transform().SetPosition({static_cast<float>(i % 20) * 2.5f - 25, 0, static_cast<float>(i / 20) * 5.0f});
        auto* model = car->AddComponent<Engine::Model>();
        model->SetBlobShadow(true);
        for (int p = 0; p < 12; ++p) {
            Engine::ModelPart part;
            part.position = {0, 0.3f + 0.1f * static_cast<float>(p), 0};
            part.scale = {1.8f, 0.4f, 3.9f};
            model->parts().push_back(part);
        }
        parts += 12;
    }
    for (int i = 0; i < 200; ++i) {
        auto* s = Engine::GameObject::Create("Money");
        s->transform().SetPosition({static_cast<float>(i % 20) - 10, 1.5f, static_cast<float>(i / 20)});
        s->AddComponent<Engine::SpriteRenderer>();
    }
    for (int i = 0; i < 50; ++i) {
        auto* t = Engine::GameObject::Create("Label");
        t->transform().SetPosition({static_cast<float>(i % 10) * 2 - 10, 2.5f, static_cast<float>(i / 10) * 4});
        t->AddComponent<Engine::TextMesh>()->SetText("1.20$");
    }
    rt.Step(1.0f / 60);
    size_t drawn = 0;
    for (auto _ : state) {
        Engine::RenderFrame frame = Engine::BuildRenderFrame(*cam);
        // Overwritten on each iteration, so the counter reports the last frame's total, not a sum
        // over iterations.
        drawn = frame.opaque.size() + frame.sprites.size() + frame.texts.size();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["parts"] = static_cast<double>(parts);
    state.counters["drawn"] = static_cast<double>(drawn);  // what the camera's view kept
    // Counts what was placed, whether or not the camera kept it: 200 * 12 parts + 200 sprites + 50
    // labels = 2650 items per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(parts + 250));
}
BENCHMARK(BuildStationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Per-frame cost of the tween system with 5 000 live tweens: moves, scales and float tweens on a
// station's worth of objects, plus a few sequences, as the busiest moments of play have them.
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace {

void BM_FiveThousandLiveTweens(benchmark::State& state) {
    Engine::Runtime rt;
    Engine::Tween::SetCapacity(5200, 100);
    std::vector<Engine::GameObject*> objects;
    std::vector<float> values(1000, 0.0f);
    for (int i = 0; i < 2000; ++i) objects.push_back(Engine::GameObject::Create("Item"));
    // Endless yoyo loops keep exactly 5 000 tweens alive in every frame.
    for (int i = 0; i < 2000; ++i) {
        Engine::Tween::Move(objects[i]->transform(), {float(i % 40), 1, float(i / 40)}, 0.5f + (i % 7) * 0.1f)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    for (int i = 0; i < 1500; ++i) {
        Engine::Tween::Scale(objects[i]->transform(), 1.2f, 0.35f).SetEase(Engine::Ease::OutQuad)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    for (int i = 0; i < 1000; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        Engine::Tween::Float([v] { return *v; }, [v](float x) { *v = x; }, 1, 0.3f).SetLoops(-1, Engine::LoopType::Restart);
    }
    for (int i = 0; i < 100; ++i) {
        Engine::Sequence s = Engine::Tween::Sequence();
        for (int k = 0; k < 5; ++k) {
            s.Append(Engine::Tween::LocalMove(objects[static_cast<size_t>(i * 5 + k)]->transform(), {0, 2, 0}, 0.2f));
        }
        s.SetLoops(-1, Engine::LoopType::Restart);
    }
    auto& manager = rt.GetOrAddSystem<Engine::TweenManager>();
    const int live = 2000 + 1500 + 1000 + 100 * 5;  // tweeners, the sequences' ones included
    for (auto _ : state) {
        manager.OnUpdate();  // the tween part of a frame only
        benchmark::ClobberMemory();
        rt.time().deltaTime = 1.0f / 60.0f;
        rt.time().unscaledDeltaTime = 1.0f / 60.0f;
    }
    // The Time column is the cost of one frame's tween update.
    state.counters["live_tweens"] = live;
    state.counters["frames"] = static_cast<double>(state.iterations());
}
BENCHMARK(BM_FiveThousandLiveTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

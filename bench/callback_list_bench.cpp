// A scene-bound callback (a list entry naming a component's method, as the scene files wire zones to
// doors) against a listener added in code that calls the same method. Trigger-stay relays take the
// scene-bound path every physics step, so it should cost about what the code listener does.
#include <benchmark/benchmark.h>

#include "engine/core/callback_list.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/core/runtime.h"
#include "support/ratio_reporter.h"

namespace {

// A receiver with a few methods, as game components have, the wired one not first.
struct Gauge : Engine::Behaviour {
    float level = 0;
    void Open() {}
    void Close() {}
    void SetLevel(float value) { level += value; }
    void Methods(Engine::MethodVisitor& m) override {
        m("Open", [this] { Open(); });
        m("Close", [this] { Close(); });
        m("SetLevel", [this](float v) { SetLevel(v); });
    }
};

void SceneBoundCall(benchmark::State& state) {
    Engine::Runtime rt;
    rt.registry().Add<Gauge>("Gauge");
    auto* go = Engine::GameObject::Create("Pump");
    auto* gauge = static_cast<Gauge*>(go->AddComponent("Gauge"));
    Engine::CallbackList<float> list;
    list.AddPersistentCall({go, "Gauge", "SetLevel", Engine::CallArg()});
    for (auto _ : state) list.Invoke(1.0f);
    benchmark::DoNotOptimize(gauge->level);
}
BENCHMARK(SceneBoundCall);

void CodeListenerCall(benchmark::State& state) {
    Engine::Runtime rt;
    rt.registry().Add<Gauge>("Gauge");
    auto* go = Engine::GameObject::Create("Pump");
    auto* gauge = static_cast<Gauge*>(go->AddComponent("Gauge"));
    Engine::CallbackList<float> list;
    list.AddListener([gauge](float v) { gauge->SetLevel(v); });
    for (auto _ : state) list.Invoke(1.0f);
    benchmark::DoNotOptimize(gauge->level);
}
BENCHMARK(CodeListenerCall);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::Run(argc, argv, reporter)) return 1;
    reporter.PrintRatio("scene-bound callback vs code listener", "SceneBoundCall", "CodeListenerCall", 2.0);
    return 0;
}

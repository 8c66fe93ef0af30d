// Taking an object from a pool and giving it back, against making the same object (a copy of the
// template) and destroying it, the work the pool exists to avoid during play.
#include <benchmark/benchmark.h>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"
#include "engine/core/runtime.h"
#include "engine/core/task.h"
#include "library/utils/derived_poolables.h"
#include "library/utils/library_utils_components.h"
#include "library/utils/simple_object_pooler.h"
#include "support/ratio_reporter.h"

namespace Utils = PebblewickGames::Library::Utils;

namespace {

// A template like a money item: a root with a poolable and two children.
Utils::PoolableObject* MakeTemplate() {
    auto* root = Engine::GameObject::Create("Money");
    root->SetActive(false);
    Engine::GameObject::Create("Model", &root->transform());
    Engine::GameObject::Create("Shadow", &root->transform());
    return root->AddComponent<Utils::MoneyPoolable>();
}

// A pool of 20 copies of the template, filled when it wakes.
Utils::SimpleObjectPooler* MakePooler() {
    auto* go = Engine::GameObject::Create("Pooler");
    go->SetActive(false);
    auto* pooler = go->AddComponent<Utils::SimpleObjectPooler>();
    pooler->ObjectToPool = MakeTemplate();
    pooler->PoolSize = 20;
    go->SetActive(true);
    return pooler;
}

// What play does with a pooled object: take it, wake it, give it back.
void TakeAndReturnEachIteration(benchmark::State& state, Utils::SimpleObjectPooler& pooler) {
    for (auto _ : state) {
        Utils::PoolableObject* obj = pooler.GetPooledObject();
        obj->Execute();
        obj->gameObject().SetActive(true);
        obj->Destroy();
    }
}

void PoolTakeAndReturn(benchmark::State& state) {
    Engine::Runtime rt;
    Utils::RegisterLibraryUtilsComponents(rt.registry());
    TakeAndReturnEachIteration(state, *MakePooler());
}
BENCHMARK(PoolTakeAndReturn);

// Behaviours elsewhere in the scene with frame tasks and delayed calls waiting (customers' moods,
// pumps' timers): taking and returning an object should cost what the object itself owns.
struct Waiter : Engine::Behaviour {
    Engine::Task Wait() {
        while (true) co_await Engine::WaitForSeconds{1000.0f};
    }
    void Ring() {}
    void Methods(Engine::MethodVisitor& m) override { m("Ring", [this] { Ring(); }); }
};

void PoolTakeAndReturnAmongWaiters(benchmark::State& state) {
    Engine::Runtime rt;
    Utils::RegisterLibraryUtilsComponents(rt.registry());
    const int waiting = static_cast<int>(state.range(0));
    for (int i = 0; i < waiting; ++i) {
        auto* waiter = Engine::GameObject::Create("Customer")->AddComponent<Waiter>();
        waiter->StartCoroutine(waiter->Wait());
        waiter->Invoke("Ring", 1000.0f);
    }
    TakeAndReturnEachIteration(state, *MakePooler());
}
BENCHMARK(PoolTakeAndReturnAmongWaiters)->Arg(0)->Arg(1000);

void InstantiateAndDestroy(benchmark::State& state) {
    Engine::Runtime rt;
    Utils::RegisterLibraryUtilsComponents(rt.registry());
    Utils::PoolableObject* original = MakeTemplate();
    for (auto _ : state) {
        Engine::GameObject* copy = Engine::Instantiate(original->gameObject());
        copy->SetActive(true);
        Engine::DestroyImmediate(copy);
    }
}
BENCHMARK(InstantiateAndDestroy);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::RatioReporter reporter;
    if (!BenchSupport::Run(argc, argv, reporter)) return 1;
    reporter.PrintRatio("pool take+return vs instantiate+destroy of the same object", "PoolTakeAndReturn",
                        "InstantiateAndDestroy", 1.0);
    reporter.PrintRatio("pool take+return with 1000 coroutines and 1000 invokes waiting elsewhere vs none",
                        "PoolTakeAndReturnAmongWaiters/1000", "PoolTakeAndReturnAmongWaiters/0", 2.0);
    return 0;
}

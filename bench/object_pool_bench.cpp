// Taking an object from a pool and giving it back, against making the same object (a copy of the
// template) and destroying it, the work the pool exists to avoid during play.
#include <benchmark/benchmark.h>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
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

void PoolTakeAndReturn(benchmark::State& state) {
    Engine::Runtime rt;
    Utils::RegisterLibraryUtilsComponents(rt.registry());
    auto* go = Engine::GameObject::Create("Pooler");
    go->SetActive(false);
    auto* pooler = go->AddComponent<Utils::SimpleObjectPooler>();
    pooler->ObjectToPool = MakeTemplate();
    pooler->PoolSize = 20;
    go->SetActive(true);
    for (auto _ : state) {
        Utils::PoolableObject* obj = pooler->GetPooledObject();
        obj->Execute();
        obj->gameObject().SetActive(true);
        obj->Destroy();
    }
}
BENCHMARK(PoolTakeAndReturn);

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
    return 0;
}

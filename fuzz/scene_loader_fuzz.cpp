// The scene and prefab loader with every component of the game registered: any file builds what
// it can, reports the rest, and every object it made can be destroyed again. Prefabs named by the
// input come from the real assets folder.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/json_text.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "fuzz_support.h"
#include "game/boot/component_catalog.h"

namespace {

Engine::Runtime& TheRuntime() {
    static Engine::Runtime* runtime = [] {
        auto* rt = new Engine::Runtime();  // lives for the whole run, as in the game
        PebblewickGames::Game::Boot::RegisterAllComponents(rt->registry());
        return rt;
    }();
    return *runtime;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    TheRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::Runtime& runtime = TheRuntime();
    std::string error;
    const auto doc = Engine::Json::ParseText(Fuzz::Text(data, size), &error);
    if (!doc) return 0;
    Engine::Scene& scene = runtime.CreateScene("fuzz", -1);
    std::vector<Engine::LoadError> errors;
    Engine::SceneLoader loader(runtime, "fuzz.json", errors);
    loader.Build(*doc, &scene, nullptr);
    runtime.UnloadScene(scene);
    return 0;
}

// forecourt-sim: the game without a window, at a fixed frame step, as fast as the machine goes.
#include <chrono>
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/services/device_setup.h"
#include "game/boot/component_catalog.h"

int main(int argc, char** argv) {
    CLI::App app{"Forecourt headless simulation"};
    double seconds = 60;
    double frameStep = 1.0 / 60.0;
    std::uint64_t seed = 1;
    std::string assets;
    app.add_option("--seconds", seconds, "Game time to simulate, in seconds")->check(CLI::NonNegativeNumber);
    app.add_option("--frame-step", frameStep, "Length of one frame, in seconds")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "Seed of the random source");
    app.add_option("--assets", assets, "Folder of the game's data (scenes, prefabs)");
    std::string dataDir;
    std::string remoteConfig;
    app.add_option("--data-dir", dataDir, "Folder for saves (default $XDG_DATA_HOME/forecourt)");
    app.add_option("--remote-config", remoteConfig, "JSON file whose values override the remote settings");
    app.set_version_flag("--version", std::string("forecourt-sim ") + FORECOURT_VERSION);
    CLI11_PARSE(app, argc, argv);

    Engine::RuntimeOptions options;
    options.assetsDir = assets;
    options.seed = seed;
    options.headless = true;
    Engine::Runtime runtime(options);
    PebblewickGames::Game::Boot::RegisterAllComponents(runtime.registry());
    Engine::SetUpDeviceServices(dataDir, remoteConfig);
    if (runtime.scenes().sceneCountInBuildSettings() == 0) {
        Engine::Log::Error("No scenes in {}", runtime.AssetPath("scenes/index.json").string());
        return 1;
    }
    runtime.scenes().LoadScene(0);

    const auto start = std::chrono::steady_clock::now();
    long long frames = 0;
    const auto step = static_cast<float>(frameStep);
    while (runtime.time().unscaledTime + 1e-9 < seconds) {
        runtime.Step(step);
        ++frames;
    }
    runtime.SendApplicationQuit();
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames: %lld\ngame seconds: %.2f\nreal seconds: %.3f\n", frames, runtime.time().time, real);
    return 0;
}

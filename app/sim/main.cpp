// forecourt-sim: the game without a window, at a fixed frame step, as fast as the machine goes.
#include <chrono>
#include <memory>
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/live_instances.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_system.h"
#include "engine/io/data_folder.h"
#include "engine/services/device_setup.h"
#include "game/boot/component_catalog.h"
#include "game/bot/game_bot.h"
#include "game/core/flow/level_manager.h"
#include "game/report/economy_report.h"
#include "common/command_line_checks.h"
#include "sim/soak_stats.h"

namespace {

// A millisecond: shorter frames make a minute of game time take hours and say nothing new.
constexpr double kShortestFrameStep = 0.001;

// A scripted finger that presses the middle of the screen for one frame, once.
struct FirstTap {
    bool done = false;
    int frames = 0;
    // Called once per frame, before runtime.Step: the first call presses, the second lifts with
    // the same key and sets done. The finger is thus down for exactly one step of the game. A
    // third call would lift a finger that is already up, so the caller checks done first.
    void Step() {
        auto& input = Engine::InputSystem::Current();
        const glm::vec2 middle = input.screenSize() * 0.5f;
        if (frames == 0) {
            key = input.NextScriptKey();
            input.PointerDown(Engine::PointerSource::Script, key, middle);
        } else {
            input.PointerUp(Engine::PointerSource::Script, key, middle);
            done = true;
        }
        ++frames;
    }
    std::int64_t key = 0;
};

}  // namespace

// Sets up the runtime, steps it until the asked game time has passed, then prints a summary. Exit
// codes: 0 for a full run, 1 for missing scenes or a report that failed, 2 for a scene that did
// not load or a site the bot does not play, 3 when the bot never got to start, 4 when an invariant
// of the report broke. Option errors return CLI11's own codes.
int main(int argc, char** argv) {
    CLI::App app{"Forecourt headless simulation"};
    double seconds = 60;
    double frameStep = 1.0 / 60.0;
    std::uint64_t seed = 1;
    std::string assets;
    std::string scene;
    bool bot = false;
    app.add_option("--seconds", seconds, "Game time to simulate, in seconds")->check(CLI::NonNegativeNumber);
    // A step of zero would never move game time on, and the frame loop would not end.
    app.add_option("--frame-step", frameStep, "Length of one frame, in seconds")
        ->check(Forecourt::CommandLine::AtLeastSeconds(kShortestFrameStep));
    app.add_option("--seed", seed, "Seed of the random source")->check(Forecourt::CommandLine::Seed64());
    app.add_option("--assets", assets, "Folder of the game's data (scenes, prefabs)")->check(CLI::ExistingDirectory);
    app.add_option("--scene", scene, "Start in this scene of the build list instead of the first");
    app.add_flag("--bot", bot, "Play the station with the scripted player for the whole run (on the gas_station_1 site)");
    bool botLog = false;
    app.add_flag("--bot-log", botLog, "Log each goal the scripted player begins and ends");
    std::string dataDir;
    std::string remoteConfig;
    app.add_option("--data-dir", dataDir, "Folder for saves (default $XDG_DATA_HOME/forecourt)");
    app.add_option("--remote-config", remoteConfig, "JSON file whose values override the remote settings")
        ->check(CLI::ExistingFile);
    std::string reportDir;
    app.add_option("--report", reportDir, "Write the economy report (economy.csv, summary.json) into this folder");
    bool soakStats = false;
    double statsEvery = 3600;
    app.add_flag("--soak-stats", soakStats,
                 "With each memory line, count what lives (objects, frame tasks, physics, navigation, listeners, pools)");
    // Zero is refused because every frame would then be due for a memory line.
    app.add_option("--stats-every", statsEvery, "Game seconds between memory lines (default an hour)")
        ->check(CLI::PositiveNumber);
    app.set_version_flag("--version", std::string("forecourt-sim ") + FORECOURT_VERSION);
    CLI11_PARSE(app, argc, argv);

    Engine::RuntimeOptions options;
    options.assetsDir = assets;
    options.seed = seed;
    options.headless = true;
    Engine::Runtime runtime(options);
    PebblewickGames::Game::Boot::RegisterAllComponents(runtime.registry());
    Engine::SetUpDeviceServices(dataDir, remoteConfig);
    // Game time runs hundreds of times faster than a player's: a save syncs to the disk only when
    // the store's log is folded back, and every save still outlives the run.
    Engine::Storage::Current().SetDurability(Engine::Durability::ProcessCrash);
    if (runtime.scenes().sceneCountInBuildSettings() == 0) {
        Engine::Log::Error("No scenes in {}", runtime.AssetPath("scenes/index.json").string());
        return 1;
    }
    // Like the desktop game: the splash scene first, which brings up the saved site.
    if (!scene.empty()) {
        if (!runtime.scenes().LoadScene(scene)) return 2;
    } else {
        runtime.scenes().LoadScene(0);
    }

    // Made before the first frame, so a report that fails from the start ends the run at once
    // instead of after a long simulation.
    std::unique_ptr<PebblewickGames::Game::Report::EconomyReport> report;
    if (!reportDir.empty()) {
        report = std::make_unique<PebblewickGames::Game::Report::EconomyReport>(reportDir);
        if (report->Failed()) {
            std::fprintf(stderr, "forecourt-sim: --report: %s\n", report->Error().c_str());
            return 1;
        }
    }
    // Taken after the scene load, so the speeds and real seconds printed below leave out start-up.
    const auto start = std::chrono::steady_clock::now();
    long long frames = 0;
    const auto step = static_cast<float>(frameStep);
    FirstTap firstTap;
    std::unique_ptr<PebblewickGames::Game::Bot::GameBot> player;
    // Number of the next memory line, due at nextLook * statsEvery: with the default 3600 the
    // first comes at 3600 s of game time, the second at 7200 s.
    int nextLook = 1;
    auto lastLookReal = start;
    double lastLookGame = 0;
    Forecourt::Sim::SoakStats stats;
    // Unscaled time keeps the length of the run independent of the game's time scale. The 1e-9
    // keeps a rounding error in the summed steps from adding a frame: at 59.9999999999 of 60
    // seconds the loop ends. The defaults give about 3600 frames.
    while (runtime.time().unscaledTime + 1e-9 < seconds) {
        // Looked up (in the managers' registry, not by a walk of the scene every frame), never
        // made: a scene without a level (a gallery) stays one.
        const bool inLevel =
            Engine::LiveInstances<PebblewickGames::Game::Core::LevelManager>::FirstFindable() != nullptr &&
            runtime.activeScene() && runtime.activeScene()->name() != "splash";
        // This takes three frames in the level: press, lift, then the bot is made and plays from
        // that same frame. The else keeps the bot from being made before the tap is over.
        if (inLevel && !firstTap.done) {
            firstTap.Step();  // a player's first tap starts the level
        } else if (inLevel && bot && !player) {
            // Without --scene, the site is known only once the splash has given way to the level,
            // so this cannot be checked along with the options.
            if (runtime.activeScene()->name() != "gas_station_1") {
                Engine::Log::Error("The bot plays the gas_station_1 site; the saved site is {}", runtime.activeScene()->name());
                return 2;
            }
            player = std::make_unique<PebblewickGames::Game::Bot::GameBot>(runtime);
            player->LogGoals = botLog;
        }
        // The bot goes before the step, so what it does can count in this frame; the report looks
        // after the step, at the finished frame.
        if (player) player->BeforeFrame();
        runtime.Step(step);
        ++frames;
        if (report) report->AfterFrame(runtime.time().time);
        // A long run tells its memory once a game hour (or --stats-every): a leak shows as a climb.
        if (runtime.time().time + 1e-6 >= nextLook * statsEvery) {
            const auto now = std::chrono::steady_clock::now();
            const double realSpan = std::chrono::duration<double>(now - lastLookReal).count();
            // Speed since the last memory line, not since the start: 3600 game seconds in 9 real
            // ones print as 400.0x. A clock that has not moved gives 0 instead of a division by
            // zero.
            const double speed = realSpan > 0 ? (runtime.time().time - lastLookGame) / realSpan : 0.0;
            // 3600 is exact in a double, so the plain comparison holds for the default; only then
            // is nextLook a count of hours.
            if (statsEvery == 3600)
                std::printf("game hour %d: resident memory %.1f MiB, %.1fx real time\n", nextLook,
                            Forecourt::Sim::ResidentMiB(), speed);
            else
                std::printf("game time %.0f s: resident memory %.1f MiB, %.1fx real time\n", runtime.time().time,
                            Forecourt::Sim::ResidentMiB(), speed);
            if (soakStats) stats.Report(runtime, runtime.time().time, stdout);
            // Sent out at once, so a run whose output goes to a file or pipe can be followed while
            // it goes on.
            std::fflush(stdout);
            lastLookReal = now;
            lastLookGame = runtime.time().time;
            ++nextLook;
        }
    }
    // The report is closed before the game is told to quit, so whatever the game does on quitting
    // stays out of it.
    if (report && !report->Finish(runtime.time().time)) {
        std::fprintf(stderr, "forecourt-sim: --report: %s\n", report->Error().c_str());
        return 1;
    }
    runtime.SendApplicationQuit();
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames: %lld\ngame seconds: %.2f\nreal seconds: %.3f\n", frames, runtime.time().time, real);
    const auto* level = Engine::FindObjectOfType<PebblewickGames::Game::Core::LevelManager>();
    std::printf("scene: %s\nlevel started: %s\n", runtime.activeScene() ? runtime.activeScene()->name().c_str() : "-",
                level && level->IsLevelActive() ? "yes" : "no");
    if (player) {
        // Hides the soak stats of the same name inside this block; these are the bot's own counts.
        const auto& stats = player->Stats();
        std::printf("bot goals (done/begun):");
        for (const auto& [task, begun] : stats.started) {
            // A goal begun but never finished has no entry here: begun 5 times, it prints 0/5.
            const auto done = stats.finished.find(task);
            std::printf(" %s %d/%d;", PebblewickGames::Game::Bot::BotTaskName(task),
                        done == stats.finished.end() ? 0 : done->second, begun);
        }
        std::printf("\nbot goals set aside for more urgent ones:");
        for (const auto& [task, count] : stats.interrupted)
            std::printf(" %s %d;", PebblewickGames::Game::Bot::BotTaskName(task), count);
        std::printf("\nbot goals given up: %d\n", stats.givenUp);
        std::printf("bot free trucks: %d taken, %d declined; price taps: %d\n", stats.freeTrucksAsked,
                    stats.freeTrucksDeclined, stats.priceTaps);
    }
    // Reached when no level came up, or when the run ended before the two frames of the tap were
    // over. A report, if asked for, is already finished by now.
    if (bot && !player) {
        std::fprintf(stderr, "forecourt-sim: --bot: the level never started, so the bot could not play it\n");
        return 3;
    }
    if (report) {
        const auto& audit = report->Audit();
        const auto& money = audit.Money();
        const auto& fuel = audit.Fuel();
        std::printf("money earned: %.2f\nzones bought: %zu\ncustomers served: %d\n", money.credited,
                    report->ZonesBought().size(), report->CustomersServed());
        // Every source beside the customers is printed too, so the line adds up as shown.
        std::printf("money conserved: %s (paid by customers %.2f, at start %.2f, generated %.2f, starting notes %.2f;"
                    " collected %.2f, on piles %.2f, in flight %.2f)\n",
                    money.ok ? "true" : "false", money.PaidByCustomers(), money.atStart, money.generated,
                    money.startingNotes, money.credited, money.onPiles, money.inFlight);
        std::printf("fuel conserved: %s (failed frames %d, summed difference %.6f within %.6f)\n",
                    fuel.ok ? "true" : "false", fuel.failedFrames, fuel.difference, fuel.roundingAllowance);
        // Checked last, so the totals that help to explain a failure are already printed.
        if (!report->InvariantsHold()) {
            std::fprintf(stderr, "forecourt-sim: an invariant failed: see %s/summary.json\n", reportDir.c_str());
            return 4;
        }
    }
    return 0;
}

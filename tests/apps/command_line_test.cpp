// Both programs refuse what they cannot do with a non-zero exit and a line that says why, and the
// headless game runs its level with the player's progress whatever hostile file it is given.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/file_ops.h"
#include "engine/io/preference_store.h"
#include "game/core/progress/player_data.h"
#include "support/temp_dir.h"

namespace {

using namespace PebblewickGames::Game::Core;

struct Result {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

Result RunProgram(const std::string& binary, const std::string& arguments) {
    // Mesa and SDL keep a few allocations until exit; the game's own leaks are the unit tests' business.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + binary + "' " + arguments + " 2>&1";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::string Quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

struct RefusedCase {
    const char* name;
    std::string arguments;
    const char* says;  // part of the line that says why
};

std::vector<RefusedCase> RefusedArguments(const Testing::TempDir& dir) {
    return {
        {"a missing assets folder", "--assets " + Quoted(dir.path() / "no-such-assets"), "--assets: Directory does not exist"},
        {"a missing remote settings file", "--remote-config " + Quoted(dir.path() / "absent.json"),
         "--remote-config: File does not exist"},
        {"a seed of 2^64", "--seed 18446744073709551616", "does not fit in 64 bits"},
        {"a seed far beyond 64 bits", "--seed 99999999999999999999999999", "does not fit in 64 bits"},
        {"a negative seed", "--seed -1", "from 0 to 2^64-1"},
    };
}

TEST(SimCommandLine, WhatCannotBeDoneIsRefusedWithOneLine) {
    Testing::TempDir dir;
    auto cases = RefusedArguments(dir);
    cases.push_back({"a frame step under a millisecond", "--frame-step 0.0001", "--frame-step: at least 0.001 s"});
    cases.push_back({"a frame step of zero", "--frame-step 0", "--frame-step: at least 0.001 s"});
    cases.push_back({"no time between memory lines", "--stats-every 0", "--stats-every"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = RunProgram(FORECOURT_SIM_BINARY, "--seconds 1 --data-dir " + Quoted(dir.path() / "data") + " " + c.arguments);
        EXPECT_NE(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("frames:"), std::string::npos) << "nothing ran: " << r.output;
    }
    // The edges are taken.
    const Result top = RunProgram(FORECOURT_SIM_BINARY, "--seconds 0.1 --frame-step 0.001 --seed 18446744073709551615 --data-dir " +
                                                     Quoted(dir.path() / "data"));
    EXPECT_EQ(top.exitCode, 0) << top.output;
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The memory line comes at each look with the speed; --soak-stats adds what lives, the plain run does not.
TEST(SimCommandLine, EachLookTellsMemoryAndSpeedAndTheSoakStatsCountWhatLives) {
    Testing::TempDir dir;
    const std::string run = "--seconds 3 --stats-every 1 --data-dir " + Quoted(dir.path() / "data");
    const Result plain = RunProgram(FORECOURT_SIM_BINARY, run);
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(CountOf(plain.output, " s: resident memory "), 3u) << plain.output;
    EXPECT_EQ(CountOf(plain.output, "x real time"), 3u) << plain.output;
    EXPECT_EQ(CountOf(plain.output, "components "), 0u) << "no counts unless asked: " << plain.output;

    const Result counted = RunProgram(FORECOURT_SIM_BINARY, run + " --soak-stats");
    ASSERT_EQ(counted.exitCode, 0) << counted.output;
    for (const char* part : {"heap in use ", "objects ", "coroutines ", "physics: colliders ", "navigation: agents ",
                             "event listeners ", "pools (objects, out of the pool):"})
        EXPECT_EQ(CountOf(counted.output, part), 3u) << part << "\n" << counted.output;
    EXPECT_EQ(CountOf(counted.output, "most numerous kinds"), 1u) << counted.output;
    EXPECT_EQ(CountOf(counted.output, "kinds that changed"), 2u) << counted.output;
}

// The level of the save cannot be built: the bot cannot play, and says so with a failing exit.
TEST(SimCommandLine, TheBotFailsWhenItsLevelDoesNotLoad) {
    Testing::TempDir dir;
    const auto assets = dir.path() / "assets";
    std::filesystem::copy(FORECOURT_TEST_ASSETS, assets, std::filesystem::copy_options::recursive);
    dir.Write("assets/scenes/gas_station_1.json", R"({ "name": "gas_station_1", "objects": [ { "position": [1e400, 0, 0] } ] })");
    const Result r = RunProgram(FORECOURT_SIM_BINARY, "--bot --seconds 5 --assets " + Quoted(assets) + " --data-dir " +
                                                   Quoted(dir.path() / "data"));
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_NE(r.output.find("gas_station_1.json: objects[0].position[0]: the number 1e400"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--bot: the level never started"), std::string::npos) << r.output;
}

// ---- hostile saved progress, end to end ----

std::string GameWithGold(double gold) {
    PlayerData data;
    data.LevelIndex = 1;
    data.LevelName = "gas_station_1";
    data.LevelId = 1;
    data.Items.push_back({ItemType::Gold, gold});
    return PlayerDataToJson(data);
}

// Where a hostile file goes: under the "PlayerData" key, the --remote-config file, or a file of a
// copy of the assets.
enum class Place { Progress, RemoteSettings, Asset };

struct HostileFile {
    const char* name;
    Place place;
    const char* asset;  // Place::Asset: the file below the assets folder
    std::string text;
    const char* says;   // part of the error or warning
};

// One hostile file in each reader: every one is an error or warning naming the file and member,
// and the game runs its level with the player's 777 gold (the last good copy, for the progress).
std::vector<HostileFile> HostileFiles() {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    return {
        {"progress: deep nesting", Place::Progress, "", R"({"LevelIndex":1,"Items":)" + deep + "}",
         "Items[0][0][0][0][0][0][0]...: nested deeper than 64 levels"},
        {"progress: a number beyond a double", Place::Progress, "",
         R"({"LevelIndex":1,"Items":[{"Type":1,"Quantity":-1e999}]})", "Items[0].Quantity: the number -1e999"},
        {"progress: an empty object", Place::Progress, "", "{}", "none of the members of a saved game"},
        {"progress: a wrong shape", Place::Progress, "", R"({"Items":"all of it"})", "Items: expected a list"},
        {"remote settings: deep nesting", Place::RemoteSettings, "", R"({"GameSetting_PlayerRunSpeed":)" + deep + "}",
         "GameSetting_PlayerRunSpeed[0][0]"},
        {"remote settings: a number beyond a double", Place::RemoteSettings, "",
         R"({"GameSetting_PlayerMoneyOnGameStart":1e400})", "GameSetting_PlayerMoneyOnGameStart: the number 1e400"},
        {"remote settings: a speed out of range", Place::RemoteSettings, "", R"({"GameSetting_PlayerRunSpeed":-4})",
         "\"GameSetting_PlayerRunSpeed\" = -4 is outside"},
        {"remote settings: a wrong shape", Place::RemoteSettings, "", "[1, 2, 3]", "one JSON object"},
        {"remote settings: {}", Place::RemoteSettings, "", "{}", ""},
        {"prefab: deep nesting", Place::Asset, "prefabs/buy_patch.json", R"({"objects":)" + deep + "}",
         "buy_patch.json: objects[0][0]"},
        {"prefab: a number beyond a double", Place::Asset, "prefabs/pump_model.json",
         R"({"objects":[{"name":"Pump","scale":1e400}]})", "pump_model.json: objects[0].scale: the number 1e400"},
        {"prefab: {}", Place::Asset, "prefabs/money_note.json", "{}", "money_note.json: expected an object with an"},
        {"scene of another site: deep nesting", Place::Asset, "scenes/gas_station_2.json", deep, ""},
    };
}

TEST(SimHostileFiles, EachIsAnErrorAndTheLevelRunsWithThePlayersProgress) {
    for (const auto& c : HostileFiles()) {
        SCOPED_TRACE(c.name);
        Testing::TempDir dir;
        const auto data = dir.path() / "data";
        const auto assets = dir.path() / "assets";
        std::filesystem::create_directories(data);
        std::filesystem::copy(FORECOURT_TEST_ASSETS, assets, std::filesystem::copy_options::recursive);
        {
            Engine::PreferenceStore store(data / "preferences.sqlite");
            store.SetString("PlayerData.LastGood", GameWithGold(777));
            store.SetString("PlayerData", c.place == Place::Progress ? c.text : GameWithGold(777));
        }
        std::string arguments = "--seconds 3 --data-dir " + Quoted(data) + " --assets " + Quoted(assets);
        if (c.place == Place::RemoteSettings) arguments += " --remote-config " + Quoted(dir.Write("remote.json", c.text));
        if (c.place == Place::Asset) dir.Write("assets/" + std::string(c.asset), c.text);
        const Result r = RunProgram(FORECOURT_SIM_BINARY, arguments);
        EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 3000);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output.substr(0, 3000);
        EXPECT_NE(r.output.find("level started: yes"), std::string::npos) << r.output.substr(0, 3000);
        Engine::PreferenceStore store(data / "preferences.sqlite");
        PlayerData saved;
        std::string error;
        ASSERT_TRUE(PlayerDataFromJson(store.GetString("PlayerData").value_or(""), saved, &error)) << error;
        ASSERT_FALSE(saved.Items.empty());
        EXPECT_EQ(saved.Items[0].Quantity, 777);
    }
}

#ifdef FORECOURT_DESKTOP_BINARY
TEST(DesktopCommandLine, WhatCannotBeDoneIsRefusedWithOneLine) {
    Testing::TempDir dir;
    for (const auto& c : RefusedArguments(dir)) {
        SCOPED_TRACE(c.name);
        const Result r = RunProgram(FORECOURT_DESKTOP_BINARY, "--screenshot " + Quoted(dir.path() / "shot.png") + " --data-dir " +
                                                           Quoted(dir.path() / "data") + " " + c.arguments);
        EXPECT_NE(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "shot.png"));
    }
}

// An assets folder without a build list has nothing to show: an error and a failing exit, not an
// empty window that exits 0. Needs a display (scripts/test gives one).
TEST(DesktopCommandLine, AnAssetsFolderWithoutScenesFails) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    Testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "empty-assets");
    const Result r = RunProgram(FORECOURT_DESKTOP_BINARY, "--screenshot " + Quoted(dir.path() / "shot.png") + " --frames 2 --assets " +
                                                       Quoted(dir.path() / "empty-assets") + " --data-dir " +
                                                       Quoted(dir.path() / "data"));
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("No scenes in"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "shot.png"));
}
#endif

}  // namespace

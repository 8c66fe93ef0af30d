// Hostile stored progress, the last good copy kept current by the saves, and stores that can only
// be read. Whatever is under the key, the game starts, says what was wrong and where, and plays on
// with the player's latest good progress.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/io/file_ops.h"
#include "progress_world.h"
#include "support/log_capture.h"

namespace {

using namespace ProgressTesting;

std::string FullGame() {
    auto text = Engine::ReadWholeFile(std::string(FORECOURT_TEST_FIXTURES) + "/progress/full_game.json");
    return nlohmann::ordered_json::parse(text.value_or("{}")).dump();
}

std::string Nested(int depth, char open, char close, const std::string& inner) {
    return std::string(static_cast<size_t>(depth), open) + inner + std::string(static_cast<size_t>(depth), close);
}

std::string DeepObject(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"x":)";
    return text + "1" + std::string(static_cast<size_t>(depth), '}');
}

struct HostileCase {
    const char* name;
    std::string text;
    const char* reason;  // part of the logged error: the member where it has one
};

std::vector<HostileCase> HostileDocuments() {
    return {
        {"deep nesting in Items", R"({"LevelIndex":2,"Items":)" + Nested(100000, '[', ']', "") + "}",
         "Items[0][0][0][0][0][0][0]...: nested deeper than 64 levels"},
        {"deep nesting in StationData", R"({"LevelIndex":2,"StationData":)" + DeepObject(100000) + "}",
         "StationData.x.x.x.x.x.x.x...: nested deeper than 64 levels"},
        {"deep nesting in an unknown member", R"({"LevelIndex":2,"Extra":)" + Nested(5000, '[', ']', "") + "}",
         "Extra[0]"},
        {"a quantity beyond a double", R"({"LevelIndex":2,"Items":[{"Type":1,"Quantity":1e400}]})",
         "Items[0].Quantity: the number 1e400 is beyond the range of a double"},
        {"a level index beyond an int", R"({"LevelIndex":1e20})", "LevelIndex: expected a whole number"},
        {"an empty object", "{}", "none of the members of a saved game"},
        {"only unknown members", R"({"Name":"someone else's document","Version":3})", "none of the members"},
        {"only null members", R"({"LevelIndex":null,"Items":null})", "none of the members"},
        {"a list where a list of records belongs", R"({"Items":{"Type":1,"Quantity":5}})", "Items: expected a list"},
        {"a list where a record belongs", R"({"LevelIndex":3,"StationData":[1,2]})", "StationData: expected an object"},
        {"a number where text belongs", R"({"LevelName":5})", "LevelName: expected a string"},
        {"null", "null", "expected an object"},
        {"a bare string", R"("PlayerData")", "expected an object"},
    };
}

TEST(HostileProgress, EachGivesAnErrorAndTheGameGoesOnFromTheLastGoodCopy) {
    for (const auto& c : HostileDocuments()) {
        SCOPED_TRACE(c.name);
        Testing::LogCapture log;
        World w;
        w.prefs().SetString(ProgressManager::LastGoodPlayerDataPrefKey, FullGame());
        w.Store(c.text);
        ProgressManager* pm = w.Start();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"PlayerData\" is unreadable")) << log.Dump().substr(0, 2000);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.reason)) << log.Dump().substr(0, 2000);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "last document that read well"));
        // The bad text is kept for a look, the player's progress is the last good one, and it is
        // back under the key.
        const auto kept = w.FilesStartingWith("PlayerData-unreadable-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(Engine::ReadWholeFile(kept[0]).value_or("?"), c.text);
        EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), 1234.56);
        EXPECT_EQ(pm->GetCurrentLevelIndex(), 5);
        pm->AddItems(ItemType::Gold, 10, true, true);
        w.Run(1.0f);
        const auto stored = ProgressManager::ReadStoredPlayerData();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->Items.at(0).Quantity, 1244.56);
    }
}

TEST(HostileProgress, WithoutALastGoodCopyEachStartsANewGameAndKeepsTheText) {
    for (const auto& c : HostileDocuments()) {
        SCOPED_TRACE(c.name);
        Testing::LogCapture log;
        World w;
        w.Store(c.text);
        ProgressManager* pm = w.Start(100);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.reason));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "a new game starts"));
        EXPECT_EQ(w.FilesStartingWith("PlayerData-unreadable-").size(), 1u);
        EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), 100);
        w.Run(0.5f);
    }
}

std::string LastGood(World& w) { return w.prefs().GetString(ProgressManager::LastGoodPlayerDataPrefKey).value_or(""); }

double GoldIn(const std::string& text) {
    PlayerData data;
    std::string error;
    if (!PlayerDataFromJson(text, data, &error) || data.Items.empty()) return -1;
    return data.Items[0].Quantity;
}

// The copy follows the saves at most every five seconds of game time, and at once at quit, so
// that a document gone bad costs seconds of play.
TEST(HostileProgress, TheLastGoodCopyFollowsTheSavesAndIsTheLatestSaveAtQuit) {
    World w;
    w.Store(FullGame());
    ProgressManager* pm = w.Start();
    EXPECT_EQ(LastGood(w), FullGame());  // taken at start

    pm->AddItems(ItemType::Gold, 10, true, true);
    w.Run(2.0f);
    EXPECT_EQ(GoldIn(w.Stored()), 1244.56);
    EXPECT_EQ(GoldIn(LastGood(w)), 1234.56);  // not yet: the copy waits for its interval
    w.Run(3.5f);
    EXPECT_EQ(LastGood(w), w.Stored());  // five seconds on: the latest save

    for (int i = 0; i < 20; ++i) {  // many saves within the next interval
        pm->AddItems(ItemType::Gold, 1, true, true);
        w.Run(0.1f);
    }
    EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), 1264.56);
    EXPECT_NE(LastGood(w), w.Stored());
    w.rt.SendApplicationQuit();  // the wanted save, then its copy
    EXPECT_EQ(GoldIn(w.Stored()), 1264.56);
    EXPECT_EQ(LastGood(w), w.Stored());

    // The next start finds the document gone bad: the player loses nothing that was saved.
    Engine::Destroy(&pm->gameObject());
    w.rt.Step(1.0f / 60.0f);
    w.Store("{}");
    Testing::LogCapture log;
    pm = w.Start();
    EXPECT_EQ(pm->GetItemQuantity(ItemType::Gold), 1264.56);
}

TEST(HostileProgress, ANewGameBecomesTheLastGoodCopyAndPauseTakesTheCopyAtOnce) {
    World w;
    ProgressManager* pm = w.Start(100);
    w.Run(0.5f);
    EXPECT_EQ(GoldIn(LastGood(w)), 100);
    pm->AddItems(ItemType::Gold, 5, true, true);
    w.Run(1.0f);
    EXPECT_EQ(GoldIn(LastGood(w)), 100);
    w.rt.SendApplicationPause(true);
    EXPECT_EQ(GoldIn(LastGood(w)), 105);
}

// ---- stores that can only be read ----

// Runs `body` in a child process that cannot write where root could (root ignores file modes),
// and returns its exit status: 0 when every check held, 77 when the user cannot be changed.
int RunUnprivileged(const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool Check(bool ok, const char* what, const Testing::LogCapture& log) {
    if (!ok) std::fprintf(stderr, "read-only check failed: %s\n%s\n", what, log.Dump().c_str());
    return ok;
}

struct ReadOnlyCase {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;
};

TEST(HostileProgress, AReadOnlyStoreIsPlayedFromWithSavingOffSaidOnce) {
    const ReadOnlyCase cases[] = {
        {"read-only folder", 0555, 0666},
        {"read-only file", 0777, 0444},
        {"both", 0555, 0444},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir dir;
        const auto folder = dir.path() / "data";
        {
            Engine::Runtime rt;
            Engine::Storage::Current().SetDataFolder(folder);
            Engine::Storage::Current().preferences().SetString(ProgressManager::PlayerDataPrefKey, FullGame());
        }  // closed: the log files are folded into the store and removed
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        ASSERT_EQ(chmod((folder / "preferences.sqlite").c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        const int status = RunUnprivileged([&] {
            Testing::LogCapture log;
            Engine::Runtime rt;
            Engine::Storage::Current().SetDataFolder(folder);
            Engine::RemoteSettings::Current().SetSource(std::make_unique<Engine::FileRemoteSettings>());
            auto* go = Engine::GameObject::Create("ProgressManager");
            go->SetActive(false);
            auto* pm = go->AddComponent<ProgressManager>();
            pm->MoneyStart = 100;
            pm->Levels = {{"gas_station_1", 11}};
            go->SetActive(true);
            bool ok = Check(pm->GetItemQuantity(ItemType::Gold) == 1234.56, "the stored progress is played", log);
            ok &= Check(pm->GetCurrentLevelIndex() == 5, "the stored level", log);
            for (int i = 0; i < 240; ++i) {
                pm->AddItems(ItemType::Gold, 1, true, true);
                rt.Step(1.0f / 60.0f);
            }
            rt.SendApplicationPause(true);
            rt.SendApplicationQuit();
            ok &= Check(pm->GetItemQuantity(ItemType::Gold) == 1474.56, "the game plays on in memory", log);
            ok &= Check(log.Count(Engine::LogLevel::Error) == 1, "one error for the whole run", log);
            ok &= Check(log.Contains(Engine::LogLevel::Error, "saving is off"), "saving is said to be off", log);
            ok &= Check(pm->WriteCount() == 0, "nothing written", log);
            return ok;
        });
        chmod(folder.c_str(), 0755);
        if (status == 77) GTEST_SKIP() << "cannot run as an unprivileged user here";
        EXPECT_EQ(status, 0);
        // And the store is as it was.
        Engine::Runtime rt;
        Engine::Storage::Current().SetDataFolder(folder);
        EXPECT_EQ(Engine::Storage::Current().preferences().GetString(ProgressManager::PlayerDataPrefKey), FullGame());
    }
}

}  // namespace

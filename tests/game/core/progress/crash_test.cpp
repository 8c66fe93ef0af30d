// A process that saves in a loop is killed with SIGKILL at random moments, a few hundred times.
// Every time, the reopened progress document reads and equals one that was written, and the
// achievement file reads too: a crash leaves the old or the new save, never half of one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/io/data_folder.h"
#include "engine/io/preference_store.h"
#include "game/core/progress/serialized_achievement.h"
#include "progress_world.h"

namespace {

using namespace ProgressTesting;

constexpr int kKills = 200;

// The child: the real manager, saving after every change, until it is killed. It tells the parent
// once its first save of both files is complete, so every kill lands while saves are under way,
// however slowly a loaded machine starts the process.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int readyFd) {
    Engine::Runtime rt;
    Engine::Storage::Current().SetDataFolder(folder);
    Engine::RemoteSettings::Current().SetSource(std::make_unique<Engine::FileRemoteSettings>());
    auto* go = Engine::GameObject::Create("ProgressManager");
    go->SetActive(false);
    auto* pm = go->AddComponent<ProgressManager>();
    pm->MoneyStart = 0;
    pm->Levels = {{"gas_station_1", 11}};
    go->SetActive(true);
    SerializedAchievementManager achievements;
    achievements.Achievements.push_back({"Collect", false, 0, false});
    for (bool told = false;; told = true) {
        pm->AddItems(ItemType::Gold, 1, true, true);
        pm->SavePlayerDataIfQueued(false);
        achievements.Achievements[0].ProgressCurrent = pm->GetItemQuantity(ItemType::Gold);
        achievements.Save("crash");
        const char saved = 1;
        if (!told && write(readyFd, &saved, 1) != 1) _exit(3);
    }
}

TEST(CrashSafety, SavesSurviveSigkillAtAnyMoment) {
    Testing::TempDir dir;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    double lastGold = 0;
    int advanced = 0;
    for (int round = 0; round < kKills; ++round) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            SaveForever(dir.path(), pipeFds[1]);
        }
        close(pipeFds[1]);
        // Waits for the child's first complete save, then kills it at a random moment of the next ones.
        char ready = 0;
        const bool started = read(pipeFds[0], &ready, 1) == 1;
        close(pipeFds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(started) << "the saving process did not save (round " << round << ")";
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        // Reopen as the next start of the game would.
        Engine::Runtime rt;
        Engine::Storage::Current().SetDataFolder(dir.path());
        const auto text = Engine::Storage::Current().preferences().GetString(ProgressManager::PlayerDataPrefKey);
        ASSERT_TRUE(text) << "round " << round;
        PlayerData data;
        std::string error;
        ASSERT_TRUE(PlayerDataFromJson(*text, data, &error)) << "round " << round << ": " << error;
        // Exactly the document the child wrote for that amount of gold: only the money changes.
        const double gold = data.Items.at(0).Quantity;
        ASSERT_GE(gold, lastGold) << "a save went back in time at round " << round;
        PlayerData expected = data;
        expected.Items[0].Quantity = gold;
        EXPECT_EQ(PlayerDataToJson(expected), *text);
        EXPECT_EQ(gold, std::floor(gold));
        EXPECT_EQ(data.LevelName, "gas_station_1");
        ASSERT_TRUE(data.PlayerCustomization && data.OfferData && data.EquippedData && data.SdkData);
        advanced += gold > lastGold ? 1 : 0;
        lastGold = gold;

        auto achievements = SerializedAchievementManager::Load("crash");
        if (std::filesystem::exists(dir.path() / "PWData" / "Achievements" / "crash.achievements") || achievements) {
            ASSERT_TRUE(achievements) << "the achievement file is unreadable after round " << round;
            ASSERT_EQ(achievements->Achievements.size(), 1u);
            EXPECT_LE(achievements->Achievements[0].ProgressCurrent, gold + 1);
        }
    }
    EXPECT_EQ(advanced, kKills) << "every kill lands after a save of its round";
}

}  // namespace

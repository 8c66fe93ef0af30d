// The headless game saves where --data-dir (or FORECOURT_DATA_DIR) says, starts with the money of
// --remote-config, and a second run continues from the first one's save.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/preference_store.h"
#include "game/core/progress/player_data.h"
#include "support/temp_dir.h"

namespace {

using namespace PebblewickGames::Game::Core;

int RunSim(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + " '" FORECOURT_SIM_BINARY "' --seconds 2 " + arguments + " > /dev/null 2>&1";
    return std::system(command.c_str());
}

PlayerData Stored(const std::filesystem::path& folder) {
    Engine::PreferenceStore store(folder / "preferences.sqlite");
    PlayerData data;
    std::string error;
    EXPECT_TRUE(PlayerDataFromJson(store.GetString("PlayerData").value_or(""), data, &error)) << error;
    return data;
}

TEST(SimSaves, TheDataFolderAndRemoteSettingsOptionsReachTheProgress) {
    Testing::TempDir dir;
    const auto remote = dir.Write("remote.json", R"({"GameSetting_PlayerMoneyOnGameStart": 321})");
    ASSERT_EQ(RunSim("--data-dir '" + (dir.path() / "a").string() + "' --remote-config '" + remote.string() + "'"), 0);
    const PlayerData first = Stored(dir.path() / "a");
    ASSERT_FALSE(first.Items.empty());
    EXPECT_EQ(first.Items[0].Quantity, 321);
    EXPECT_EQ(first.LevelIndex, 1);

    // The environment variable names the folder when the option is absent; the save is reused.
    const auto other = dir.Write("other.json", R"({"GameSetting_PlayerMoneyOnGameStart": 5})");
    ASSERT_EQ(RunSim("--remote-config '" + other.string() + "'", "FORECOURT_DATA_DIR='" + (dir.path() / "a").string() + "'"), 0);
    EXPECT_EQ(Stored(dir.path() / "a").Items[0].Quantity, 321);  // continued, not a new game
}

}  // namespace

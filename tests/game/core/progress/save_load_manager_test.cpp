// The save library and the achievement file: byte for byte against the .NET reference files, the
// folder rules, names that would leave the folder, and unreadable files.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/io/data_folder.h"
#include "engine/io/file_ops.h"
#include "game/core/progress/save_load_manager.h"
#include "game/core/progress/serialized_achievement.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using namespace PebblewickGames::Game::Core;
namespace fs = std::filesystem;

// Returns the bytes of a reference file from the nrbf fixture folder. A file that cannot be read
// gives an empty string, so a comparison with a real save then fails with a readable difference
// instead of throwing.
std::string Reference(const std::string& name) {
    return Engine::ReadWholeFile(std::string(FORECOURT_TEST_FIXTURES) + "/nrbf/" + name).value_or("");
}

// googletest builds a new fixture object for every test, so each one starts with its own temporary
// data folder. The members are constructed before the constructor body runs, so the runtime
// already exists when the data folder is set.
struct SaveLoadManagerTest : ::testing::Test {
    SaveLoadManagerTest() { Engine::Storage::Current().SetDataFolder(dir.path()); }
    // Written out as literal folder names, so the tests also pin where the library puts
    // achievement files. It only builds the path; a test that writes there before any save must
    // create the folders itself.
    fs::path Folder() const { return dir.path() / "PWData" / "Achievements"; }
    // Declared before the runtime and therefore destroyed after it: the folder still exists while
    // the runtime shuts down.
    Testing::TempDir dir;
    Engine::Runtime rt;
};

// The same three entries, in the same order, as achievements_three.nrbf. The byte comparison
// depends on every value here, so a change needs a matching reference file.
SerializedAchievementManager Three() {
    return {{{"FirstSale", true, 1.0, false}, {"Collect1000", false, 250.5, false}, {"HireStaff", true, 3.0, true}}};
}

TEST_F(SaveLoadManagerTest, TheAchievementFileIsTheDotNetFileByteForByte) {
    ASSERT_TRUE(Three().Save("gas_station_1"));
    const fs::path file = Folder() / "gas_station_1.achievements";
    EXPECT_EQ(Engine::ReadWholeFile(file).value_or(""), Reference("achievements_three.nrbf"));
    // An empty name is allowed and falls back to the file name "Achievements", as the path in the
    // next check shows.
    ASSERT_TRUE(SerializedAchievementManager{}.Save(""));
    EXPECT_EQ(Engine::ReadWholeFile(Folder() / "Achievements.achievements").value_or(""),
              Reference("achievements_empty.nrbf"));
}

// The reference files are put in place without going through Save, so reading is tested apart from
// writing: an error made the same way in both directions would not cancel out.
TEST_F(SaveLoadManagerTest, TheDotNetFilesReadBack) {
    fs::create_directories(Folder());
    ASSERT_TRUE(Engine::WriteFileAtomically(Folder() / "a.achievements", Reference("achievements_three.nrbf")));
    ASSERT_TRUE(Engine::WriteFileAtomically(Folder() / "b.achievements", Reference("achievements_unicode_long.nrbf")));
    auto three = SerializedAchievementManager::Load("a");
    ASSERT_TRUE(three);
    EXPECT_EQ(three->Achievements, Three().Achievements);
    auto other = SerializedAchievementManager::Load("b");
    ASSERT_TRUE(other);
    ASSERT_EQ(other->Achievements.size(), 2u);
    // Six characters that take nine bytes in UTF-8 (two for the accented letter, three for the
    // symbol), so a reader that mixes up byte and character counts fails here.
    EXPECT_EQ(other->Achievements[0].AchievementID, "Caf\u00e9_\u26fd");
    // Far beyond the range of a float, so the value survives only if progress is kept as a double
    // all the way.
    EXPECT_EQ(other->Achievements[1].ProgressCurrent, 1e300);
}

// Checked twice: first without the folder, where a load must not create PWData, then with an empty
// folder, where it must not leave a file behind.
TEST_F(SaveLoadManagerTest, LoadOfAMissingFileIsAbsentAndCreatesNothing) {
    EXPECT_FALSE(SerializedAchievementManager::Load("none"));
    EXPECT_FALSE(fs::exists(dir.path() / "PWData"));
    fs::create_directories(Folder());
    EXPECT_FALSE(SerializedAchievementManager::Load("none"));
    EXPECT_TRUE(fs::is_empty(Folder()));
}

TEST_F(SaveLoadManagerTest, SaveReplacesTheWholeFileAndDeleteRemovesIt) {
    SerializedAchievementManager many;
    // Fifty entries make a file longer than the three that follow. Had the second save written
    // over the first without shortening it, old bytes would remain at the end.
    for (int i = 0; i < 50; ++i) many.Achievements.push_back({"A" + std::to_string(i), i % 2 == 0, i * 1.5, false});
    ASSERT_TRUE(many.Save("x"));
    ASSERT_TRUE(Three().Save("x"));
    EXPECT_EQ(SerializedAchievementManager::Load("x")->Achievements, Three().Achievements);
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(Folder())) ++entries;
    EXPECT_EQ(entries, 1);  // no temporary file left behind
    // Takes the complete file name with its extension, and the folder; the achievement manager's
    // own Save and Load add ".achievements" to the bare name.
    SaveLoadManager::DeleteSave("x.achievements", SerializedAchievementManager::kFolderName);
    EXPECT_FALSE(fs::exists(Folder() / "x.achievements"));
}

TEST_F(SaveLoadManagerTest, NamesThatWouldLeaveTheirFolderAreRefused) {
    // A climb out of the folder, a sub folder, an absolute path and a backslash climb. On POSIX a
    // backslash is an ordinary character in a name, yet it must be refused there too.
    const char* names[] = {"../../escape", "a/b", "/etc/x", "..\\up"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // A new capture for each name, so an error logged for an earlier one cannot satisfy this
        // check.
        Testing::LogCapture log;
        EXPECT_FALSE(Three().Save(name));
        EXPECT_FALSE(SerializedAchievementManager::Load(name));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "refused")) << log.Dump();
    }
    Testing::LogCapture log;
    // The folder argument is checked as well as the file name, here by calling the lower-level
    // Save directly.
    EXPECT_FALSE(SaveLoadManager::Save(Three().ToGraph(), "ok.achievements", "../outside/"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "would leave"));
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "outside"));
    int files = 0;
    // Counts files at any depth, so a refused save that landed elsewhere inside the data folder
    // would show. Empty folders do not count.
    for (auto& e : fs::recursive_directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 0);
}

TEST_F(SaveLoadManagerTest, AnUnreadableFileIsMovedAsideAndTreatedAsAbsent) {
    const std::string good = Reference("achievements_three.nrbf");
    // A file that lost its last 20 bytes, one that was never in this format, and one of zero
    // length.
    const std::string cases[] = {good.substr(0, good.size() - 20), "garbage", std::string()};
    for (const auto& bytes : cases) {
        fs::create_directories(Folder());
        ASSERT_TRUE(Engine::WriteFileAtomically(Folder() / "bad.achievements", bytes));
        Testing::LogCapture log;
        EXPECT_FALSE(SerializedAchievementManager::Load("bad"));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "unreadable")) << log.Dump();
        EXPECT_FALSE(fs::exists(Folder() / "bad.achievements"));
        bool kept = false;
        for (auto& e : fs::directory_iterator(Folder())) {
            if (e.path().filename().string().rfind("bad.achievements-unreadable-", 0) == 0) {
                // The "?" stands for a failed read. With an empty string instead, the zero-length
                // case would pass even if the copy could not be read.
                kept = Engine::ReadWholeFile(e.path()).value_or("?") == bytes;
                // Removed so that the next case can only find its own copy.
                fs::remove(e.path());
            }
        }
        EXPECT_TRUE(kept);
    }
}

TEST_F(SaveLoadManagerTest, DeleteSaveFolderRemovesReadOnlyFilesAndSubFolders) {
    ASSERT_TRUE(Three().Save("x"));
    fs::create_directories(Folder() / "old" / "deeper");
    ASSERT_TRUE(Engine::WriteFileAtomically(Folder() / "old" / "deeper" / "y", "y"));
    // Replacing the permissions drops the write bit. On Windows the read-only attribute can block
    // deletion; on POSIX the permissions of the containing folder decide.
    fs::permissions(Folder() / "x.achievements", fs::perms::owner_read, fs::perm_options::replace);
    fs::permissions(Folder() / "old" / "deeper" / "y", fs::perms::owner_read, fs::perm_options::replace);
    SaveLoadManager::DeleteSaveFolder(SerializedAchievementManager::kFolderName);
    EXPECT_FALSE(fs::exists(Folder()));
    // Only the named folder goes; the parent that other saves may share stays.
    EXPECT_TRUE(fs::exists(dir.path() / "PWData"));
}

}  // namespace

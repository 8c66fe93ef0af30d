// The preference store on a real SQLite file in a temporary folder.
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/runtime.h"
#include "engine/io/data_folder.h"
#include "engine/io/preference_store.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

TEST(PreferenceStore, ValuesSurviveReopeningAndOverwrite) {
    Testing::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    {
        Engine::PreferenceStore store(file);
        ASSERT_TRUE(store.isOpen());
        EXPECT_FALSE(store.HasKey("PlayerData"));
        EXPECT_EQ(store.GetString("PlayerData", "none"), "none");
        EXPECT_TRUE(store.SetString("PlayerData", "{\"a\":1}"));
        EXPECT_TRUE(store.SetString("PlayerData", "{\"a\":2}"));
        EXPECT_TRUE(store.SetString("Other", std::string("with\0nul", 8)));
    }
    Engine::PreferenceStore store(file);
    EXPECT_EQ(store.GetString("PlayerData").value_or(""), "{\"a\":2}");
    EXPECT_EQ(store.GetString("Other").value_or(""), std::string("with\0nul", 8));
    EXPECT_TRUE(store.DeleteKey("PlayerData"));
    EXPECT_FALSE(store.HasKey("PlayerData"));
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("Other"));
}

TEST(PreferenceStore, UsesTheWriteAheadLog) {
    Testing::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    { Engine::PreferenceStore store(file); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST(PreferenceStore, AStoreThatCannotOpenLogsAndFailsWrites) {
    Testing::TempDir dir;
    Testing::LogCapture log;
    Engine::PreferenceStore store(dir.path() / "no-such-folder" / "prefs.sqlite");
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(store.HasKey("PlayerData"));
    EXPECT_FALSE(store.SetString("PlayerData", "x"));
    EXPECT_GE(log.Count(Engine::LogLevel::Error), 2) << log.Dump();
}

TEST(Storage, OpensThePreferencesInTheDataFolderAndCreatesIt) {
    Testing::TempDir dir;
    Engine::Runtime rt;
    auto& storage = Engine::Storage::Current();
    storage.SetDataFolder(dir.path() / "nested" / "data");
    ASSERT_TRUE(storage.preferences().SetString("k", "v"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "nested" / "data" / "preferences.sqlite"));
    storage.SetDataFolder(dir.path() / "other");
    EXPECT_FALSE(storage.preferences().HasKey("k"));
}

}  // namespace

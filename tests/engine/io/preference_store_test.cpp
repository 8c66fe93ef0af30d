// The preference store on a real SQLite file in a temporary folder.
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/runtime.h"
#include "engine/io/data_folder.h"
#include "engine/io/file_ops.h"
#include "engine/io/preference_store.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

TEST(PreferenceStore, ValuesSurviveReopeningAndOverwrite) {
    Testing::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    {
        // This store is destroyed at the end of the block, so the one opened later can get its
        // values only from the file.
        Engine::PreferenceStore store(file);
        ASSERT_TRUE(store.isOpen());
        EXPECT_FALSE(store.HasKey("PlayerData"));
        EXPECT_EQ(store.GetString("PlayerData", "none"), "none");
        EXPECT_TRUE(store.SetString("PlayerData", "{\"a\":1}"));
        // Writing an existing key must replace its value, not fail or add a second row.
        EXPECT_TRUE(store.SetString("PlayerData", "{\"a\":2}"));
        // The explicit length of 8 keeps the NUL and the "nul" after it; a value handled as a C
        // string would come back as "with".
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
    // SQLite records write-ahead logging in the database file, so a plain connection that sets
    // nothing still sees the mode the store chose.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    // The column text belongs to the statement and is gone once it is finalized, so the comparison
    // has to come first.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Either durability keeps every commit past the end of the process that made it, even one that
// ends without closing the store (no checkpoint, no goodbye): the child writes and exits at once.
TEST(PreferenceStore, EveryCommitOutlivesAProcessThatEndsWithoutClosing) {
    for (const Engine::Durability durability : {Engine::Durability::PowerCut, Engine::Durability::ProcessCrash}) {
        Testing::TempDir dir;
        const auto file = dir.path() / "prefs.sqlite";
        // The fork comes before a store is opened, because a SQLite connection must not be carried
        // over into a child process.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Allocated with new and not deleted, so no destructor closes the database.
            auto* store = new Engine::PreferenceStore(file, durability);  // never closed
            bool ok = store->durability() == durability;
            // The write stands before "&& ok", so it still runs after an earlier failure.
            for (int i = 0; i < 100; ++i) ok = store->SetString("PlayerData", std::to_string(i)) && ok;
            ok = store->SetString("Other", "last") && ok;
            // _exit skips static destructors and exit handlers, and keeps the child from running
            // the rest of the tests. The exit code carries the result, since a failed expectation
            // in the child would not reach the parent.
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        // The parent waits before opening the file, so it sees the state left by a finished
        // process. The next check also fails a child that was ended by a signal.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        Engine::PreferenceStore store(file);
        // The loop writes 0 to 99 under one key, so "99" shows that the last commit survived and
        // not merely an earlier one.
        EXPECT_EQ(store.GetString("PlayerData").value_or(""), "99") << static_cast<int>(durability);
        EXPECT_EQ(store.GetString("Other").value_or(""), "last") << static_cast<int>(durability);
    }
}

TEST(PreferenceStore, AStoreThatCannotOpenLogsAndFailsWrites) {
    Testing::TempDir dir;
    Testing::LogCapture log;
    // SQLite can create a database file but not the folder it should be in, so this open has to
    // fail.
    Engine::PreferenceStore store(dir.path() / "no-such-folder" / "prefs.sqlite");
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(store.HasKey("PlayerData"));
    EXPECT_FALSE(store.SetString("PlayerData", "x"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2) << log.Dump();  // the open and the first write
    // More failed writes still return false but add no log entries, so a game that saves often
    // does not flood its log.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(store.SetString("PlayerData", "x"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2) << log.Dump();
}

TEST(PreferenceStore, ADamagedFileIsKeptAsideAndANewStoreStarts) {
    Testing::TempDir dir;
    const auto file = dir.path() / "prefs.sqlite";
    {
        Engine::PreferenceStore store(file);
        ASSERT_TRUE(store.SetString("PlayerData", std::string(20000, 'x')));
    }
    // Damage the middle of the file (as a bad disk would), and separately write plain garbage.
    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"garbage", [&] { Engine::WriteFileAtomically(file, "definitely not a database, just text"); }},
        {"torn pages", [&] {
             auto bytes = Engine::ReadWholeFile(file).value_or("");
             // Starting at 8192 leaves the file header intact, so the file still looks like a
             // database when opened. After that every 97th byte is changed: 8192, 8289, 8386 and
             // so on. The 20000-byte value makes the file long enough to be hit.
             for (size_t i = 8192; i < bytes.size(); i += 97) bytes[i] = static_cast<char>(0xA5);
             Engine::WriteFileAtomically(file, bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Engine::PreferenceStore store(file);
            // Puts a large value back, since the previous round ended with "fresh". The store
            // closes at the end of the block, which moves the log's content into the main file,
            // where the damage is done.
            ASSERT_TRUE(store.SetString("PlayerData", std::string(20000, 'x')));
        }
        c.damage();
        // Taken before the store opens, because opening moves the damaged file away and starts a
        // new one under the same name.
        const std::string damaged = Engine::ReadWholeFile(file).value_or("");
        Testing::LogCapture log;
        Engine::PreferenceStore store(file);
        EXPECT_TRUE(store.isOpen());
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "is damaged")) << log.Dump();
        EXPECT_TRUE(store.SetString("PlayerData", "fresh"));
        bool kept = false;
        for (auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            if (name.rfind("prefs.sqlite-unreadable-", 0) == 0) {
                // The kept file must hold the damaged bytes exactly, so that someone can still try
                // to recover data from them.
                kept = kept || Engine::ReadWholeFile(e.path()).value_or("") == damaged;
                // Removed so that the next round cannot take this round's file for its own.
                std::filesystem::remove(e.path());
            }
        }
        EXPECT_TRUE(kept);
    }
}

TEST(Storage, OpensThePreferencesInTheDataFolderAndCreatesIt) {
    Testing::TempDir dir;
    Engine::Runtime rt;
    auto& storage = Engine::Storage::Current();
    // Neither "nested" nor "data" exists yet; both have to be there by the time the first value is
    // stored.
    storage.SetDataFolder(dir.path() / "nested" / "data");
    ASSERT_TRUE(storage.preferences().SetString("k", "v"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "nested" / "data" / "preferences.sqlite"));
    EXPECT_EQ(storage.preferences().durability(), Engine::Durability::PowerCut) << "the game's store syncs every commit";
    storage.SetDataFolder(dir.path() / "other");
    // A change of folder must lead to a different database, so the key stored in the first one is
    // not found.
    EXPECT_FALSE(storage.preferences().HasKey("k"));

    // A simulation's durability reopens the same file so; what was written is there.
    storage.SetDurability(Engine::Durability::ProcessCrash);
    EXPECT_EQ(storage.durability(), Engine::Durability::ProcessCrash);
    // preferences() is called again after each change of setting, so the check applies to the
    // store in use now.
    ASSERT_TRUE(storage.preferences().SetString("sim", "1"));
    EXPECT_EQ(storage.preferences().durability(), Engine::Durability::ProcessCrash);
    storage.SetDurability(Engine::Durability::PowerCut);
    // A value written under one durability is readable under the other, because the setting
    // changes how commits are synced and not which file is used.
    EXPECT_EQ(storage.preferences().GetString("sim").value_or(""), "1");
}

}  // namespace

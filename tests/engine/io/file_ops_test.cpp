// Data-folder file operations: names that stay in their folder, whole-file replacement, removal of
// read-only trees, keeping unreadable data aside.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/file_ops.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Each name is judged on its text alone, so the two checks need no files on disk.
TEST(FileOps, FileNamesFromDataCannotLeaveTheirFolder) {
    struct Case {
        std::string name;
        bool safe;
    };
    // Only a name that is exactly ".." is refused, so "..hidden" passes. The last name is built
    // with an explicit length of 3, because a plain literal would end at the NUL and arrive as the
    // harmless "a".
    const Case cases[] = {
        {"Achievements.achievements", true}, {"level_1.achievements", true}, {"..hidden", true},
        {"", false}, {".", false}, {"..", false}, {"../escape", false}, {"a/b", false}, {"a\\b", false},
        {"/etc/passwd", false}, {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Engine::IsSafeFileName(c.name), c.safe) << c.name;

    // An empty folder is accepted although an empty file name is not. "a/.." is refused even
    // though it resolves to the starting folder, so a ".." part is enough for refusal wherever the
    // path ends up.
    const Case folders[] = {
        {"Achievements/", true}, {"", true}, {"a/b/", true}, {"../x", false}, {"a/../../x", false},
        {"/abs", false}, {"a/..", false},
    };
    for (const auto& c : folders) EXPECT_EQ(Engine::IsSafeRelativeFolder(c.name), c.safe) << c.name;
}

TEST(FileOps, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    Testing::TempDir dir;
    const fs::path file = dir.path() / "a.bin";
    // The long content goes first on purpose: a write over it without truncation would leave 9995
    // of the 'a' bytes after "short".
    ASSERT_TRUE(Engine::WriteFileAtomically(file, std::string(10000, 'a')));
    ASSERT_TRUE(Engine::WriteFileAtomically(file, "short"));
    EXPECT_EQ(Engine::ReadWholeFile(file).value_or(""), "short");
    // Counting entries finds a leftover temporary whatever its name is.
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);

    std::string error;
    // The parent folder does not exist, and the write must report that instead of creating it.
    EXPECT_FALSE(Engine::WriteFileAtomically(dir.path() / "missing" / "b.bin", "x", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_FALSE(Engine::ReadWholeFile(dir.path() / "nothing", &error));
}

TEST(FileOps, DeleteDirectoryRemovesReadOnlyFilesAndSubFolders) {
    Testing::TempDir dir;
    const fs::path root = dir.path() / "PWData";
    dir.Write("PWData/a.txt", "a");
    dir.Write("PWData/sub/deeper/b.txt", "b");
    fs::permissions(root / "a.txt", fs::perms::owner_read, fs::perm_options::replace);
    fs::permissions(root / "sub/deeper/b.txt", fs::perms::owner_read, fs::perm_options::replace);
    // On POSIX, removing an entry needs write permission on its folder, so b.txt can go only after
    // "deeper" is made writable again.
    fs::permissions(root / "sub/deeper", fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    EXPECT_TRUE(Engine::DeleteDirectory(root));
    EXPECT_FALSE(fs::exists(root));
    // A second call finds nothing to remove and reports that as false.
    EXPECT_FALSE(Engine::DeleteDirectory(root));
}

TEST(FileOps, UnreadableDataIsKeptAsideUnderATimedName) {
    Testing::TempDir dir;
    const fs::path first = Engine::KeepAside(dir.path() / "bad", "PlayerData", ".json", "{not json");
    const fs::path second = Engine::KeepAside(dir.path() / "bad", "PlayerData", ".json", "again");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // Both calls come moments apart, so the time alone may not tell them apart; equal names would
    // let the second text replace the first.
    EXPECT_NE(first, second);
    EXPECT_EQ(first.filename().string().rfind("PlayerData-unreadable-", 0), 0u) << first;
    EXPECT_EQ(first.extension(), ".json");
    EXPECT_EQ(Engine::ReadWholeFile(first).value_or(""), "{not json");

    const fs::path file = dir.Write("x.achievements", "bytes");
    const fs::path moved = Engine::MoveAside(file);
    ASSERT_FALSE(moved.empty());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Engine::ReadWholeFile(moved).value_or(""), "bytes");
}

}  // namespace

#pragma once
// The persistent key-value preference store: string key -> string value, in one SQLite file.
// WAL journal, and every write is one transaction, so a crash or power cut at any moment leaves
// either the old or the new value of a key, never a mix. How far a commit is kept is the store's
// durability: the game's store syncs every commit to the disk; a headless simulation, which saves
// hundreds of times faster than a player, keeps every commit past the end of its process but
// syncs only when the log is folded back into the file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// What a committed write survives.
enum class Durability {
    PowerCut,      // synced on every commit
    ProcessCrash,  // a killed process keeps every commit; a power cut may lose the last few
};

class PreferenceStore {
public:
    // Opens (or creates) the file. A damaged file is moved aside (with an error logged) and a new,
    // empty store is started. A store that cannot be opened at all logs an error and then behaves
    // as an empty store whose writes fail; the game keeps running on its in-memory state. A store
    // that can be read but not written (a read-only file or folder) is opened read-only: its values
    // read as usual and every write fails (reported once).
    explicit PreferenceStore(const std::filesystem::path& file, Durability durability = Durability::PowerCut);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool isOpen() const { return _db != nullptr; }
    bool isReadOnly() const { return _readOnly; }
    Durability durability() const { return _durability; }
    const std::filesystem::path& file() const { return _file; }

    bool HasKey(std::string_view key);
    std::optional<std::string> GetString(std::string_view key);
    std::string GetString(std::string_view key, std::string_view defaultValue);
    // True once the value is committed (as durably as the store's durability says); false (with an
    // error logged) when it is not.
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

private:
    bool Open();
    bool OpenReadOnly();
    bool CheckAndPrepare();
    void Close();
    bool Prepare(sqlite3_stmt*& stmt, const char* sql);
    bool Run(sqlite3_stmt* stmt, const char* what, std::string_view key);
    void LogError(const char* what, std::string_view key) const;

    std::filesystem::path _file;
    Durability _durability = Durability::PowerCut;
    sqlite3* _db = nullptr;
    bool _damaged = false;
    bool _readOnly = false;
    bool _reportedClosed = false;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
};

}  // namespace Engine

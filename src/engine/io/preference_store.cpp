#include "engine/io/preference_store.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file_ops.h"

namespace Engine {

PreferenceStore::PreferenceStore(const std::filesystem::path& file, Durability durability)
    : _file(file), _durability(durability) {
    if (Open()) return;
    // A file that is not a database (or a damaged one) is kept aside, never deleted, and a fresh
    // store takes its place so that the game can go on saving.
    if (!_damaged) return;
    Close();
    std::vector<std::filesystem::path> kept;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path part = _file.string() + suffix;
        std::error_code ec;
        if (!std::filesystem::exists(part, ec)) continue;
        const auto aside = MoveAside(part);
        if (!aside.empty()) kept.push_back(aside);
    }
    Log::Error("Preference store {} is damaged; kept as {} and a new store is started", _file.string(),
               kept.empty() ? std::string("(could not be moved)") : kept.front().string());
    _damaged = false;
    if (!kept.empty()) Open();
}

namespace {

// An SQLite URI for a file path: the characters that mean something in a URI are escaped.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        if (c == '?' || c == '#' || c == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

bool IsReadOnlyFailure(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

}  // namespace

bool PreferenceStore::Open() {
    if (sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const int rc = sqlite3_extended_errcode(_db);
        sqlite3_close(_db);
        _db = nullptr;
        std::error_code ec;
        if (IsReadOnlyFailure(rc) && std::filesystem::exists(_file, ec)) return OpenReadOnly();
        LogError("open", "");
        return false;
    }
    sqlite3_busy_timeout(_db, 2000);
    // A file we may not write (SQLite then opens it read-only by itself) is read as it is.
    if (sqlite3_db_readonly(_db, "main") == 1) {
        Close();
        return OpenReadOnly();
    }
    // WAL: a commit appends to the log and syncs it once; readers never see a half-written value.
    // synchronous=FULL makes each commit survive a power cut too, not only a killed process.
    // Pages large enough that a progress document is about one page, so a commit appends one frame
    // to the log (takes effect for a new file only). A short log, checkpointed often, keeps being
    // rewritten over the same disk blocks instead of growing: a save then costs about what a plain
    // write + fsync of the document does.
    // Without the power-cut promise, synchronous=NORMAL syncs only at checkpoints (a commit still
    // survives the process), and a longer log (SQLite's default, about 8 MB here) makes those rare.
    const bool syncEach = _durability == Durability::PowerCut;
    const std::string setup = std::string("PRAGMA page_size=8192;"
                                          "PRAGMA journal_mode=WAL;") +
                              (syncEach ? "PRAGMA synchronous=FULL;PRAGMA wal_autocheckpoint=32;"
                                        : "PRAGMA synchronous=NORMAL;PRAGMA wal_autocheckpoint=1000;") +
                              "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);";
    char* message = nullptr;
    const int rc = sqlite3_exec(_db, setup.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        _damaged = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
        const bool readOnly = IsReadOnlyFailure(sqlite3_extended_errcode(_db));
        if (!_damaged && !readOnly) {
            Log::Error("Preference store {}: cannot set up: {}", _file.string(), message ? message : "?");
        }
        sqlite3_free(message);
        Close();
        // A writable file in a folder we may not write: the log files cannot be made beside it.
        return readOnly ? OpenReadOnly() : false;
    }
    return CheckAndPrepare();
}

// Read-only: first as a normal reader (which still sees a log left by a killed run when it can),
// then as an unchanging file (when not even the log's index can be made beside it).
bool PreferenceStore::OpenReadOnly() {
    for (const char* query : {"mode=ro", "immutable=1"}) {
        const std::string uri = FileUri(_file, query);
        if (sqlite3_open_v2(uri.c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
            sqlite3_exec(_db, "SELECT count(*) FROM preferences", nullptr, nullptr, nullptr) == SQLITE_OK) {
            _readOnly = true;
            Log::Warning("Preference store {} can only be read: nothing is saved this run", _file.string());
            return CheckAndPrepare();
        }
        sqlite3_close(_db);
        _db = nullptr;
    }
    LogError("open read-only", "");
    return false;
}

bool PreferenceStore::CheckAndPrepare() {
    // A damaged file can pass the set-up; a quick check reads every page once at start.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        _damaged = !result || std::string_view(result) != "ok";
    } else {
        _damaged = true;
    }
    sqlite3_finalize(check);
    // A damaged file that cannot be written cannot be moved aside either: it stays as it is.
    if (_damaged && _readOnly) {
        Log::Error("Preference store {} is damaged and read-only; it is left as it is", _file.string());
        _damaged = false;
        Close();
        return false;
    }
    if (_damaged) {
        Close();
        return false;
    }
    if (!Prepare(_get, "SELECT value FROM preferences WHERE key = ?1") ||
        !Prepare(_set, "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value") ||
        !Prepare(_delete, "DELETE FROM preferences WHERE key = ?1") ||
        !Prepare(_deleteAll, "DELETE FROM preferences")) {
        LogError("prepare", "");
        Close();
        return false;
    }
    return true;
}

PreferenceStore::~PreferenceStore() { Close(); }

void PreferenceStore::Close() {
    for (sqlite3_stmt** s : {&_get, &_set, &_delete, &_deleteAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

bool PreferenceStore::Prepare(sqlite3_stmt*& stmt, const char* sql) {
    return sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK;
}

void PreferenceStore::LogError(const char* what, std::string_view key) const {
    Log::Error("Preference store {}: {}{}{} failed: {}", _file.string(), what, key.empty() ? "" : " ", key,
               _db ? sqlite3_errmsg(_db) : "not open");
}

bool PreferenceStore::Run(sqlite3_stmt* stmt, const char* what, std::string_view key) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    LogError(what, key);
    return false;
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) {
    if (!_db) return std::nullopt;
    sqlite3_bind_text(_get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> result;
    const int rc = sqlite3_step(_get);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_get, 0));
        result.emplace(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(_get, 0)));
    } else if (rc != SQLITE_DONE) {
        LogError("read", key);
    }
    sqlite3_reset(_get);
    sqlite3_clear_bindings(_get);
    return result;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = GetString(key);
    return v ? std::move(*v) : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) { return GetString(key).has_value(); }

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!_db || _readOnly) {
        // Once is enough: the game retries its saves and would repeat this twice a second.
        if (_reportedClosed) {
        } else if (_readOnly) {
            Log::Error("Preference store {} is read-only: {} is not saved", _file.string(), key);
        } else {
            LogError("write", key);
        }
        _reportedClosed = true;
        return false;
    }
    // A single statement in autocommit mode is one transaction.
    sqlite3_bind_text(_set, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_set, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    return Run(_set, "write", key);
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    if (!_db || _readOnly) return false;
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return Run(_delete, "delete", key);
}

bool PreferenceStore::DeleteAll() {
    if (!_db || _readOnly) return false;
    return Run(_deleteAll, "delete all", "");
}

}  // namespace Engine

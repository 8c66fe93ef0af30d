/*
 * Chooses the data folder and owns the preference store opened inside it. The store is created by
 * the first preferences() call and dropped when the folder or durability changes, so a reference
 * obtained earlier must not be used after such a change.
 */
#include "engine/io/data_folder.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/io/preference_store.h"

namespace Engine {

namespace {
// A variable set to an empty string counts as unset, so the next choice is tried.
const char* NonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}
}  // namespace

std::filesystem::path ResolveDataFolder(std::string_view commandLineValue) {
    if (!commandLineValue.empty()) return std::filesystem::path(commandLineValue);
    if (const char* v = NonEmptyEnv("FORECOURT_DATA_DIR")) return v;
    if (const char* v = NonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(v) / "forecourt";
    if (const char* home = NonEmptyEnv("HOME")) return std::filesystem::path(home) / ".local/share/forecourt";
    // No home at all (a bare service account): the working folder is the only place left.
    return std::filesystem::current_path() / "forecourt-data";
}

Storage::Storage() : _folder(ResolveDataFolder()) {}
Storage::~Storage() = default;

Storage& Storage::Current() { return Runtime::Current().GetOrAddSystem<Storage>(); }

void Storage::SetDataFolder(std::filesystem::path folder) {
    _preferences.reset();
    _folder = std::move(folder);
}

void Storage::SetDurability(Durability durability) {
    // Setting the same durability again leaves an open store, and references to it, alone.
    if (durability == _durability) return;
    _preferences.reset();
    _durability = durability;
}

PreferenceStore& Storage::preferences() {
    if (!_preferences) {
        std::error_code ec;
        // An existing folder is no error here; a real failure is logged and the open is still
        // attempted.
        std::filesystem::create_directories(_folder, ec);
        if (ec) Log::Error("Cannot create the data folder {}: {}", _folder.string(), ec.message());
        _preferences = std::make_unique<PreferenceStore>(_folder / "preferences.sqlite", _durability);
    }
    return *_preferences;
}

}  // namespace Engine

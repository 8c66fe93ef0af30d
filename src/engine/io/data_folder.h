#pragma once
// Where the game keeps what it stores: $XDG_DATA_HOME/forecourt (default ~/.local/share/forecourt),
// unless --data-dir or FORECOURT_DATA_DIR says otherwise. The apps and tests set it on the runtime's
// Storage system; game code asks the system, never the environment.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/system.h"
#include "engine/io/preference_store.h"

namespace Engine {

// The folder from the command line (may be empty), then FORECOURT_DATA_DIR, then the XDG default.
std::filesystem::path ResolveDataFolder(std::string_view commandLineValue = {});

class Storage : public System {
public:
    Storage();
    ~Storage() override;

    static Storage& Current();  // the current runtime's

    // Changing the folder closes the preference store; the next use opens the one in the new folder.
    void SetDataFolder(std::filesystem::path folder);
    const std::filesystem::path& dataFolder() const { return _folder; }
    // Opened (and the folder created) on first use. File "preferences.sqlite" in the data folder.
    PreferenceStore& preferences();
    // How far the store keeps its commits (the game's default: every one synced). A change closes
    // the store; the next use opens it so.
    void SetDurability(Durability durability);
    Durability durability() const { return _durability; }

private:
    std::filesystem::path _folder;
    Durability _durability = Durability::PowerCut;
    std::unique_ptr<PreferenceStore> _preferences;
};

}  // namespace Engine

/*
 * Stores and loads object graphs as files below the data folder. Every public call that takes
 * names first turns them into a path through FilePath or DetermineSavePath, and an empty path
 * means the name was refused, so each caller checks for it before touching the disk. The
 * conversion between graph and bytes sits behind saveLoadMethod(), so Save and Load themselves
 * deal only with paths, files and errors.
 */
#include "game/core/progress/save_load_manager.h"

#include <system_error>

#include "engine/core/log.h"
#include "engine/io/data_folder.h"
#include "engine/io/file_ops.h"

namespace PebblewickGames::Game::Core {

namespace fs = std::filesystem;

std::string SaveLoadManagerMethodBinary::Save(const Engine::Nrbf::Value& objectToSave) {
    return Engine::Nrbf::Write(objectToSave, SaveLoadManager::kLibraryName);
}

std::optional<Engine::Nrbf::Value> SaveLoadManagerMethodBinary::Load(const Engine::Nrbf::Schema& objectType,
                                                                    std::string_view bytes, std::string* error) {
    return Engine::Nrbf::Read(bytes, objectType, error);
}

ISaveLoadManagerMethod& SaveLoadManager::saveLoadMethod() {
    static SaveLoadManagerMethodBinary method;  // stateless
    return method;
}

fs::path SaveLoadManager::DetermineSavePath(std::string_view folderName) {
    // Checked on the name as given, before lexically_normal folds any ".." parts away.
    if (!Engine::IsSafeRelativeFolder(folderName)) {
        Engine::Log::Error("Save folder \"{}\" would leave the data folder; refused", folderName);
        return {};
    }
    // The base and the folder name carry their own separators; the path library folds doubles.
    std::string relative = std::string(_baseFolderName).substr(1) + std::string(folderName);
    // The leading slash of "/PWData/" was cut off above because appending a path that starts with
    // one would replace the data folder instead of extending it. A folder name "Slot" ends up as
    // PWData/Slot below the data folder.
    fs::path folder = Engine::Storage::Current().dataFolder() / relative;
    return folder.lexically_normal();
}

fs::path SaveLoadManager::FilePath(std::string_view fileName, std::string_view folderName) {
    if (!Engine::IsSafeFileName(fileName)) {
        Engine::Log::Error("Save file name \"{}\" is not a plain file name; refused", fileName);
        return {};
    }
    const fs::path folder = DetermineSavePath(folderName);
    // Without this check the file name would be appended to an empty path and point into the
    // working directory.
    if (folder.empty()) return {};
    return folder / std::string(fileName);
}

bool SaveLoadManager::Save(const Engine::Nrbf::Value& saveObject, std::string_view fileName,
                           std::string_view folderName) {
    const fs::path file = FilePath(fileName, folderName);
    if (file.empty()) return false;
    std::error_code ec;
    // A folder that already exists is no error here, so this can run before every save.
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Engine::Log::Error("Cannot create the save folder {}: {}", file.parent_path().string(), ec.message());
        return false;
    }
    std::string error;
    if (!Engine::WriteFileAtomically(file, saveLoadMethod().Save(saveObject), &error)) {
        Engine::Log::Error("Cannot save {}: {}", file.string(), error);
        return false;
    }
    return true;
}

std::optional<Engine::Nrbf::Value> SaveLoadManager::Load(const Engine::Nrbf::Schema& objectType,
                                                        std::string_view fileName, std::string_view folderName) {
    const fs::path file = FilePath(fileName, folderName);
    if (file.empty()) return std::nullopt;
    std::error_code ec;
    // A missing folder or file is the normal case before the first save, so it returns nothing and
    // logs nothing. The error_code overloads answer false instead of throwing.
    if (!fs::is_directory(file.parent_path(), ec) || !fs::is_regular_file(file, ec)) return std::nullopt;
    std::string error;
    auto bytes = Engine::ReadWholeFile(file, &error);
    if (!bytes) {
        Engine::Log::Error("Cannot read {}: {}", file.string(), error);
        // A file that could not be read from disk stays where it is; only one whose content fails
        // to parse is moved aside below.
        return std::nullopt;
    }
    auto graph = saveLoadMethod().Load(objectType, *bytes, &error);
    if (!graph) {
        // Not thrown away: kept next to where it was for a look, and the game goes on without it.
        const fs::path aside = Engine::MoveAside(file);
        Engine::Log::Error("Save file {} is unreadable ({}); kept as {} and treated as absent", file.string(), error,
                           aside.empty() ? std::string("(could not move it)") : aside.string());
    }
    // Empty after a failed parse, so the caller sees the same result as for a missing file.
    return graph;
}

void SaveLoadManager::DeleteSave(std::string_view fileName, std::string_view folderName) {
    const fs::path file = FilePath(fileName, folderName);
    std::error_code ec;
    // Deleting a save that does not exist does nothing, and the error_code keeps file system
    // errors from being thrown.
    if (!file.empty() && fs::exists(file, ec)) fs::remove(file, ec);
}

void SaveLoadManager::DeleteSaveFolder(std::string_view folderName) {
    const fs::path folder = DetermineSavePath(folderName);
    std::error_code ec;
    if (!folder.empty() && fs::exists(folder, ec)) DeleteDirectory(folder);
}

void SaveLoadManager::DeleteDirectory(const fs::path& target_dir) {
    std::string error;
    // The Engine prefix is needed: inside this class the bare name would find this one-argument
    // member instead.
    if (!Engine::DeleteDirectory(target_dir, &error)) Engine::Log::Error("Cannot delete {}: {}", target_dir.string(), error);
}

}  // namespace PebblewickGames::Game::Core

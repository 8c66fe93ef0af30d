#pragma once
// The save library: one serialised object graph per file, below the data folder in "/PWData/".
// Files are replaced whole (temporary file, sync, rename), file and folder names are checked to
// stay inside their folder, and a file that cannot be read is moved aside and treated as absent.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/nrbf.h"

namespace PebblewickGames::Game::Core {

// How a graph becomes bytes; the binary object-graph format is the one in use.
class ISaveLoadManagerMethod {
public:
    virtual ~ISaveLoadManagerMethod() = default;
    virtual std::string Save(const Engine::Nrbf::Value& objectToSave) = 0;
    // The graph, or nothing with `error` set. The expected classes are the object type.
    virtual std::optional<Engine::Nrbf::Value> Load(const Engine::Nrbf::Schema& objectType, std::string_view bytes,
                                                   std::string* error) = 0;
};

class SaveLoadManagerMethodBinary final : public ISaveLoadManagerMethod {
public:
    std::string Save(const Engine::Nrbf::Value& objectToSave) override;
    std::optional<Engine::Nrbf::Value> Load(const Engine::Nrbf::Schema& objectType, std::string_view bytes,
                                           std::string* error) override;
};

class SaveLoadManager {
public:
    static constexpr const char* _baseFolderName = "/PWData/";
    static constexpr const char* _defaultFolderName = "PWSaveLoadManager";
    // The name of the writing library recorded in every file.
    static constexpr const char* kLibraryName = "Forecourt, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    static ISaveLoadManagerMethod& saveLoadMethod();

    // False with an error logged when the names are unsafe or the file cannot be written; the old
    // file is then untouched.
    static bool Save(const Engine::Nrbf::Value& saveObject, std::string_view fileName, std::string_view folderName);
    // Absent when the folder or the file does not exist, or the names are unsafe; also absent (with
    // an error logged and the file moved aside) when the file cannot be read as the expected graph.
    static std::optional<Engine::Nrbf::Value> Load(const Engine::Nrbf::Schema& objectType, std::string_view fileName,
                                                  std::string_view folderName);
    static void DeleteSave(std::string_view fileName, std::string_view folderName);
    static void DeleteSaveFolder(std::string_view folderName);
    static void DeleteDirectory(const std::filesystem::path& target_dir);

    // Data folder + "/PWData/" + folderName + "/"; empty when folderName would leave it.
    static std::filesystem::path DetermineSavePath(std::string_view folderName);

private:
    static std::filesystem::path FilePath(std::string_view fileName, std::string_view folderName);
};

}  // namespace PebblewickGames::Game::Core

#pragma once
// File operations of the data folder, written so that a crash never leaves half a file and a name
// that comes from data never leaves its folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A plain file name: not empty, not "." or "..", no '/', '\\' or NUL.
bool IsSafeFileName(std::string_view name);
// A relative folder below some base: no absolute path, no "..", no NUL. "Achievements/" is fine.
bool IsSafeRelativeFolder(std::string_view folder);

// Writes bytes to a temporary file in the same folder, syncs it, renames it over `file` and syncs
// the folder: readers see the old content or the new one, never a truncated one.
// False with `error` set when any step fails (the old file is then untouched).
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error = nullptr);

// Removes a folder with everything below it, read-only files included. False when something stays.
bool DeleteDirectory(const std::filesystem::path& folder, std::string* error = nullptr);

// Keeps unreadable data for a human to look at instead of throwing it away: writes `bytes` to
// "<stem>-unreadable-<UTC time><extension>" in `folder` (a counter is added if that name is taken).
// Returns the new file, or an empty path when it could not be written.
std::filesystem::path KeepAside(const std::filesystem::path& folder, std::string_view stem,
                                std::string_view extension, std::string_view bytes);
// The same for an existing file: renames it next to itself. Empty path when that failed.
std::filesystem::path MoveAside(const std::filesystem::path& file);

}  // namespace Engine

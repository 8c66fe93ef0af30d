#pragma once
// A fresh data folder for one benchmark run, so a run never starts from a game another run saved.
// It is removed, with what the run saved in it, when the process exits.
#include <filesystem>
#include <string>

namespace Bench {

std::filesystem::path FreshDataFolder(const std::string& prefix);

}  // namespace Bench

#include "support/bench_data_folder.h"

#include <memory>
#include <vector>

#include "support/temp_dir.h"

namespace Bench {

std::filesystem::path FreshDataFolder(const std::string& prefix) {
    // Destroyed at exit, which removes each folder.
    static std::vector<std::unique_ptr<Testing::TempDir>> folders;
    folders.push_back(std::make_unique<Testing::TempDir>(prefix));
    return folders.back()->path();
}

}  // namespace Bench

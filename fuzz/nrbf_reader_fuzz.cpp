// The binary object-graph reader behind the achievement file: any bytes are a graph or an error
// naming the byte, never a crash, and a graph that reads writes bytes that read again.
#include <string>

#include "engine/io/nrbf.h"
#include "fuzz_support.h"
#include "game/core/progress/save_load_manager.h"
#include "game/core/progress/serialized_achievement.h"

using PebblewickGames::Game::Core::SaveLoadManager;
using PebblewickGames::Game::Core::SerializedAchievementManager;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& schema = SerializedAchievementManager::Schema();
    std::string error;
    const auto graph = Engine::Nrbf::Read(Fuzz::Text(data, size), schema, &error);
    if (!graph) return 0;
    SerializedAchievementManager::FromGraph(*graph);
    if (graph->kind != Engine::Nrbf::Value::Kind::Class) return 0;
    const std::string bytes = Engine::Nrbf::Write(*graph, SaveLoadManager::kLibraryName);
    if (!Engine::Nrbf::Read(bytes, schema, &error)) Fuzz::Broken("a graph that was read writes bytes that read again");
    return 0;
}

// The stored progress document reader: any text under "PlayerData" is read or refused, never a
// crash, and whatever reads well writes a document that reads back as the same tree.
#include "fuzz_support.h"
#include "game/core/progress/player_data.h"

using PebblewickGames::Game::Core::PlayerData;
using PebblewickGames::Game::Core::PlayerDataFromJson;
using PebblewickGames::Game::Core::PlayerDataToJson;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlayerData read;
    std::string error;
    if (!PlayerDataFromJson(Fuzz::Text(data, size), read, &error)) return 0;
    const std::string written = PlayerDataToJson(read);
    PlayerData again;
    if (!PlayerDataFromJson(written, again, &error)) Fuzz::Broken("a written document reads back");
    if (PlayerDataToJson(again) != written) Fuzz::Broken("a document read back writes the same text");
    return 0;
}

#include "game/core/progress/player_data.h"

#include "engine/io/json_mapper.h"

namespace PebblewickGames::Game::Core {

std::string PlayerDataToJson(const PlayerData& data) { return Engine::Json::ToJsonText(data); }

bool PlayerDataFromJson(std::string_view text, PlayerData& out, std::string* error) {
    PlayerData fresh;  // members absent from the text keep their construction values
    if (!Engine::Json::FromJsonText(text, fresh, error)) return false;
    out = std::move(fresh);
    return true;
}

}  // namespace PebblewickGames::Game::Core

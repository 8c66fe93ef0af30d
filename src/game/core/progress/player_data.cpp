#include "game/core/progress/player_data.h"

#include <vector>

#include "engine/io/json_mapper.h"

namespace PebblewickGames::Game::Core {

namespace {

// Collects the member names of a record's Map.
struct MemberNames {
    std::vector<const char*> names;
    template <class F>
    void operator()(const char* name, const F&) { names.push_back(name); }
};

// Every save writes every member of the tree. An object holding none of them (`{}`, or another
// program's document under our key) is not progress: reading it as a new game would throw away the
// player's last good copy with it.
bool HasAnyPlayerDataMember(const Engine::Json::ordered_json& doc) {
    MemberNames members;
    PlayerData{}.Map(members);
    for (const char* name : members.names) {
        const auto it = doc.find(name);
        if (it != doc.end() && !it->is_null()) return true;
    }
    return false;
}

}  // namespace

std::string PlayerDataToJson(const PlayerData& data) { return Engine::Json::ToJsonText(data); }

bool PlayerDataFromJson(std::string_view text, PlayerData& out, std::string* error) {
    const auto doc = Engine::Json::ParseText(text, error);
    if (!doc) return false;
    if (doc->is_object() && !HasAnyPlayerDataMember(*doc)) {
        if (error) *error = "none of the members of a saved game (LevelIndex, Items, ...) is in the document";
        return false;
    }
    PlayerData fresh;  // members absent from the text keep their construction values
    if (!Engine::Json::FromJson(*doc, fresh, error)) return false;
    out = std::move(fresh);
    return true;
}

}  // namespace PebblewickGames::Game::Core

#pragma once
// Remote values that are JSON of a plain record (the "Upgrades" tables): the members present in
// the value overwrite the record's, all or nothing. Include in .cpp files (pulls in nlohmann/json.hpp).
#include <string>
#include <string_view>

#include "engine/io/json_mapper.h"
#include "game/core/services/remote_config.h"

namespace PebblewickGames::Game::Core {

template <class T>
bool RemoteConfigOverwrite(std::string_view key, T& record) {
    return RemoteConfig::RemoteConfigApply<T>(key, record, [](std::string_view json, T& into, std::string& error) {
        return Engine::Json::FromJsonText(json, into, &error);
    });
}

}  // namespace PebblewickGames::Game::Core

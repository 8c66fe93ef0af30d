/*
 * Converts the global settings to and from JSON, using the same five keys in both directions.
 */
#include "game/core/flow/game_settings.h"

#include <nlohmann/json.hpp>

namespace PebblewickGames::Game::Core {

void to_json(nlohmann::ordered_json& j, const GameSettings& s) {
    // An ordered object keeps its keys in the order they are listed here.
    j = nlohmann::ordered_json{{"TargetFrameRateiOS", s.TargetFrameRateiOS},
                               {"TargetFrameRateAndroid", s.TargetFrameRateAndroid},
                               {"IOSAppId", s.IOSAppId},
                               {"AndroidAppId", s.AndroidAppId},
                               {"IOSStoreHost", s.IOSStoreHost}};
}

// Members that are absent keep their values.
void from_json(const nlohmann::ordered_json& j, GameSettings& s) {
    // The current value serves as the default, so a partial object overrides only what it names. A
    // key that is present with an unsuitable type throws instead of falling back.
    s.TargetFrameRateiOS = j.value("TargetFrameRateiOS", s.TargetFrameRateiOS);
    s.TargetFrameRateAndroid = j.value("TargetFrameRateAndroid", s.TargetFrameRateAndroid);
    s.IOSAppId = j.value("IOSAppId", s.IOSAppId);
    s.AndroidAppId = j.value("AndroidAppId", s.AndroidAppId);
    s.IOSStoreHost = j.value("IOSStoreHost", s.IOSStoreHost);
}

}  // namespace PebblewickGames::Game::Core

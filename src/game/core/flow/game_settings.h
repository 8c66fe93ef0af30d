#pragma once
// Global settings the game applies at start: frame rates and store ids.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace PebblewickGames::Game::Core {

struct GameSettings {
    int TargetFrameRateiOS = 30;
    int TargetFrameRateAndroid = 30;
    std::string IOSAppId;
    std::string AndroidAppId;
    std::string IOSStoreHost;  // host of the other platform's store links, from the settings data

    // Store links built from the ids; nothing in the game opens them yet.
    std::string IOSAppURI() const { return "itms-apps://" + IOSStoreHost + "/app/id" + IOSAppId; }
    std::string AndroidAppURI() const { return "market://details?id=" + AndroidAppId; }
};

void to_json(nlohmann::ordered_json& j, const GameSettings& s);
void from_json(const nlohmann::ordered_json& j, GameSettings& s);

}  // namespace PebblewickGames::Game::Core

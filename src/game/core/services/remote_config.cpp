#include "game/core/services/remote_config.h"

#include "engine/core/log.h"
#include "engine/services/remote_settings.h"
#include "library/utils/animation_curve_serializer.h"

namespace PebblewickGames::Game::Core {

bool RemoteConfig::IsEnabled() { return Engine::RemoteSettings::Current().enabled(); }
void RemoteConfig::SetEnabled(bool enabled) { Engine::RemoteSettings::Current().SetEnabled(enabled); }

std::string RemoteConfig::RemoteConfigGet(std::string_view key, std::string_view defaultValue) {
    return Engine::RemoteSettings::Current().GetString(key, defaultValue);
}
int RemoteConfig::RemoteConfigGetInt(std::string_view key, int defaultValue) {
    return Engine::RemoteSettings::Current().GetInt(key, defaultValue);
}
float RemoteConfig::RemoteConfigGetFloat(std::string_view key, float defaultValue) {
    return Engine::RemoteSettings::Current().GetFloat(key, defaultValue);
}
bool RemoteConfig::RemoteConfigGetBool(std::string_view key, bool defaultValue) {
    return Engine::RemoteSettings::Current().GetBool(key, defaultValue);
}

bool RemoteConfig::RemoteConfigGetCurve(std::string_view baseName, Library::Utils::AnimationCurve& curve) {
    const std::string key = std::string(baseName) + "_AnimationCurve";
    const std::string json = RemoteConfigGet(key, "");
    if (json.empty()) return false;
    return Library::Utils::AnimationCurveSerializer::ApplyCurveFromJSON(key, json, curve);
}

void RemoteConfig::WarnUnparsable(std::string_view key, const std::string& error) {
    Engine::Log::Warning("Remote setting \"{}\" cannot be parsed ({}); the scene values are kept", key, error);
}

}  // namespace PebblewickGames::Game::Core

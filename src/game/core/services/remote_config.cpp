/*
 * Reads settings from Engine::RemoteSettings, with the caller's scene value as the fallback.
 * Numbers pass through ReadInRange, which accepts a remote value only inside the range carried by
 * its key; strings and booleans are passed on unchecked. Keys with a placeholder are completed by
 * FormatKey first, and curves arrive as JSON text under a derived key.
 */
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
namespace {

// Only a value the remote gave is checked: a scene value is the designer's and stays as it is.
int ReadNumber(std::string_view key, int defaultValue) { return Engine::RemoteSettings::Current().GetInt(key, defaultValue); }
float ReadNumber(std::string_view key, float defaultValue) {
    return Engine::RemoteSettings::Current().GetFloat(key, defaultValue);
}

template <class T>
T ReadInRange(std::string_view key, const RemoteNumber<T>& range, T defaultValue) {
    // Without this exit a scene value outside the range would be logged as a bad remote one.
    if (!Engine::RemoteSettings::Current().Has(key)) return defaultValue;
    const T value = ReadNumber(key, defaultValue);
    // Both ends are allowed, and a NaN fails the comparison. A value outside is not clamped: with
    // a range of 1 to 10 and a default of 5, a remote 12 gives 5, not 10.
    if (value >= range.min && value <= range.max) return value;
    Engine::Log::Warning("Remote setting \"{}\" = {} is outside {} .. {}; {} is used", key, value, range.min, range.max,
                         defaultValue);
    return defaultValue;
}

}  // namespace

std::string RemoteConfig::FormatKey(std::string_view pattern, std::string_view argument) {
    std::string key(pattern);
    // Only the first placeholder is replaced, 3 being its length: "Price_{0}" with "Car" gives
    // "Price_Car". A pattern without one is returned unchanged.
    if (const auto at = key.find("{0}"); at != std::string::npos) key.replace(at, 3, argument);
    return key;
}

int RemoteConfig::RemoteConfigGetInt(const RemoteNumber<int>& key, int defaultValue) {
    // The key goes in twice, as the name to look up and as the range to check against.
    return ReadInRange(key.key, key, defaultValue);
}
int RemoteConfig::RemoteConfigGetInt(const RemoteNumber<int>& key, std::string_view argument, int defaultValue) {
    // The formatted key is a temporary that lives until ReadInRange returns, so viewing it there
    // is valid.
    return ReadInRange(FormatKey(key.key, argument), key, defaultValue);
}
float RemoteConfig::RemoteConfigGetFloat(const RemoteNumber<float>& key, float defaultValue) {
    return ReadInRange(key.key, key, defaultValue);
}
float RemoteConfig::RemoteConfigGetFloat(const RemoteNumber<float>& key, std::string_view argument,
                                         float defaultValue) {
    return ReadInRange(FormatKey(key.key, argument), key, defaultValue);
}
bool RemoteConfig::RemoteConfigGetBool(std::string_view key, bool defaultValue) {
    return Engine::RemoteSettings::Current().GetBool(key, defaultValue);
}

bool RemoteConfig::RemoteConfigGetCurve(std::string_view baseName, Library::Utils::AnimationCurve& curve) {
    const std::string key = std::string(baseName) + "_AnimationCurve";
    const std::string json = RemoteConfigGet(key, "");
    // A missing setting and an empty one look the same here; both leave the curve untouched.
    if (json.empty()) return false;
    return Library::Utils::AnimationCurveSerializer::ApplyCurveFromJSON(key, json, curve);
}

// Only logs; keeping the scene values is up to the caller.
void RemoteConfig::WarnUnparsable(std::string_view key, const std::string& error) {
    Engine::Log::Warning("Remote setting \"{}\" cannot be parsed ({}); the scene values are kept", key, error);
}

}  // namespace PebblewickGames::Game::Core

#pragma once
// Remote settings as game code reads them: each component reads its keys once, with its scene value
// as the default, and stores the result in the same field. A missing key, the global switch off or a
// value of the wrong type gives the default.
#include <functional>
#include <string>
#include <string_view>

namespace PebblewickGames::Library::Utils {
class AnimationCurve;
}

namespace PebblewickGames::Game::Core {

// A remote number's key (which may hold {0}) with the values the game can play with; the keys
// themselves are declared in remote_keys.h.
template <class T>
struct RemoteNumber {
    std::string_view key;
    T min;
    T max;
};

class RemoteConfig {
public:
    // The global switch (the ads manager's _isRemoteConfigEnabled); off: every read gives its default.
    static bool IsEnabled();
    static void SetEnabled(bool enabled);

    static std::string RemoteConfigGet(std::string_view key, std::string_view defaultValue);
    // Numbers: a value outside the key's range is a warning and gives the default. The second forms
    // replace {0} in the key with `argument` (a zone id or an area name).
    static int RemoteConfigGetInt(const RemoteNumber<int>& key, int defaultValue);
    static int RemoteConfigGetInt(const RemoteNumber<int>& key, std::string_view argument, int defaultValue);
    static float RemoteConfigGetFloat(const RemoteNumber<float>& key, float defaultValue);
    static float RemoteConfigGetFloat(const RemoteNumber<float>& key, std::string_view argument, float defaultValue);
    // The key with {0} replaced.
    static std::string FormatKey(std::string_view pattern, std::string_view argument);
    static bool RemoteConfigGetBool(std::string_view key, bool defaultValue);

    // A structured value (curve JSON, the "Upgrades" tables) read all or nothing: an empty or missing
    // value leaves `target` as it was; otherwise `parse` fills a copy, and only when it succeeds does
    // the copy replace `target`. A failure is a warning naming the key and the reason.
    template <class T>
    static bool RemoteConfigApply(std::string_view key, T& target,
                                  const std::function<bool(std::string_view json, T& into, std::string& error)>& parse) {
        const std::string json = RemoteConfigGet(key, "");
        if (json.empty()) return false;
        T copy = target;
        std::string error;
        if (!parse(json, copy, error)) {
            WarnUnparsable(key, error);
            return false;
        }
        target = std::move(copy);
        return true;
    }

    // A tuning curve from "<baseName>_AnimationCurve": an empty or missing value leaves the curve as
    // it was, and so does text that is not curve JSON (with a warning).
    static bool RemoteConfigGetCurve(std::string_view baseName, Library::Utils::AnimationCurve& curve);

private:
    static void WarnUnparsable(std::string_view key, const std::string& error);
};

}  // namespace PebblewickGames::Game::Core

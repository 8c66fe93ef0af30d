// The remote settings reader: any file is used or refused whole, and every key of it, read as each
// type, as a range-checked number and as a curve, gives a value or the default.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/runtime.h"
#include "engine/services/remote_settings.h"
#include "fuzz_support.h"
#include "game/core/services/remote_config.h"
#include "game/core/services/remote_keys.h"
#include "library/utils/animation_curve.h"

namespace Core = PebblewickGames::Game::Core;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine::Runtime runtime;
    const std::string_view text = Fuzz::Text(data, size);
    auto source = std::make_unique<Engine::FileRemoteSettings>();
    const bool used = source->AddText(text, "fuzz");
    Engine::RemoteSettings::Current().SetSource(std::move(source));
    if (!used) return 0;
    // The keys are the file's own: the reader was given exactly these.
    const auto doc = Engine::Json::ParseText(text);
    if (!doc || !doc->is_object()) Fuzz::Broken("a file the settings used parses as an object");
    std::vector<std::string> keys;
    for (const auto& item : doc->items()) keys.push_back(item.key());
    for (const std::string& key : keys) {
        const Core::RemoteNumber<int> wholeNumber{key, -100, 100};
        const Core::RemoteNumber<float> number{key, -1.5f, 1e6f};
        const int i = Core::RemoteConfig::RemoteConfigGetInt(wholeNumber, 7);
        if (i < -100 || i > 100) Fuzz::Broken("a ranged whole number stays in its range");
        const float f = Core::RemoteConfig::RemoteConfigGetFloat(number, 0.5f);
        if (!(f >= -1.5f && f <= 1e6f)) Fuzz::Broken("a ranged number stays in its range");
        Core::RemoteConfig::RemoteConfigGetBool(key, false);
        Core::RemoteConfig::RemoteConfigGet(key, "");
        PebblewickGames::Library::Utils::AnimationCurve curve;
        if (key.size() > 15 && key.ends_with("_AnimationCurve")) {
            Core::RemoteConfig::RemoteConfigGetCurve(key.substr(0, key.size() - 15), curve);
        }
    }
    Core::RemoteConfig::RemoteConfigGetFloat(Core::RemoteKeys::PlayerRunSpeed, 4);
    return 0;
}

#pragma once
// Remote settings for a test: the current runtime reads exactly this JSON object ("{}": no remote
// values at all), never the assets' remote_config.json.
#include <memory>
#include <string_view>

#include "engine/services/remote_settings.h"

namespace Testing {

inline void UseRemoteSettings(std::string_view json) {
    auto source = std::make_unique<Engine::FileRemoteSettings>();
    source->AddText(json, "test remote settings");
    Engine::RemoteSettings::Current().SetSource(std::move(source));
}

}  // namespace Testing

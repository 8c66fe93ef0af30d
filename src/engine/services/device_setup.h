#pragma once
// What both apps do right after making the runtime: where the saves go (--data-dir, else
// FORECOURT_DATA_DIR, else the XDG data folder) and where remote settings come from (the assets'
// remote_config.json, then --remote-config FILE on top).
#include <string_view>

namespace Engine {

void SetUpDeviceServices(std::string_view dataDirOption, std::string_view remoteConfigOption);

}  // namespace Engine

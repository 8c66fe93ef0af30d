/*
 * Points storage at the resolved data folder, logs that folder, then loads remote settings from
 * the assets file and the optional override. An empty remoteConfigOption becomes an empty path,
 * which Load takes as no override.
 */
#include "engine/services/device_setup.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/io/data_folder.h"
#include "engine/services/remote_settings.h"

namespace Engine {

void SetUpDeviceServices(std::string_view dataDirOption, std::string_view remoteConfigOption) {
    auto& storage = Storage::Current();
    storage.SetDataFolder(ResolveDataFolder(dataDirOption));
    Log::Info("Data folder: {}", storage.dataFolder().string());
    RemoteSettings::Current().Load(Runtime::Current().AssetPath("remote_config.json"),
                                   std::filesystem::path(remoteConfigOption));
}

}  // namespace Engine

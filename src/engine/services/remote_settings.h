#pragma once
// Remote settings: balancing values that replace scene values at creation. This stand-in for the
// publisher's remote-configuration SDK reads assets/remote_config.json and, on top of it, an optional
// override file (--remote-config FILE). Look-ups are synchronous, by key, with a default; a missing
// key, a disabled switch or a value of the wrong type gives the default (the last with a warning).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/system.h"

namespace Engine {

// Where the values come from; a real SDK would be another source.
class RemoteSettingsSource {
public:
    virtual ~RemoteSettingsSource() = default;
    // The raw value of a key, or nullptr.
    virtual const nlohmann::ordered_json* Find(std::string_view key) const = 0;
};

// Values from JSON files: one object of key -> value; later files win.
class FileRemoteSettings final : public RemoteSettingsSource {
public:
    FileRemoteSettings();
    ~FileRemoteSettings() override;
    // False (with the reason logged) when the file is missing or not a JSON object; nothing of it is used then.
    bool AddFile(const std::filesystem::path& file, bool required);
    // For tests and tools: the same from text.
    bool AddText(std::string_view text, std::string_view origin);
    const nlohmann::ordered_json* Find(std::string_view key) const override;

private:
    std::unique_ptr<nlohmann::ordered_json> _values;
};

class RemoteSettings : public System {
public:
    RemoteSettings();
    ~RemoteSettings() override;

    // The current runtime's. Unless Load or SetSource ran first, the first look-up loads
    // remote_config.json from the runtime's assets.
    static RemoteSettings& Current();

    // The assets file is expected (a warning if absent); the override file must exist if given:
    // false when it does not (the values are then the assets file's). An unreadable file is an error
    // and none of its values are used.
    bool Load(const std::filesystem::path& assetsFile, const std::filesystem::path& overrideFile = {});
    void SetSource(std::unique_ptr<RemoteSettingsSource> source);

    // The global switch: when off, every look-up returns its default.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool on) { _enabled = on; }

    bool Has(std::string_view key);
    std::string GetString(std::string_view key, std::string_view defaultValue);
    int GetInt(std::string_view key, int defaultValue);
    float GetFloat(std::string_view key, float defaultValue);
    bool GetBool(std::string_view key, bool defaultValue);

private:
    const nlohmann::ordered_json* Lookup(std::string_view key);

    std::unique_ptr<RemoteSettingsSource> _source;
    bool _enabled = true;
};

}  // namespace Engine

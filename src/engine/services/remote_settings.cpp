/*
 * Merges JSON files into one key-to-value object and answers typed look-ups from it. The getters
 * go through Lookup, which honours the switch and loads the assets file on first use if no source
 * is set. Each getter then checks the stored type and range itself, and a value that does not fit
 * gives a warning and the caller's default. Values are read from the source at each call, so a new
 * source takes effect at the next look-up.
 */
#include "engine/services/remote_settings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {

using ordered_json = nlohmann::ordered_json;

// Starts as an empty object rather than JSON null, so look-ups work before any file is added.
FileRemoteSettings::FileRemoteSettings() : _values(std::make_unique<ordered_json>(ordered_json::object())) {}
FileRemoteSettings::~FileRemoteSettings() = default;

// The required flag changes only how a missing file is logged; the result is false either way.
bool FileRemoteSettings::AddFile(const std::filesystem::path& file, bool required) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (required) Log::Error("Remote settings: cannot open {}", file.string());
        else Log::Warning("Remote settings: {} not found; scene values are used", file.string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return AddText(text.str(), file.string());
}

// Text is parsed and checked in full before anything is merged, so a bad file leaves the values of
// earlier files as they were.
bool FileRemoteSettings::AddText(std::string_view text, std::string_view origin) {
    std::string why;
    std::optional<ordered_json> doc = Json::ParseText(text, &why);
    if (!doc) {
        Log::Error("Remote settings: {} cannot be read ({}); none of its values are used", origin, why);
        return false;
    }
    ordered_json& parsed = *doc;
    if (!parsed.is_object()) {
        Log::Error("Remote settings: {} must hold one JSON object of key -> value; none of it is used", origin);
        return false;
    }
    // Keys are replaced whole, not merged inside: {"a":{"x":1}} followed by {"a":{"y":2}} leaves a
    // with y only.
    for (auto& [key, value] : parsed.items()) (*_values)[key] = std::move(value);
    return true;
}

// The pointer leads into _values, so it must not be kept across a later AddText or the end of this
// source.
const ordered_json* FileRemoteSettings::Find(std::string_view key) const {
    auto it = _values->find(key);
    return it == _values->end() ? nullptr : &*it;
}

RemoteSettings::RemoteSettings() = default;
RemoteSettings::~RemoteSettings() = default;

RemoteSettings& RemoteSettings::Current() { return Runtime::Current().GetOrAddSystem<RemoteSettings>(); }

// Builds a complete new source before replacing the old one. The result tells only whether a given
// override is a regular file; one that exists but does not parse is logged and still gives true.
bool RemoteSettings::Load(const std::filesystem::path& assetsFile, const std::filesystem::path& overrideFile) {
    auto files = std::make_unique<FileRemoteSettings>();
    files->AddFile(assetsFile, false);
    bool found = true;
    if (!overrideFile.empty()) {
        std::error_code ec;
        // The error_code form gives false on a file system error instead of throwing.
        found = std::filesystem::is_regular_file(overrideFile, ec);
        // Called even when the file was not found, so that AddFile logs the error.
        files->AddFile(overrideFile, true);
    }
    _source = std::move(files);
    return found;
}

void RemoteSettings::SetSource(std::unique_ptr<RemoteSettingsSource> source) { _source = std::move(source); }

const ordered_json* RemoteSettings::Lookup(std::string_view key) {
    // Tested before the lazy load, so a disabled system reads no file.
    if (!_enabled) return nullptr;
    if (!_source) Load(Runtime::Current().AssetPath("remote_config.json"));
    return _source->Find(key);
}

// A key holding JSON null counts as present, though each typed getter warns and returns its
// default for it.
bool RemoteSettings::Has(std::string_view key) { return Lookup(key) != nullptr; }

namespace {

void WrongType(std::string_view key, const ordered_json& v, const char* wanted) {
    Log::Warning("Remote settings: \"{}\" is {} where {} is expected; the default is used", key, Json::Abbreviate(v),
                 wanted);
}

// The SDK keeps values as text; numbers written as strings are what a console often sends.
template <class T>
bool ParseText(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    // The whole string must be used up: "12" parses, while "12abc", " 12" and an empty string
    // fail, as does a number too large for T.
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

std::string RemoteSettings::GetString(std::string_view key, std::string_view defaultValue) {
    const ordered_json* v = Lookup(key);
    if (!v) return std::string(defaultValue);
    // Text is returned without its JSON quotes. Numbers, booleans and null are not turned into
    // text; they end in the warning below.
    if (v->is_string()) return v->get<std::string>();
    // Structured values (curves, upgrade tables) may be written as JSON rather than as JSON text.
    if (v->is_object() || v->is_array()) return v->dump();
    WrongType(key, *v, "text");
    return std::string(defaultValue);
}

int RemoteSettings::GetInt(std::string_view key, int defaultValue) {
    const ordered_json* v = Lookup(key);
    if (!v) return defaultValue;
    if (v->is_number_integer() || v->is_number_unsigned()) {
        // Large unsigned values are refused before the signed read: 18446744073709551615 would
        // come out of it as -1 and pass the range test.
        if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            WrongType(key, *v, "a 32-bit whole number");
            return defaultValue;
        }
        const auto i = v->get<std::int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
    } else if (v->is_number_float()) {
        const double d = v->get<double>();
        // A float counts only if it is whole: 3.0 gives 3, 2.5 gives the default. The range is
        // tested first because casting an out-of-range double to int is undefined.
        if (std::floor(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
    } else if (v->is_string()) {
        int parsed = 0;
        // Text such as "2.5" fails here, since integer parsing stops at the point.
        if (ParseText(v->get<std::string>(), parsed)) return parsed;
    }
    WrongType(key, *v, "a 32-bit whole number");
    return defaultValue;
}

float RemoteSettings::GetFloat(std::string_view key, float defaultValue) {
    const ordered_json* v = Lookup(key);
    if (!v) return defaultValue;
    double d = 0;
    bool ok = false;
    if (v->is_number()) {
        d = v->get<double>();
        ok = true;
    } else if (v->is_string()) {
        ok = ParseText(v->get<std::string>(), d);
    }
    // Parsed text can be "inf" or "nan", and a double can exceed float: 1e39 is refused because
    // float ends near 3.4e38.
    if (ok && std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
    WrongType(key, *v, "a finite number");
    return defaultValue;
}

bool RemoteSettings::GetBool(std::string_view key, bool defaultValue) {
    const ordered_json* v = Lookup(key);
    if (!v) return defaultValue;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_string()) {
        const std::string s = v->get<std::string>();
        // Only these spellings are accepted; "TRUE", "1" and the number 1 give the default.
        if (s == "true" || s == "True") return true;
        if (s == "false" || s == "False") return false;
    }
    WrongType(key, *v, "true or false");
    return defaultValue;
}

}  // namespace Engine

#include "engine/core/json_text.h"

#include <vector>

#include <nlohmann/json.hpp>

namespace Engine::Json {

namespace {

// One open bracket of the text being scanned.
struct Level {
    bool isObject = false;
    bool expectKey = false;  // objects: the next string is a member name
    std::string key;         // objects: the member being read
    std::size_t index = 0;   // arrays: the element being read
};

std::string PathOf(const std::vector<Level>& levels) {
    std::string path;
    for (const Level& l : levels) {
        if (l.isObject) {
            if (l.key.empty()) break;  // opened but no member yet
            if (!path.empty()) path += '.';
            path += l.key;
        } else {
            path += '[' + std::to_string(l.index) + ']';
        }
    }
    return path.empty() ? "document" : path;
}

}  // namespace

std::optional<std::string> FindTooDeep(std::string_view text, int maxDepth) {
    std::vector<Level> levels;
    bool inString = false;
    bool escaped = false;
    bool readingKey = false;
    std::string key;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
                if (readingKey) levels.back().key = key;
                readingKey = false;
                continue;
            }
            if (readingKey && key.size() < 64) key += c;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            readingKey = !levels.empty() && levels.back().isObject && levels.back().expectKey;
            if (readingKey) {
                levels.back().expectKey = false;
                key.clear();
            }
            break;
        case '{':
        case '[':
            if (static_cast<int>(levels.size()) >= maxDepth) {
                return PathOf(levels) + ": nested deeper than " + std::to_string(maxDepth) + " levels";
            }
            levels.push_back({c == '{', c == '{', "", 0});
            break;
        case '}':
        case ']':
            if (!levels.empty()) levels.pop_back();
            break;
        case ',':
            if (!levels.empty()) {
                if (levels.back().isObject) levels.back().expectKey = true;
                else ++levels.back().index;
            }
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::ordered_json> ParseText(std::string_view text, std::string* error) {
    if (text.size() > kMaxJsonBytes) {
        if (error) *error = "larger than " + std::to_string(kMaxJsonBytes >> 20) + " MiB";
        return std::nullopt;
    }
    if (auto deep = FindTooDeep(text)) {
        if (error) *error = *deep;
        return std::nullopt;
    }
    try {
        return nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // parse_error for broken text, out_of_range for numbers such as 1e400.
        if (error) *error = std::string("not valid JSON: ") + e.what();
    }
    return std::nullopt;
}

std::string Abbreviate(const nlohmann::ordered_json& value, std::size_t maxChars) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > maxChars) text = text.substr(0, maxChars) + "...";
    return text;
}

}  // namespace Engine::Json

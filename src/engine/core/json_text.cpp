/*
 * Checks outside JSON text before the parser may build anything from it. ParseText tests the size,
 * then FindBeyondLimits walks the raw characters once with a stack of open brackets, and only text
 * that passes both reaches the library. The stack also remembers the current member name or
 * element index of each level, from which the path in the message is made. Refusals and parse
 * errors come back as an absent result plus an optional message.
 */
#include "engine/core/json_text.h"

#include <cmath>
#include <cstdlib>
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

// The member path of the innermost open level; deep paths are cut after a few steps.
std::string PathOf(const std::vector<Level>& levels) {
    // With "Quantity" being read in the third element of the array under "Items", this gives
    // Items[2].Quantity: names are joined by dots, while an index follows directly.
    constexpr std::size_t kShownLevels = 8;
    std::string path;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (i == kShownLevels) {
            path += "...";
            break;
        }
        const Level& l = levels[i];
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

// Overflow only: a tiny number such as 1e-400 reads as 0, as any JSON reader takes it.
bool IsBeyondDouble(std::string_view number) {
    // strtod needs a terminated string, which a view into the text is not, hence the copy.
    // Overflow gives infinity; when nothing can be read, as for a lone minus sign, end stays at
    // the start and the parser is left to complain.
    const std::string text(number);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && std::isinf(value);
}

}  // namespace

std::optional<std::string> FindBeyondLimits(std::string_view text, int maxDepth) {
    std::vector<Level> levels;
    bool inString = false;
    bool escaped = false;
    bool readingKey = false;
    std::string key;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
                // readingKey is set only inside an object, and no level opens or closes within a
                // string, so levels cannot be empty here.
                if (readingKey) levels.back().key = key;
                readingKey = false;
                continue;
            }
            // Names are kept raw, escapes included, and cut at 64 characters, since they serve
            // only the message.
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
            // Tested before the push: with a limit of 2 the third open bracket is refused, and the
            // path names the place that holds it.
            if (static_cast<int>(levels.size()) >= maxDepth) {
                return PathOf(levels) + ": nested deeper than " + std::to_string(maxDepth) + " levels";
            }
            levels.push_back({c == '{', c == '{', "", 0});
            break;
        case '}':
        case ']':
            // A stray closing bracket is passed over here; judging syntax is the parser's work.
            if (!levels.empty()) levels.pop_back();
            break;
        case ',':
            if (!levels.empty()) {
                if (levels.back().isObject) levels.back().expectKey = true;
                else ++levels.back().index;
            }
            break;
        default:
            if (c == '-' || (c >= '0' && c <= '9')) {
                const std::size_t end = text.find_first_not_of("0123456789+-.eE", i);
                const std::string_view number = text.substr(i, end == std::string_view::npos ? end : end - i);
                if (IsBeyondDouble(number)) {
                    return PathOf(levels) + ": the number " + std::string(number.substr(0, 40)) +
                           " is beyond the range of a double";
                }
                // The loop adds one more, so this stops on the number's last character and the
                // comma or bracket after it is still seen.
                i += number.size() - 1;
            }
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
    if (auto beyond = FindBeyondLimits(text)) {
        if (error) *error = *beyond;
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
    // Invalid UTF-8 is replaced, because dump would otherwise throw on it.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > maxChars) text = text.substr(0, maxChars) + "...";
    return text;
}

}  // namespace Engine::Json

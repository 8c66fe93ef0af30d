#pragma once
// The one way outside JSON text becomes a document: scenes, prefabs, the build list, the stored
// progress and the remote settings all come through here. Text nested deeper than kMaxJsonDepth or
// longer than kMaxJsonBytes is refused before anything is built from it (a document built from deep
// nesting is copied, printed and freed recursively, and a hostile file would overflow the stack),
// and every failure of the parser, numbers beyond a double included, is an error, never a throw.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Engine::Json {

// Real documents nest a handful of levels (a scene: objects, entry, components, fields, value).
inline constexpr int kMaxJsonDepth = 64;
// The largest scene is a few hundred kilobytes; a progress document a few.
inline constexpr std::size_t kMaxJsonBytes = std::size_t{32} << 20;

// The first place where the text nests deeper than `maxDepth` or holds a number beyond a double
// (1e400), as "member path: reason" ("Items[0].Quantity: ..."), or absent when there is none. Only
// what lies outside strings counts; the text need not be valid JSON.
std::optional<std::string> FindBeyondLimits(std::string_view text, int maxDepth = kMaxJsonDepth);

// The parsed document, or absent with `error` saying why (for deep text: the member and the limit).
std::optional<nlohmann::ordered_json> ParseText(std::string_view text, std::string* error = nullptr);

// Cuts a value's text for a log line: huge remote values must not flood the log.
std::string Abbreviate(const nlohmann::ordered_json& value, std::size_t maxChars = 80);

}  // namespace Engine::Json

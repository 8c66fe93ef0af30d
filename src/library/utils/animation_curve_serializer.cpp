/*
 * Converts an AnimationCurve to and from JSON, with AnimationCurveInfo as the plain middle form
 * that both directions pass through. Writing goes through ToInfo and then either builds text by
 * hand or fills a JSON value in to_json. Reading goes through ParseInfo, which throws on the first
 * field it refuses, and then FromInfo. The text reader turns such exceptions into an empty result,
 * while from_json passes them on as JSON errors. The extra passes over the text exist because JSON
 * has no number for infinity or NaN.
 */
#include "library/utils/animation_curve_serializer.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace PebblewickGames::Library::Utils {

namespace {

using Json = nlohmann::ordered_json;

// The search resumes behind the inserted text, since that text may itself contain from: putting
// quotes around Infinity would otherwise find the same word again and never end. from must not be
// empty, because an empty string is found at every position.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// Non-finite floats are written as the JSON writer of the engine writes them: bare words.
std::string Number(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // The default format gives the shortest digits that read back as the same float, so one third
    // is written as 0.33333334.
    std::string s = fmt::format("{}", v);
    return s;
}

// The reader must take the bare words Infinity, -Infinity and NaN as numbers; the JSON parser
// does not, so outside strings they become strings that ReadFloat understands.
std::string QuoteBareWords(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 16);
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string.
            if (c == '\\' && i + 1 < text.size()) out += text[++i];
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            continue;
        }
        bool replaced = false;
        // The signed forms are listed so that the sign lands inside the quotes: -Infinity becomes
        // "-Infinity" as one string. A tail shorter than the word compares as unequal, so the end
        // of the text needs no test of its own.
        for (std::string_view word : {"-Infinity", "+Infinity", "Infinity", "NaN"}) {
            if (text.compare(i, word.size(), word) == 0) {
                out += '"';
                out += word;
                out += '"';
                // One less than the word's length, as the loop's own step moves past its last
                // character.
                i += word.size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) out += c;
    }
    return out;
}

[[noreturn]] void Fail(const std::string& reason) { throw std::runtime_error(reason); }

// A missing member gives 0, but null or a boolean fails, and a string counts only when it is one
// of the four words, so a quoted "1.5" fails too. With finite set, infinity and NaN are refused;
// ParseInfo asks for this for times, values and weights and leaves the tangents free. where is the
// path put before the name, as in "Keys[2].Time is not a number".
float ReadFloat(const Json& obj, const char* name, bool finite, const std::string& where) {
    auto it = obj.find(name);
    if (it == obj.end()) return 0;
    float v = 0;
    if (it->is_number()) {
        v = it->get<float>();
    } else if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        if (s == "Infinity" || s == "+Infinity") v = std::numeric_limits<float>::infinity();
        else if (s == "-Infinity") v = -std::numeric_limits<float>::infinity();
        else if (s == "NaN") v = std::numeric_limits<float>::quiet_NaN();
        else Fail(where + name + " is not a number: \"" + s + "\"");
    } else {
        Fail(where + name + " is not a number");
    }
    if (finite && !std::isfinite(v)) Fail(where + name + " must be a finite number");
    return v;
}

// 8.0 fails just as 8.5 does, since the parser keeps both as floating point. The value is read as
// long long first, so that 3000000000 can be compared with the int limits and refused before the
// cast.
int ReadInt(const Json& obj, const char* name, const std::string& where) {
    auto it = obj.find(name);
    if (it == obj.end()) return 0;
    if (!it->is_number_integer()) Fail(where + name + " is not a whole number");
    const auto v = it->get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) Fail(where + name + " is out of range");
    return static_cast<int>(v);
}

// A missing Keys gives a curve without keys and a missing mode gives 0, while a member of the
// wrong type throws. The result is returned only after each key has passed, so callers never see
// half a curve.
AnimationCurveSerializer::AnimationCurveInfo ParseInfo(const Json& doc) {
    AnimationCurveSerializer::AnimationCurveInfo info;
    if (!doc.is_object()) Fail("the curve is not a JSON object");
    if (auto keys = doc.find("Keys"); keys != doc.end()) {
        if (!keys->is_array()) Fail("Keys is not an array");
        for (size_t i = 0; i < keys->size(); ++i) {
            const Json& k = (*keys)[i];
            const std::string where = "Keys[" + std::to_string(i) + "].";
            if (!k.is_object()) Fail("Keys[" + std::to_string(i) + "] is not an object");
            AnimationCurveSerializer::KeyFrameInfo key;
            key.Time = ReadFloat(k, "Time", true, where);
            key.Value = ReadFloat(k, "Value", true, where);
            key.InTangent = ReadFloat(k, "InTangent", false, where);
            key.InWeight = ReadFloat(k, "InWeight", true, where);
            key.OutTangent = ReadFloat(k, "OutTangent", false, where);
            key.OutWeight = ReadFloat(k, "OutWeight", true, where);
            key.WeightedMode = ReadInt(k, "WeightedMode", where);
            info.Keys.push_back(key);
        }
    }
    info.PreWrapMode = ReadInt(doc, "PreWrapMode", "");
    info.PostWrapMode = ReadInt(doc, "PostWrapMode", "");
    return info;
}

// The JSON library writes a non-finite number as null, which ReadFloat refuses, so these values
// become strings. Here the minus stands inside the string, unlike in the hand-built text, and
// ReadFloat takes it without the text passes.
Json FloatJson(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return v;
}

}  // namespace

AnimationCurveSerializer::AnimationCurveInfo AnimationCurveSerializer::ToInfo(const AnimationCurve& curve) {
    AnimationCurveInfo info;
    for (const Keyframe& k : curve.keys()) {
        // The order must follow the members of KeyFrameInfo, where each weight comes right after
        // its tangent.
        info.Keys.push_back({k.time, k.value, k.inTangent, k.inWeight, k.outTangent, k.outWeight,
                             static_cast<int>(k.weightedMode)});
    }
    info.PreWrapMode = static_cast<int>(curve.preWrapMode);
    info.PostWrapMode = static_cast<int>(curve.postWrapMode);
    return info;
}

AnimationCurve AnimationCurveSerializer::FromInfo(const AnimationCurveInfo& info) {
    std::vector<Keyframe> keys;
    keys.reserve(info.Keys.size());
    for (const KeyFrameInfo& k : info.Keys) {
        // Here both tangents come before both weights, unlike in KeyFrameInfo. All are floats, so
        // a swap would compile unnoticed.
        Keyframe key(k.Time, k.Value, k.InTangent, k.OutTangent, k.InWeight, k.OutWeight);
        key.weightedMode = static_cast<WeightedMode>(k.WeightedMode);
        keys.push_back(key);
    }
    AnimationCurve curve(std::move(keys));
    curve.postWrapMode = static_cast<WrapMode>(info.PostWrapMode);
    curve.preWrapMode = static_cast<WrapMode>(info.PreWrapMode);
    return curve;
}

// Number puts bare words into the text, and the last pass adds quotes around each Infinity. A
// tangent of minus infinity thus goes from -Infinity to -"Infinity", while NaN stays bare. The
// pass runs over the whole text, which works because no member name contains the word.
std::string AnimationCurveSerializer::GetJSONFromAnimationCurve(const AnimationCurve& curve) {
    const AnimationCurveInfo info = ToInfo(curve);
    std::string out = "{\n    \"Keys\": [";
    for (size_t i = 0; i < info.Keys.size(); ++i) {
        const KeyFrameInfo& k = info.Keys[i];
        out += i == 0 ? "\n" : ",\n";
        out += fmt::format(
            "        {{\n"
            "            \"Time\": {},\n"
            "            \"Value\": {},\n"
            "            \"InTangent\": {},\n"
            "            \"InWeight\": {},\n"
            "            \"OutTangent\": {},\n"
            "            \"OutWeight\": {},\n"
            "            \"WeightedMode\": {}\n"
            "        }}",
            Number(k.Time), Number(k.Value), Number(k.InTangent), Number(k.InWeight), Number(k.OutTangent),
            Number(k.OutWeight), k.WeightedMode);
    }
    // Without keys the bracket closes on the same line, giving "Keys": [].
    out += info.Keys.empty() ? "],\n" : "\n    ],\n";
    out += fmt::format("    \"PreWrapMode\": {},\n    \"PostWrapMode\": {}\n}}", info.PreWrapMode, info.PostWrapMode);
    // Infinite tangents travel as the quoted word, so other readers of the text see strings.
    ReplaceAll(out, "Infinity", "\"Infinity\"");
    return out;
}

std::optional<AnimationCurve> AnimationCurveSerializer::GetAnimationCurveFromJSON(std::string_view json,
                                                                                 std::string* error) {
    std::string text(json);
    // Undoes the writer's quoting first: -"Infinity" becomes -Infinity here and then "-Infinity"
    // in QuoteBareWords. Without this step a minus would stand before a string, which is not JSON.
    ReplaceAll(text, "\"Infinity\"", "Infinity");
    try {
        std::string why;
        const std::optional<Json> doc = Engine::Json::ParseText(QuoteBareWords(text), &why);
        if (!doc) {
            if (error) *error = why;
            return std::nullopt;
        }
        return FromInfo(ParseInfo(*doc));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

bool AnimationCurveSerializer::ApplyCurveFromJSON(std::string_view key, std::string_view json, AnimationCurve& curve) {
    std::string error;
    std::optional<AnimationCurve> parsed = GetAnimationCurveFromJSON(json, &error);
    if (!parsed) {
        Engine::Log::Warning("Curve of '{}' cannot be read ({}); the current curve is kept", key, error);
        return false;
    }
    curve = std::move(*parsed);
    return true;
}

void to_json(nlohmann::ordered_json& j, const AnimationCurve& curve) {
    const auto info = AnimationCurveSerializer::ToInfo(curve);
    Json keys = Json::array();
    for (const auto& k : info.Keys) {
        // A list made up of name and value pairs becomes a JSON object, and ordered_json keeps the
        // members in this order.
        keys.push_back({{"Time", FloatJson(k.Time)},
                        {"Value", FloatJson(k.Value)},
                        {"InTangent", FloatJson(k.InTangent)},
                        {"InWeight", FloatJson(k.InWeight)},
                        {"OutTangent", FloatJson(k.OutTangent)},
                        {"OutWeight", FloatJson(k.OutWeight)},
                        {"WeightedMode", k.WeightedMode}});
    }
    j = {{"Keys", std::move(keys)}, {"PreWrapMode", info.PreWrapMode}, {"PostWrapMode", info.PostWrapMode}};
}

void from_json(const nlohmann::ordered_json& j, AnimationCurve& curve) {
    try {
        // The assignment comes last, so a throw from ParseInfo leaves curve as it was. The JSON
        // library's own exceptions do not derive from std::runtime_error and pass through
        // unwrapped.
        curve = AnimationCurveSerializer::FromInfo(ParseInfo(j));
    } catch (const std::runtime_error& e) {
        // The field reader reports JSON errors of its own kind with the field's name.
        throw nlohmann::ordered_json::other_error::create(501, e.what(), &j);
    }
}

}  // namespace PebblewickGames::Library::Utils

/*
 * Turns JSON colours into RGBA vectors with components from 0 to 1. ColorFromJson picks the form
 * by JSON type: an array is taken as numbers, a string starting with '#' as hex digits, and other
 * strings are looked up in the palette. Whatever fits none of these ends in Bad(), which throws
 * with the reason and the offending JSON.
 */
#include "engine/graphics/palette.h"

#include <nlohmann/json.hpp>

namespace Engine {

namespace {
// Splits 0xRRGGBB into bytes and scales them to 0..1, with alpha 1. For 0xE5534B red is 0xE5 =
// 229, and 229 / 255 is about 0.898.
constexpr glm::vec4 Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

[[noreturn]] void Bad(const std::string& why, const nlohmann::ordered_json& j) {
    throw nlohmann::ordered_json::type_error::create(302, "not a colour (" + why + "): " + j.dump(), &j);
}
}  // namespace

// Soft, slightly warm colours: the station reads as a friendly toy set under a bright sky.
const std::vector<std::pair<std::string_view, glm::vec4>>& PaletteEntries() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The names are views of string literals, which live as long.
    static const std::vector<std::pair<std::string_view, glm::vec4>> entries = {
        {"white", Hex(0xF4F1EA)},     {"black", Hex(0x2B2D35)},     {"grass", Hex(0x8CC56B)},
        {"grass_dark", Hex(0x6FAE57)}, {"asphalt", Hex(0x5D6470)},  {"asphalt_line", Hex(0xF1E7C9)},
        {"concrete", Hex(0xD3D0C8)},  {"sand", Hex(0xE9D9A8)},      {"pump_red", Hex(0xE5534B)},
        {"pump_blue", Hex(0x3E8ED0)}, {"electric_green", Hex(0x3CC59A)}, {"fuel_yellow", Hex(0xF6C343)},
        {"orange", Hex(0xF28E3C)},    {"glass", Hex(0x9FD3E6)},     {"screen", Hex(0x23384A)},
        {"tyre", Hex(0x33363D)},      {"metal", Hex(0xB8BEC6)},     {"roof", Hex(0xF7F4EE)},
        {"wood", Hex(0xB98157)},      {"leaf", Hex(0x5FA85B)},      {"sky", Hex(0x78B8EB)},
        {"horizon", Hex(0xCDE3F2)},   {"money", Hex(0x79C26A)},     {"gold", Hex(0xF4C542)},
        {"skin", Hex(0xF2C29B)},      {"shirt", Hex(0x4F86C6)},     {"car_red", Hex(0xE2574C)},
        {"car_blue", Hex(0x4C8BE2)},  {"car_yellow", Hex(0xF2C14E)}, {"car_white", Hex(0xEDEBE6)},
        {"car_green", Hex(0x5DBB7A)}, {"liquid", Hex(0xF2A93B)},    {"shadow", Hex(0x1E2230)},
    };
    return entries;
}

std::optional<glm::vec4> PaletteColor(std::string_view name) {
    for (const auto& [n, c] : PaletteEntries()) {
        if (n == name) return c;
    }
    return std::nullopt;
}

glm::vec4 ColorFromJson(const nlohmann::ordered_json& j) {
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) Bad("expected 3 or 4 numbers", j);
        // Starts at 1 in all four places, so a list of three numbers comes out opaque.
        glm::vec4 c(1.0f);
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) Bad("expected numbers", j);
            c[static_cast<int>(i)] = j[i].get<float>();
        }
        return glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    }
    if (!j.is_string()) Bad("expected a palette name, \"#RRGGBB\" or [r, g, b, a]", j);
    const std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') {
        // The length check also guarantees that the digits come in pairs, so s[i + 1] below stays
        // inside the string.
        if (s.size() != 7 && s.size() != 9) Bad("expected #RRGGBB or #RRGGBBAA", j);
        glm::vec4 c(1.0f);
        // i steps over digit pairs while k counts channels. "#FF8000" gives 255 / 255 = 1, then 8
        // * 16 + 0 = 128 for about 0.502, then 0; alpha keeps its 1.
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) Bad("bad hex digit", j);
            c[static_cast<int>(k)] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return c;
    }
    if (auto c = PaletteColor(s)) return *c;
    // Bad() never returns, so this path needs no return value.
    Bad("unknown palette name", j);
}

}  // namespace Engine

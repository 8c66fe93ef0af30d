/*
 * Stores a material's named floats and moves whole materials to and from JSON. The floats sit in a
 * plain list searched from the front; SetFloat keeps names unique, so the first match is the only
 * one. JSON floats go through SetFloat too and get the same check for finite values.
 */
#include "engine/graphics/material.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/graphics/palette.h"

namespace Engine {

using json = nlohmann::ordered_json;

float Material::GetFloat(std::string_view name, float fallback) const {
    for (const auto& [n, v] : _floats) {
        if (n == name) return v;
    }
    return fallback;
}

bool Material::HasFloat(std::string_view name) const {
    return std::any_of(_floats.begin(), _floats.end(), [&](const auto& p) { return p.first == name; });
}

void Material::SetFloat(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Material: {} for '{}' is not a number; keeping {}", value, name, GetFloat(name));
        return;
    }
    for (auto& [n, v] : _floats) {
        if (n == name) {
            v = value;
            return;
        }
    }
    _floats.emplace_back(std::string(name), value);
}

// A level of 1.3 gives 1 and -0.2 gives 0; a named property with no float yet counts as full.
float Material::fill() const {
    if (fillProperty.empty()) return 1.0f;
    return std::clamp(GetFloat(fillProperty, 1.0f), 0.0f, 1.0f);
}

void WriteMaterial(json& j, const Material& m) {
    j = json::object();
    // Alpha goes out as the fourth number of the colour, so no separate "alpha" member is written.
    j["color"] = json::array({m.color.r, m.color.g, m.color.b, m.color.a});
    j["emission"] = json::array({m.emission.r, m.emission.g, m.emission.b});
    if (!m.fillProperty.empty()) j["fillProperty"] = m.fillProperty;
    if (!m.floats().empty()) {
        json floats = json::object();
        for (const auto& [n, v] : m.floats()) floats[n] = v;
        j["floats"] = std::move(floats);
    }
}

// Members are applied one by one, so a throw can leave m half changed. FunctionSlot passes a copy
// and ReadPart a part of its own, which keeps a failed read away from the live material.
void ReadMaterialMembers(const json& j, Material& m) {
    if (!j.is_object()) throw json::type_error::create(302, "a material must be an object: " + j.dump(), &j);
    if (j.contains("color")) m.color = ColorFromJson(j["color"]);
    // Has to follow "color", which sets alpha as well: "#E5534B" gives 1, then "alpha": 0.5 makes
    // it 0.5.
    if (j.contains("alpha")) m.color.a = std::clamp(j["alpha"].get<float>(), 0.0f, 1.0f);
    if (j.contains("emission")) m.emission = glm::vec3(ColorFromJson(j["emission"]));
    if (j.contains("fillProperty")) m.fillProperty = j["fillProperty"].get<std::string>();
    if (j.contains("floats")) {
        const json& floats = j["floats"];
        if (!floats.is_object()) throw json::type_error::create(302, "\"floats\" must be an object", &floats);
        for (const auto& [name, value] : floats.items()) m.SetFloat(name, value.get<float>());
    }
}

void ReadMaterial(const json& j, Material& m) { ReadMaterialMembers(j, m); }

}  // namespace Engine

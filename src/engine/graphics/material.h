#pragma once
// How a surface looks: a colour (alpha below 1 draws it see-through), an emissive colour that glows
// regardless of light, and named float parameters the game sets at run time. One parameter can be
// chosen as the fill: the part is then drawn only up to that fraction of its height, from the
// bottom (a tank's liquid level).
//
// JSON: { "color": "pump_red" | "#E5534B" | [r, g, b(, a)], "alpha": 0.5, "emission": ...,
//         "fillProperty": "_level", "floats": { "_level": 0.4 } }   (every member optional)
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace Engine {

class Material {
public:
    Material() = default;
    explicit Material(const glm::vec4& c) : color(c) {}

    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    std::string fillProperty;  // "" = no fill

    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const;
    // Non-finite values are refused (a NaN level would make the part vanish or explode).
    void SetFloat(std::string_view name, float value);
    const std::vector<std::pair<std::string, float>>& floats() const { return _floats; }

    // The drawn fraction of the height in [0, 1]: 1 without a fill property or before it is set.
    float fill() const;
    bool transparent() const { return color.a < 0.999f; }

private:
    std::vector<std::pair<std::string, float>> _floats;
};

void WriteMaterial(nlohmann::ordered_json& j, const Material& m);
// Reads the members j has onto m and leaves the others as they are (an override names only what changes).
void ReadMaterial(const nlohmann::ordered_json& j, Material& m);
void ReadMaterialMembers(const nlohmann::ordered_json& j, Material& m);

}  // namespace Engine

/*
 * Converts colours to and from JSON: writing produces an array in r, g, b, a order, reading relies
 * on ColorFromJson.
 */
#include "engine/graphics/json_slots.h"

#include <nlohmann/json.hpp>

#include "engine/graphics/palette.h"

namespace Engine {

void ReadColor(const nlohmann::ordered_json& j, glm::vec4& c) { c = ColorFromJson(j); }

void WriteColor(nlohmann::ordered_json& j, const glm::vec4& c) { j = nlohmann::ordered_json::array({c.r, c.g, c.b, c.a}); }

}  // namespace Engine

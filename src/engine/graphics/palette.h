#pragma once
// The game's colours by name, so scenes and prefabs share one friendly palette ("grass", "asphalt",
// "pump_red", ...). Scene files may give a colour as a palette name, "#RRGGBB[AA]" or [r, g, b(, a)].
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace Engine {

std::optional<glm::vec4> PaletteColor(std::string_view name);
const std::vector<std::pair<std::string_view, glm::vec4>>& PaletteEntries();

// Throws nlohmann::json::type_error (with the reason) for anything that is not a colour.
glm::vec4 ColorFromJson(const nlohmann::ordered_json& j);

}  // namespace Engine

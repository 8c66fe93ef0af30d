/*
 * Keeps the constructor and destructor where the JSON type behind the settings pointer is
 * complete.
 */
#include "engine/core/scene.h"

#include <nlohmann/json.hpp>

namespace Engine {

Scene::Scene(std::string name, int buildIndex)
    : _name(std::move(name)), _buildIndex(buildIndex), _settings(std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::object())) {}

Scene::~Scene() = default;

}  // namespace Engine

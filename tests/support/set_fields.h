#pragma once
// Sets a component's fields from JSON the way a scene file does; object references are ids looked
// up in `ids`. Any field the component refuses fails the running test.
#include <map>

#include <nlohmann/json.hpp>

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace Testing {

void SetFields(Engine::Component& c, const nlohmann::ordered_json& fields,
               const std::map<int, Engine::GameObject*>& ids = {});

}  // namespace Testing

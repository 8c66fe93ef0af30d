/*
 * Feeds a JSON object through the component's own Fields method, turning integer ids into objects
 * and refusals into test failures.
 */
#include "support/set_fields.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/field_io.h"

namespace Testing {

void SetFields(Engine::Component& c, const nlohmann::ordered_json& fields,
               const std::map<int, Engine::GameObject*>& ids) {
    Engine::JsonFieldReader reader(
        fields,
        [&ids](const nlohmann::ordered_json& v, std::string& error) -> Engine::GameObject* {
            // A value that isn't an integer takes the same path as an id missing from the map:
            // error set, null returned.
            auto it = v.is_number_integer() ? ids.find(v.get<int>()) : ids.end();
            if (it == ids.end()) error = "unknown id";
            return it == ids.end() ? nullptr : it->second;
        },
        [](const std::string& field, const std::string& reason) { ADD_FAILURE() << field << ": " << reason; });
    c.Fields(reader);
}

}  // namespace Testing

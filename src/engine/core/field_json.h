#pragma once
// JSON forms for fields of types beyond the built-in ones: any type with nlohmann to_json/from_json
// (structs, vectors of plain values, maps), plus the glm vectors the game uses.
#include <nlohmann/json.hpp>

#include "engine/core/field_visitor.h"

namespace glm {
inline void to_json(nlohmann::ordered_json& j, const vec2& v) { j = nlohmann::ordered_json::array({v.x, v.y}); }
inline void to_json(nlohmann::ordered_json& j, const vec3& v) { j = nlohmann::ordered_json::array({v.x, v.y, v.z}); }
inline void to_json(nlohmann::ordered_json& j, const vec4& v) {
    j = nlohmann::ordered_json::array({v.x, v.y, v.z, v.w});
}
inline void from_json(const nlohmann::ordered_json& j, vec2& v) { v = {j.at(0).get<float>(), j.at(1).get<float>()}; }
inline void from_json(const nlohmann::ordered_json& j, vec3& v) {
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}
inline void from_json(const nlohmann::ordered_json& j, vec4& v) {
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()};
}
}  // namespace glm

namespace Engine {

template <class T>
struct JsonSlotImpl final : JsonSlot {
    explicit JsonSlotImpl(T& v) : value(v) {}
    void Read(const nlohmann::ordered_json& j) override {
        T parsed = value;  // parse into a copy: a bad value leaves the field as it was
        j.get_to(parsed);
        value = std::move(parsed);
    }
    void Write(nlohmann::ordered_json& out) const override { out = value; }
    T& value;
};

}  // namespace Engine

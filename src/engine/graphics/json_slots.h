#pragma once
// Field slots whose JSON form is read and written by a pair of functions: colours that accept
// palette names, part lists, point lists. A bad value throws; the field keeps its old value.
#include <utility>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/field_visitor.h"
#include "engine/graphics/material.h"

namespace Engine {

template <class T>
class FunctionSlot final : public JsonSlot {
public:
    using Reader = void (*)(const nlohmann::ordered_json&, T&);
    using Writer = void (*)(nlohmann::ordered_json&, const T&);
    FunctionSlot(T& value, Reader read, Writer write) : _value(value), _read(read), _write(write) {}
    void Read(const nlohmann::ordered_json& j) override {
        T parsed = _value;
        _read(j, parsed);
        _value = std::move(parsed);
    }
    void Write(nlohmann::ordered_json& out) const override { _write(out, _value); }

private:
    T& _value;
    Reader _read;
    Writer _write;
};

void ReadColor(const nlohmann::ordered_json& j, glm::vec4& c);
void WriteColor(nlohmann::ordered_json& j, const glm::vec4& c);

// v("_color", color) with palette names and hex strings allowed.
inline void VisitColor(FieldVisitor& v, std::string_view name, glm::vec4& color) {
    FunctionSlot<glm::vec4> slot(color, ReadColor, WriteColor);
    v.Visit(name, static_cast<JsonSlot&>(slot));
}

inline void VisitMaterial(FieldVisitor& v, std::string_view name, Material& material) {
    FunctionSlot<Material> slot(material, ReadMaterial, WriteMaterial);
    v.Visit(name, static_cast<JsonSlot&>(slot));
}

}  // namespace Engine

#pragma once
// Tunable fields that are plain records (or lists of them), through the JSON mapper: the scene
// file holds them as objects with the record's member names; reading fills a copy and keeps it only
// when all of it read. Include in .cpp files (pulls in nlohmann/json.hpp).
//
//   void Fields(Engine::FieldVisitor& v) override { Engine::VisitRecord(v, "Levels", Levels); }
#include <string_view>

#include "engine/core/field_visitor.h"
#include "engine/io/json_mapper.h"

namespace Engine {

template <class T>
class RecordFieldSlot final : public JsonSlot {
public:
    explicit RecordFieldSlot(T& value) : _value(value) {}
    void Read(const nlohmann::ordered_json& j) override {
        T copy = _value;
        Json::ReadInto(j, copy);  // throws Json::MapError, which the visitor reports
        _value = std::move(copy);
    }
    void Write(nlohmann::ordered_json& out) const override { out = Json::ToJson(_value); }

private:
    T& _value;
};

template <class T>
void VisitRecord(FieldVisitor& v, std::string_view name, T& value) {
    RecordFieldSlot<T> slot(value);
    v.Visit(name, static_cast<JsonSlot&>(slot));
}

}  // namespace Engine

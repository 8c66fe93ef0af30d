#pragma once
// Field visitors of the engine: reading fields from JSON (scene files, overrides), and copying a
// component's fields onto another (Instantiate).
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/callback_list.h"
#include "engine/core/field_visitor.h"

namespace Engine {

// Turns a reference value of a file into an object. Sets error and returns nullptr when it cannot.
using RefResolver = std::function<GameObject*(const nlohmann::ordered_json& value, std::string& error)>;
using FieldErrorSink = std::function<void(const std::string& field, const std::string& reason)>;

class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const nlohmann::ordered_json& fields, RefResolver resolver, FieldErrorSink errors);
    // Reports every member of the JSON object no field of the component took.
    void ReportUnknown();

    void Visit(std::string_view name, bool& v) override;
    void Visit(std::string_view name, int& v) override;
    void Visit(std::string_view name, unsigned& v) override;
    void Visit(std::string_view name, long long& v) override;
    void Visit(std::string_view name, float& v) override;
    void Visit(std::string_view name, double& v) override;
    void Visit(std::string_view name, std::string& v) override;
    void Visit(std::string_view name, glm::vec2& v) override;
    void Visit(std::string_view name, glm::vec3& v) override;
    void Visit(std::string_view name, glm::vec4& v) override;
    void Visit(std::string_view name, glm::quat& v) override;
    void Visit(std::string_view name, RefSlot& ref) override;
    void Visit(std::string_view name, RefListSlot& refs) override;
    void Visit(std::string_view name, CallbackListBase& callbacks) override;
    void Visit(std::string_view name, JsonSlot& slot) override;

private:
    const nlohmann::ordered_json* Find(std::string_view name);
    template <class T>
    void Number(std::string_view name, T& v);
    template <class V>
    void Vector(std::string_view name, V& v, int n);
    void Fail(std::string_view name, const std::string& reason);

    const nlohmann::ordered_json& _fields;
    RefResolver _resolver;
    FieldErrorSink _errors;
    std::vector<std::string> _seen;
};

// Records the field values of one component, then plays them onto another of the same type.
// References into the copied tree are remapped to their counterparts in the copy; others keep their target.
class FieldCopy {
public:
    struct Remap {
        std::unordered_map<const GameObject*, GameObject*> objects;
        std::unordered_map<const Component*, Component*> components;
    };
    void Record(Component& source);
    void Play(Component& destination, const Remap& remap);

private:
    struct RefValue {
        GameObject* object = nullptr;
        Component* component = nullptr;  // set for component references
    };
    using Value = std::variant<bool, int, unsigned, long long, float, double, std::string, glm::vec2, glm::vec3,
                               glm::vec4, glm::quat, RefValue, std::vector<RefValue>,
                               std::vector<PersistentCall>, nlohmann::ordered_json>;
    friend class FieldRecorder;
    friend class FieldPlayer;
    std::vector<Value> _values;
};

}  // namespace Engine

#pragma once
// Named access to a component's tunable fields and references.
//
//   void Fields(Engine::FieldVisitor& v) override {
//       v("_pumpSpeed", _pumpSpeed);
//       v("_tank", _tank);            // Ref<GasTank>: an object id in the scene file
//       v("OnFilled", _onFilled);     // CallbackList: bound to other components' methods
//   }
//
// The same visit reads a scene file, writes an instantiated copy, and shows the tuning panel.
// Types beyond the built-in ones go through their JSON form (include field_json.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace Engine {

class GameObject;
class Component;
class CallbackListBase;

// A reference field, type-erased: it knows how to point itself at an object.
class RefSlot {
public:
    virtual ~RefSlot() = default;
    // Points the reference at obj (a component of the wanted type on it, for component references).
    // False when obj has no such component. nullptr clears it.
    virtual bool Assign(GameObject* obj) = 0;
    virtual GameObject* Target() const = 0;
    virtual const char* ExpectedType() const = 0;
    // For component references: the exact component, so a copy can point at its counterpart even
    // when the object holds several of that type. nullptr for object and Transform references.
    virtual Component* TargetComponent() const = 0;
    virtual bool AssignComponent(Component* c) = 0;
};

class RefListSlot {
public:
    virtual ~RefListSlot() = default;
    virtual void Clear() = 0;
    virtual bool Append(GameObject* obj) = 0;  // obj may be nullptr (an empty slot)
    virtual size_t Size() const = 0;
    virtual GameObject* TargetAt(size_t i) const = 0;
    virtual const char* ExpectedType() const = 0;
    virtual Component* TargetComponentAt(size_t i) const = 0;  // as RefSlot::TargetComponent
    virtual bool AppendComponent(Component* c) = 0;
};

// Any other value, through nlohmann JSON.
class JsonSlot {
public:
    virtual ~JsonSlot() = default;
    // Throws nlohmann::json::exception on a value of the wrong shape; the visitor reports it.
    virtual void Read(const nlohmann::ordered_json& value) = 0;
    virtual void Write(nlohmann::ordered_json& out) const = 0;
};

template <class T> struct JsonSlotImpl;  // defined in field_json.h

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsRefList : std::false_type {};
template <class T>
struct IsRefList<std::vector<Ref<T>>> : std::true_type {};

namespace detail {
std::string Demangle(const char* mangled);

template <class T>
GameObject* ObjectOf(T* p) {
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) return p;
    else return &p->gameObject();
}
template <class T>
T* Resolve(GameObject* obj) {
    if constexpr (std::is_same_v<T, GameObject>) return obj;
    else if constexpr (std::is_same_v<T, Transform>) return &obj->transform();
    else return obj->template GetComponent<T>();
}
template <class T>
constexpr bool IsComponentRef = !std::is_same_v<T, GameObject> && !std::is_same_v<T, Transform>;
template <class T>
Component* ComponentOf(T* p) {
    if constexpr (IsComponentRef<T>) return p;
    else return nullptr;
}
template <class T>
T* CastComponent(Component* c) {
    if constexpr (IsComponentRef<T>) return dynamic_cast<T*>(c);
    else return nullptr;
}
template <class T>
const char* TypeLabel() {
    static const std::string label = Demangle(typeid(T).name());
    return label.c_str();
}
}  // namespace detail

template <class T>
class RefSlotImpl final : public RefSlot {
public:
    explicit RefSlotImpl(Ref<T>& r) : _ref(r) {}
    bool Assign(GameObject* obj) override {
        if (!obj) {
            _ref.Reset();
            return true;
        }
        T* t = detail::Resolve<T>(obj);
        _ref = t;
        return t != nullptr;
    }
    GameObject* Target() const override { return detail::ObjectOf(_ref.Get()); }
    const char* ExpectedType() const override { return detail::TypeLabel<T>(); }
    Component* TargetComponent() const override { return detail::ComponentOf(_ref.Get()); }
    bool AssignComponent(Component* c) override {
        T* t = detail::CastComponent<T>(c);
        _ref = t;
        return t != nullptr;
    }

private:
    Ref<T>& _ref;
};

template <class T>
class RefListSlotImpl final : public RefListSlot {
public:
    explicit RefListSlotImpl(std::vector<Ref<T>>& refs) : _refs(refs) {}
    void Clear() override { _refs.clear(); }
    bool Append(GameObject* obj) override {
        T* t = obj ? detail::Resolve<T>(obj) : nullptr;
        _refs.emplace_back(t);
        return !obj || t;
    }
    size_t Size() const override { return _refs.size(); }
    GameObject* TargetAt(size_t i) const override { return detail::ObjectOf(_refs[i].Get()); }
    const char* ExpectedType() const override { return detail::TypeLabel<T>(); }
    Component* TargetComponentAt(size_t i) const override { return detail::ComponentOf(_refs[i].Get()); }
    bool AppendComponent(Component* c) override {
        T* t = detail::CastComponent<T>(c);
        _refs.emplace_back(t);
        return !c || t;
    }

private:
    std::vector<Ref<T>>& _refs;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Visit(std::string_view name, bool& v) = 0;
    virtual void Visit(std::string_view name, int& v) = 0;
    virtual void Visit(std::string_view name, unsigned& v) = 0;
    virtual void Visit(std::string_view name, long long& v) = 0;
    virtual void Visit(std::string_view name, float& v) = 0;
    virtual void Visit(std::string_view name, double& v) = 0;
    virtual void Visit(std::string_view name, std::string& v) = 0;
    virtual void Visit(std::string_view name, glm::vec2& v) = 0;
    virtual void Visit(std::string_view name, glm::vec3& v) = 0;
    virtual void Visit(std::string_view name, glm::vec4& v) = 0;
    virtual void Visit(std::string_view name, glm::quat& v) = 0;
    virtual void Visit(std::string_view name, RefSlot& ref) = 0;
    virtual void Visit(std::string_view name, RefListSlot& refs) = 0;
    virtual void Visit(std::string_view name, CallbackListBase& callbacks) = 0;
    virtual void Visit(std::string_view name, JsonSlot& slot) = 0;
    // Enumerations travel as their integer value; the visitor may want to know the field is one.
    virtual void VisitEnum(std::string_view name, int& v) { Visit(name, v); }

    template <class T>
    void operator()(std::string_view name, T& value) {
        if constexpr (std::is_enum_v<T>) {
            int tmp = static_cast<int>(value);
            VisitEnum(name, tmp);
            value = static_cast<T>(tmp);
        } else if constexpr (IsRef<T>::value) {
            RefSlotImpl<typename T::element_type> slot(value);
            Visit(name, static_cast<RefSlot&>(slot));
        } else if constexpr (IsRefList<T>::value) {
            RefListSlotImpl<typename T::value_type::element_type> slot(value);
            Visit(name, static_cast<RefListSlot&>(slot));
        } else if constexpr (std::is_base_of_v<CallbackListBase, T>) {
            Visit(name, static_cast<CallbackListBase&>(value));
        } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, unsigned> ||
                             std::is_same_v<T, long long> || std::is_same_v<T, float> ||
                             std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                             std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                             std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>) {
            Visit(name, value);
        } else {
            JsonSlotImpl<T> slot(value);  // include "engine/core/field_json.h" for this type
            Visit(name, static_cast<JsonSlot&>(slot));
        }
    }
};

}  // namespace Engine

#pragma once
// Maps type names used in scene files to component factories.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Component;
class Behaviour;
class Collider;
struct Collision;

// Which physics contact hooks a component type overrides. The physics world pairs up colliders only
// where some behaviour on either side can hear the contact; a type it knows nothing of hears all.
enum ContactHooks : unsigned char {
    kNoContactHooks = 0,
    kTriggerHooks = 1,    // OnTriggerEnter/Stay/Exit
    kCollisionHooks = 2,  // OnCollisionEnter/Stay/Exit
    kAllContactHooks = kTriggerHooks | kCollisionHooks,
};

namespace ContactHookDetail {
// &T::Hook names the class that last declared the hook: Behaviour's own when T overrides none on the
// way down. An override that cannot be named here (not public, or overloaded) counts as one.
template <class T> constexpr bool TriggerEnter() {
    if constexpr (requires { &T::OnTriggerEnter; }) return !std::is_same_v<decltype(&T::OnTriggerEnter), void (Behaviour::*)(Collider&)>;
    else return true;
}
template <class T> constexpr bool TriggerStay() {
    if constexpr (requires { &T::OnTriggerStay; }) return !std::is_same_v<decltype(&T::OnTriggerStay), void (Behaviour::*)(Collider&)>;
    else return true;
}
template <class T> constexpr bool TriggerExit() {
    if constexpr (requires { &T::OnTriggerExit; }) return !std::is_same_v<decltype(&T::OnTriggerExit), void (Behaviour::*)(Collider&)>;
    else return true;
}
template <class T> constexpr bool CollisionEnter() {
    if constexpr (requires { &T::OnCollisionEnter; })
        return !std::is_same_v<decltype(&T::OnCollisionEnter), void (Behaviour::*)(const Collision&)>;
    else return true;
}
template <class T> constexpr bool CollisionStay() {
    if constexpr (requires { &T::OnCollisionStay; })
        return !std::is_same_v<decltype(&T::OnCollisionStay), void (Behaviour::*)(const Collision&)>;
    else return true;
}
template <class T> constexpr bool CollisionExit() {
    if constexpr (requires { &T::OnCollisionExit; })
        return !std::is_same_v<decltype(&T::OnCollisionExit), void (Behaviour::*)(const Collision&)>;
    else return true;
}
}  // namespace ContactHookDetail

template <class T>
constexpr ContactHooks ContactHooksOverriddenBy() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return kNoContactHooks;
    } else {
        using namespace ContactHookDetail;
        const bool trigger = TriggerEnter<T>() || TriggerStay<T>() || TriggerExit<T>();
        const bool collision = CollisionEnter<T>() || CollisionStay<T>() || CollisionExit<T>();
        return static_cast<ContactHooks>((trigger ? kTriggerHooks : 0) | (collision ? kCollisionHooks : 0));
    }
}

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Add(std::string name) {
        AddFactory(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); }, ContactHooksOverriddenBy<T>());
    }
    void AddFactory(std::string name, std::type_index type, Factory factory, ContactHooks hooks = kAllContactHooks);
    // The contact hooks the dynamic type of c overrides: all of them when it was never registered.
    ContactHooks ContactHooksOf(const Component& c) const;

    bool Has(std::string_view name) const;
    std::unique_ptr<Component> Create(std::string_view name) const;
    // "" when the dynamic type of c was never registered.
    const std::string& NameOf(const Component& c) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::string name;
        Factory factory;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> _byName;
    std::unordered_map<std::type_index, std::string> _nameByType;
    std::unordered_map<std::type_index, ContactHooks> _hooksByType;
};

}  // namespace Engine

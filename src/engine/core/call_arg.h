#pragma once
// The argument a method called by name may take: none, one plain value, or an engine object (a
// contact notifier passes the other Collider, for instance).
#include <string>
#include <type_traits>
#include <variant>

namespace Engine {

class Object;

using CallArg = std::variant<std::monostate, bool, int, float, std::string, Object*>;

enum class ArgKind { None, Bool, Int, Float, String, Object };

template <class T>
constexpr bool IsObjectArg() {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<D>) return std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>;
    else return std::is_base_of_v<Object, D>;
}

template <class T>
constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<T>;
    if constexpr (IsObjectArg<T>()) return ArgKind::Object;
    else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
    else if constexpr (std::is_convertible_v<D, std::string>) return ArgKind::String;
    else return ArgKind::None;
}

// Converts between the plain kinds (a float argument given as 1 in a scene file is fine).
// Object arguments convert to pointers with dynamic_cast; CallArgObject gives the pointer itself.
template <class T>
auto CallArgAs(const CallArg& a) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<D>) {
        auto* const* o = std::get_if<Object*>(&a);
        return o ? dynamic_cast<D>(*o) : static_cast<D>(nullptr);
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        return std::string();
    } else {
        if (auto* b = std::get_if<bool>(&a)) return static_cast<D>(*b);
        if (auto* i = std::get_if<int>(&a)) return static_cast<D>(*i);
        if (auto* f = std::get_if<float>(&a)) return static_cast<D>(*f);
        return D{};
    }
}

template <class T>
CallArg ToCallArg(const T& v) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_pointer_v<D> && IsObjectArg<D>()) return CallArg(static_cast<Object*>(const_cast<std::remove_const_t<std::remove_pointer_t<D>>*>(v)));
    else if constexpr (IsObjectArg<D>()) return CallArg(static_cast<Object*>(const_cast<D*>(&v)));
    else if constexpr (std::is_same_v<D, bool>) return CallArg(v);
    else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) return CallArg(static_cast<int>(v));
    else if constexpr (std::is_floating_point_v<D>) return CallArg(static_cast<float>(v));
    else if constexpr (std::is_convertible_v<D, std::string>) return CallArg(std::string(v));
    else return CallArg();
}

}  // namespace Engine

#pragma once
// The argument a method called by name may take: none, or one plain value.
#include <string>
#include <variant>

namespace Engine {

using CallArg = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgKind { None, Bool, Int, Float, String };

template <class T>
constexpr ArgKind ArgKindOf() {
    if constexpr (std::is_same_v<T, bool>) return ArgKind::Bool;
    else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<T>) return ArgKind::Float;
    else if constexpr (std::is_convertible_v<T, std::string>) return ArgKind::String;
    else return ArgKind::None;
}

// Converts between the plain kinds (a float argument given as 1 in a scene file is fine).
template <class T>
T CallArgAs(const CallArg& a) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        return {};
    } else {
        if (auto* b = std::get_if<bool>(&a)) return static_cast<D>(*b);
        if (auto* i = std::get_if<int>(&a)) return static_cast<D>(*i);
        if (auto* f = std::get_if<float>(&a)) return static_cast<D>(*f);
        return D{};
    }
}

template <class T>
CallArg ToCallArg(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>) return CallArg(v);
    else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>) return CallArg(static_cast<int>(v));
    else if constexpr (std::is_floating_point_v<D>) return CallArg(static_cast<float>(v));
    else if constexpr (std::is_convertible_v<D, std::string>) return CallArg(std::string(v));
    else return CallArg();
}

}  // namespace Engine

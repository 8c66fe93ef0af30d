#pragma once
// Tunable ranges. As scene fields they read and write { "Min": a, "Max": b } (include field_json.h
// where they are visited).
#include <nlohmann/json_fwd.hpp>

namespace PebblewickGames::Library::Utils {

struct MinMaxValue {
    float Min = 0;
    float Max = 0;

    MinMaxValue() = default;
    MinMaxValue(float min, float max) : Min(min), Max(max) {}
    bool operator==(const MinMaxValue&) const = default;
};

template <class T>
struct MinMaxValueGen {
    T Min{};
    T Max{};

    MinMaxValueGen() = default;
    MinMaxValueGen(T min, T max) : Min(min), Max(max) {}
    bool operator==(const MinMaxValueGen&) const = default;
};

void to_json(nlohmann::ordered_json& j, const MinMaxValue& v);
void from_json(const nlohmann::ordered_json& j, MinMaxValue& v);
// Defined for float, double, int and AnimationCurve (a min-max curve).
template <class T>
void to_json(nlohmann::ordered_json& j, const MinMaxValueGen<T>& v);
template <class T>
void from_json(const nlohmann::ordered_json& j, MinMaxValueGen<T>& v);

}  // namespace PebblewickGames::Library::Utils

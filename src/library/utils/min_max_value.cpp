#include "library/utils/min_max_value.h"

#include <nlohmann/json.hpp>

#include "library/utils/animation_curve.h"

namespace PebblewickGames::Library::Utils {

namespace {
// Missing members keep their value, as the engine's JSON mapper does; a wrong type throws.
template <class T>
void ReadMember(const nlohmann::ordered_json& j, const char* name, T& out) {
    if (!j.is_object()) (void)j.at(name);  // throws the reader's own "not an object" error
    if (auto it = j.find(name); it != j.end()) out = it->template get<T>();
}
}  // namespace

void to_json(nlohmann::ordered_json& j, const MinMaxValue& v) { j = {{"Min", v.Min}, {"Max", v.Max}}; }

void from_json(const nlohmann::ordered_json& j, MinMaxValue& v) {
    ReadMember(j, "Min", v.Min);
    ReadMember(j, "Max", v.Max);
}

template <class T>
void to_json(nlohmann::ordered_json& j, const MinMaxValueGen<T>& v) {
    j = {{"Min", v.Min}, {"Max", v.Max}};
}

template <class T>
void from_json(const nlohmann::ordered_json& j, MinMaxValueGen<T>& v) {
    ReadMember(j, "Min", v.Min);
    ReadMember(j, "Max", v.Max);
}

template void to_json(nlohmann::ordered_json&, const MinMaxValueGen<float>&);
template void from_json(const nlohmann::ordered_json&, MinMaxValueGen<float>&);
template void to_json(nlohmann::ordered_json&, const MinMaxValueGen<double>&);
template void from_json(const nlohmann::ordered_json&, MinMaxValueGen<double>&);
template void to_json(nlohmann::ordered_json&, const MinMaxValueGen<int>&);
template void from_json(const nlohmann::ordered_json&, MinMaxValueGen<int>&);
// A pair of curves: the engine's min-max curve (the station's anger interval).
template void to_json(nlohmann::ordered_json&, const MinMaxValueGen<AnimationCurve>&);
template void from_json(const nlohmann::ordered_json&, MinMaxValueGen<AnimationCurve>&);

}  // namespace PebblewickGames::Library::Utils

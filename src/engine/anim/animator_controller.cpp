/*
 * Converts an AnimatorControllerData to and from JSON through the to_json and from_json hooks that
 * nlohmann finds by argument type. Both directions share the name tables below, so an enum value
 * is written as the same word the reader looks up. Reading fills optional keys with defaults,
 * checks enum values and state lengths, and throws on bad input. The result is built aside and
 * handed over only when the whole document has been read.
 */
#include "engine/anim/animator_controller.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Engine {

namespace {

using json = nlohmann::ordered_json;

// The position in each of these three tables is the enum's numeric value, used both as the index
// when writing and as the cast when reading. PoseKind::Run is 3 and kPoses[3] is "run", so an
// enumerator added or moved in the header needs the same change here.
const char* const kParameterTypes[] = {"Float", "Int", "Bool", "Trigger"};
const char* const kModes[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
const char* const kPoses[] = {"none", "idle", "walk", "run", "carry_idle", "carry_walk", "work", "dance", "dead", "pulse"};

// Enumerations are written by name; numbers are accepted too.
template <class E, size_t N>
E ParseEnum(const json& j, const char* const (&names)[N], const char* what) {
    // An integer outside 0..N-1 falls through to the throw, as does an unknown name or any other
    // JSON type. With the four parameter types, 3 gives Trigger and 4 throws.
    if (j.is_number_integer()) {
        const int v = j.get<int>();
        if (v >= 0 && v < static_cast<int>(N)) return static_cast<E>(v);
    } else if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (size_t i = 0; i < N; ++i) {
            if (s == names[i]) return static_cast<E>(i);
        }
    }
    throw std::invalid_argument(std::string("unknown ") + what + " " + j.dump());
}

CallArg ParseArgument(const json& j) {
    // The integer test must come before is_number, which is true for integers as well. So 2
    // becomes an int and 2.0 a float, while null, arrays and objects give a default CallArg.
    if (j.is_boolean()) return CallArg(j.get<bool>());
    if (j.is_number_integer()) return CallArg(j.get<int>());
    if (j.is_number()) return CallArg(j.get<float>());
    if (j.is_string()) return CallArg(j.get<std::string>());
    return CallArg();
}

json WriteArgument(const CallArg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    // An argument holding none of the four types is written as null, which ParseArgument turns
    // back into a default CallArg.
    return nullptr;
}

}  // namespace

void to_json(json& j, const AnimatorControllerData& c) {
    j = json::object();
    j["defaultState"] = c.defaultState;
    json params = json::array();
    for (const auto& p : c.parameters) {
        // The default goes out as a number whatever the type, so a Bool that was read as true is
        // written as 1.0.
        params.push_back({{"name", p.name}, {"type", kParameterTypes[static_cast<int>(p.type)]}, {"default", p.defaultValue}});
    }
    j["parameters"] = params;
    json states = json::array();
    for (const auto& s : c.states) {
        json events = json::array();
        for (const auto& e : s.events) {
            events.push_back({{"time", e.time}, {"function", e.function}, {"argument", WriteArgument(e.argument)}});
        }
        states.push_back({{"name", s.name}, {"length", s.length}, {"loop", s.loop}, {"speed", s.speed},
                          {"speedParameter", s.speedParameter}, {"pose", kPoses[static_cast<int>(s.pose)]},
                          {"events", events}});
    }
    j["states"] = states;
    json transitions = json::array();
    for (const auto& t : c.transitions) {
        json conditions = json::array();
        for (const auto& k : t.conditions) {
            conditions.push_back({{"parameter", k.parameter}, {"mode", kModes[static_cast<int>(k.mode)]}, {"threshold", k.threshold}});
        }
        transitions.push_back({{"from", t.from}, {"to", t.to}, {"hasExitTime", t.hasExitTime}, {"exitTime", t.exitTime},
                               {"duration", t.duration}, {"canTransitionToSelf", t.canTransitionToSelf},
                               {"conditions", conditions}});
    }
    j["transitions"] = transitions;
}

void from_json(const json& j, AnimatorControllerData& c) {
    // Everything is parsed into a local, so an exception part way leaves the caller's controller
    // untouched.
    AnimatorControllerData out;
    out.defaultState = j.value("defaultState", std::string());
    for (const json& p : j.value("parameters", json::array())) {
        AnimatorParameterData d;
        // at() throws when the key is missing, which makes the name required, while value()
        // supplies a default for optional keys.
        d.name = p.at("name").get<std::string>();
        d.type = ParseEnum<AnimatorParameterType>(p.value("type", json("Float")), kParameterTypes, "parameter type");
        const json def = p.value("default", json(0));
        // get<float>() throws on a JSON boolean, so true and false are mapped to 1 and 0 by hand.
        d.defaultValue = def.is_boolean() ? (def.get<bool>() ? 1.0f : 0.0f) : def.get<float>();
        out.parameters.push_back(std::move(d));
    }
    for (const json& s : j.value("states", json::array())) {
        AnimatorStateData d;
        d.name = s.at("name").get<std::string>();
        d.length = s.value("length", 1.0f);
        // Written as a negated test so that NaN is refused along with zero and negative lengths.
        if (!(d.length > 0)) throw std::invalid_argument("state " + d.name + ": length must be above 0");
        d.loop = s.value("loop", true);
        d.speed = s.value("speed", 1.0f);
        d.speedParameter = s.value("speedParameter", std::string());
        d.pose = ParseEnum<PoseKind>(s.value("pose", json("none")), kPoses, "pose");
        for (const json& e : s.value("events", json::array())) {
            AnimationEventData ev;
            ev.time = e.value("time", 0.0f);
            ev.function = e.at("function").get<std::string>();
            if (e.contains("argument")) ev.argument = ParseArgument(e["argument"]);
            d.events.push_back(std::move(ev));
        }
        out.states.push_back(std::move(d));
    }
    for (const json& t : j.value("transitions", json::array())) {
        AnimatorTransitionData d;
        d.from = t.value("from", std::string("Any"));
        d.to = t.at("to").get<std::string>();
        d.hasExitTime = t.value("hasExitTime", false);
        d.exitTime = t.value("exitTime", 1.0f);
        // A negative duration is raised to 0, so -0.5 reads as no fade time.
        d.duration = std::max(0.0f, t.value("duration", 0.1f));
        d.canTransitionToSelf = t.value("canTransitionToSelf", false);
        for (const json& k : t.value("conditions", json::array())) {
            AnimatorConditionData cd;
            cd.parameter = k.at("parameter").get<std::string>();
            cd.mode = ParseEnum<AnimatorConditionMode>(k.value("mode", json("If")), kModes, "condition mode");
            cd.threshold = k.value("threshold", 0.0f);
            d.conditions.push_back(std::move(cd));
        }
        out.transitions.push_back(std::move(d));
    }
    // Reached only after every list has parsed, and it replaces the old contents as a whole.
    c = std::move(out);
}

}  // namespace Engine

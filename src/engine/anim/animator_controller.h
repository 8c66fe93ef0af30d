#pragma once
// The data of an animator: parameters, states and transitions, as scene and prefab files hold it.
//
//   "controller": { "defaultState": "Idle",
//     "parameters": [ { "name": "Activated", "type": "Trigger" }, { "name": "Speed", "type": "Float", "default": 0 } ],
//     "states": [ { "name": "Idle", "length": 1, "loop": true, "pose": "idle" },
//                 { "name": "Activated", "length": 0.5, "loop": false, "pose": "pulse",
//                   "events": [ { "time": 1, "function": "OnShown", "argument": 2 } ] } ],
//     "transitions": [ { "from": "Any", "to": "Activated", "duration": 0,
//                        "conditions": [ { "parameter": "Activated", "mode": "If" } ] },
//                      { "from": "Activated", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1 } ] }
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/call_arg.h"

namespace Engine {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

// The procedural pose a state drives (there are no skeletal clips).
enum class PoseKind { None = 0, Idle, Walk, Run, CarryIdle, CarryWalk, Work, Dance, Dead, Pulse };

struct AnimatorParameterData {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // bools and ints as numbers
};

struct AnimationEventData {
    float time = 0;        // normalised time in the state, 0..1
    std::string function;  // a method in Methods() of a component on the animator's object
    CallArg argument;
};

struct AnimatorStateData {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = true;
    float speed = 1;
    std::string speedParameter;  // a float parameter that multiplies the speed ("" for none)
    PoseKind pose = PoseKind::None;
    std::vector<AnimationEventData> events;
};

struct AnimatorConditionData {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransitionData {
    std::string from;  // a state name, or "Any"
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1;   // normalised
    float duration = 0.1f;  // seconds of cross-fade
    bool canTransitionToSelf = false;  // for "Any" transitions
    std::vector<AnimatorConditionData> conditions;
};

struct AnimatorControllerData {
    std::string defaultState;
    std::vector<AnimatorParameterData> parameters;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransitionData> transitions;
};

void to_json(nlohmann::ordered_json& j, const AnimatorControllerData& c);
void from_json(const nlohmann::ordered_json& j, AnimatorControllerData& c);

}  // namespace Engine

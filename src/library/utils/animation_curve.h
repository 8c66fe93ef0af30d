#pragma once
// A keyframed curve, evaluated the way the mobile engine the game was tuned in evaluates its
// animation curves: cubic Hermite segments from the keys' tangents, the Bezier form when a segment's
// keys are weighted, a stepped segment when a tangent is infinite, and pre/post wrap modes outside
// the keys. As a scene field it reads and writes the curve JSON (include field_json.h to visit it).
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace PebblewickGames::Library::Utils {

// The engine's wrap modes; Once and Clamp are the same value.
enum class WrapMode : int { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

enum class WeightedMode : int { None = 0, In = 1, Out = 2, Both = 3 };

struct Keyframe {
    static constexpr float kDefaultWeight = 1.0f / 3.0f;

    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    float inWeight = kDefaultWeight;
    float outWeight = kDefaultWeight;
    WeightedMode weightedMode = WeightedMode::None;

    Keyframe() = default;
    Keyframe(float t, float v) : time(t), value(v) {}
    Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
    Keyframe(float t, float v, float in, float out, float inW, float outW)
        : time(t), value(v), inTangent(in), outTangent(out), inWeight(inW), outWeight(outW) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are kept in time order (a stable sort: keys already in order stay as given).
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line between two points, as the engine's Linear helper makes it.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 without keys; the key's value with one key.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    const Keyframe& operator[](int index) const { return _keys[static_cast<size_t>(index)]; }
    // Inserts in time order; returns the index, or -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void SetKeys(std::vector<Keyframe> keys);

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    float EvaluateInside(float time) const;
    std::vector<Keyframe> _keys;
};

// The curve JSON, so curves can be scene fields.
void to_json(nlohmann::ordered_json& j, const AnimationCurve& curve);
void from_json(const nlohmann::ordered_json& j, AnimationCurve& curve);

}  // namespace PebblewickGames::Library::Utils

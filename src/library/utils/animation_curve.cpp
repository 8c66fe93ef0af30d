/*
 * Evaluates a keyframed curve at any time. Evaluate first brings a time outside the keys back
 * inside, or returns an end value; EvaluateInside then finds the two surrounding keys by binary
 * search, and Segment picks a step, Hermite or Bezier form for them. The search depends on the
 * keys being in time order, which SetKeys and AddKey maintain.
 */
#include "library/utils/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace PebblewickGames::Library::Utils {

namespace {

// The modes are bit flags: Both is 3, which is In (1) plus Out (2), so it passes both tests.
bool HasOutWeight(WeightedMode m) { return (static_cast<int>(m) & static_cast<int>(WeightedMode::Out)) != 0; }
bool HasInWeight(WeightedMode m) { return (static_cast<int>(m) & static_cast<int>(WeightedMode::In)) != 0; }

// Rounding down keeps the result positive for times before the start: Repeat(-0.25, 1) is 0.75.
float Repeat(float t, float length) { return t - std::floor(t / length) * length; }
// Folds a period of twice the length: PingPong(1.25, 1) is 1 - |1.25 - 1| = 0.75.
float PingPong(float t, float length) { return length - std::abs(Repeat(t, 2 * length) - length); }

float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes in value per time unit, so they are scaled to the segment's length.
    // Segment has already ruled out a dt of zero.
    const float m0 = a.outTangent * dt;
    const float m1 = b.inTangent * dt;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * m1;
}

float BezierAt(float p0, float p1, float p2, float p3, float u) {
    const float v = 1 - u;
    return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
}

// The weighted form: a cubic Bezier in (time, value) whose inner control points sit at the keys'
// weights along their tangents. Time along it only grows for weights in [0, 1], so the parameter
// for a time is found by bisection.
float WeightedBezier(const Keyframe& a, const Keyframe& b, float time) {
    const float dt = b.time - a.time;
    // A side without its own weight uses one third, at which the Bezier form matches the Hermite
    // one.
    const float w0 = std::clamp(HasOutWeight(a.weightedMode) ? a.outWeight : Keyframe::kDefaultWeight, 0.0f, 1.0f);
    const float w1 = std::clamp(HasInWeight(b.weightedMode) ? b.inWeight : Keyframe::kDefaultWeight, 0.0f, 1.0f);
    const float x0 = a.time, x1 = a.time + w0 * dt, x2 = b.time - w1 * dt, x3 = b.time;
    const float y0 = a.value, y1 = a.value + w0 * dt * a.outTangent, y2 = b.value - w1 * dt * b.inTangent, y3 = b.value;
    float lo = 0, hi = 1;
    // The interval halves each round, so 24 rounds bring it below 1e-7; the 60 is only an upper
    // bound.
    for (int i = 0; i < 60 && hi - lo > 1e-7f; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (BezierAt(x0, x1, x2, x3, mid) < time) lo = mid;
        else hi = mid;
    }
    return BezierAt(y0, y1, y2, y3, 0.5f * (lo + hi));
}

float Segment(const Keyframe& a, const Keyframe& b, float time) {
    // SetKeys accepts several keys at one time, and such a pair has no length to divide by.
    if (b.time <= a.time) return a.value;
    // An infinite tangent on either side makes a step: the segment holds the first key's value.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    if (HasOutWeight(a.weightedMode) || HasInWeight(b.weightedMode)) return WeightedBezier(a, b, time);
    return Hermite(a, b, time);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero below, so the result is a single key and valueEnd is
    // dropped.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    _keys = std::move(keys);
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key not earlier than the new one: either a key at the same time, which
    // blocks the insertion, or the place to insert. Indices of later keys move up by one.
    auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != _keys.end() && it->time == key.time) return -1;
    it = _keys.insert(it, key);
    return static_cast<int>(it - _keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    if (_keys.size() == 1) return _keys.front().value;
    const float first = _keys.front().time, last = _keys.back().time;
    const float length = last - first;
    // Keys that all share one time leave no length to wrap by.
    if (length <= 0) return _keys.front().value;
    // With keys from 0 to 2, time 2.5 becomes 0.5 under Loop and 1.5 under PingPong. A time
    // exactly on the last key is not wrapped and gives that key's value.
    if (time < first) {
        switch (preWrapMode) {
            case WrapMode::Loop: time = first + Repeat(time - first, length); break;
            case WrapMode::PingPong: time = first + PingPong(time - first, length); break;
            default: return _keys.front().value;
        }
    } else if (time > last) {
        switch (postWrapMode) {
            case WrapMode::Loop: time = first + Repeat(time - first, length); break;
            case WrapMode::PingPong: time = first + PingPong(time - first, length); break;
            default: return _keys.back().value;
        }
    }
    return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
    // Not a number, given or made by wrapping an infinite time: no segment holds it.
    if (std::isnan(time)) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // The last key whose time is at most `time` starts the segment.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    if (next == _keys.begin()) return _keys.front().value;
    // Times at or past the last key have returned above, so next always points at a real key.
    return Segment(*(next - 1), *next, time);
}

}  // namespace PebblewickGames::Library::Utils

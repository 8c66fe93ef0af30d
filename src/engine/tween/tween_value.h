#pragma once
// What a tween animates: a value read when the tween starts and written each update. The generic
// form goes through a getter and a setter, so any property (a transform, a material colour, a UI
// fill amount) plugs in without the tween library knowing it.
#include <functional>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class TweenValue {
public:
    virtual ~TweenValue() = default;
    // Reads the start value; relative: the end value given is an offset from it.
    virtual void Capture(bool relative) = 0;
    // From(): the given value becomes the start, the current value the end; writes the start now.
    virtual void CaptureFrom(bool relative) { Capture(relative); }
    // eased: progress after easing (may leave [0, 1]); increments: completed incremental loops.
    virtual void Apply(float eased, int increments) = 0;
};

namespace detail {
template <class T>
T TweenMix(const T& a, const T& b, float t) { return a + (b - a) * t; }
inline glm::quat TweenMix(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }
template <class T>
T TweenAdd(const T& a, const T& b) { return a + b; }
inline glm::quat TweenAdd(const glm::quat& a, const glm::quat& b) { return a * b; }
template <class T>
T TweenStep(const T& a, const T& b, int k) { return a + (b - a) * static_cast<float>(k); }
inline glm::quat TweenStep(const glm::quat& a, const glm::quat&, int) { return a; }
}  // namespace detail

template <class T>
class ValueTween final : public TweenValue {
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T to)
        : _get(std::move(getter)), _set(std::move(setter)), _given(to), _start(to), _end(to) {}
    void Capture(bool relative) override {
        _start = _get();
        _end = relative ? detail::TweenAdd(_start, _given) : _given;
    }
    void CaptureFrom(bool relative) override {
        _end = _get();
        _start = relative ? detail::TweenAdd(_end, _given) : _given;
        _set(_start);
    }
    void Apply(float eased, int increments) override {
        if (increments == 0) {
            _set(detail::TweenMix(_start, _end, eased));
        } else {
            const T s = detail::TweenStep(_start, _end, increments);
            const T e = detail::TweenStep(_start, _end, increments + 1);
            _set(detail::TweenMix(s, e, eased));
        }
    }

private:
    std::function<T()> _get;
    std::function<void(const T&)> _set;
    T _given, _start, _end;
};

}  // namespace Engine

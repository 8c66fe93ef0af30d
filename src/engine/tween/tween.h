#pragma once
// Tweens: values animated over time with easing, delays, loops and callbacks, and sequences of them.
//
//   Tween::Move(transform, to, 0.5f).SetEase(Ease::OutQuad).SetDelay(0.2f).OnComplete([this] { Land(); });
//   Sequence s = Tween::Sequence();
//   s.Append(Tween::Scale(t, 1.2f, 0.2f)).Join(Tween::Fade(image, 1, 0.2f)).AppendInterval(1).AppendCallback(f);
//
// A handle is a weak reference: it tests false (IsActive) once the tween was killed, and calls on a
// dead handle do nothing. A tween bound to a target (the factories bind the object they animate)
// dies quietly, without callbacks, when that object is destroyed. Tweens advance on game time unless
// SetUpdate(true) puts them on real time, which runs on while the game is paused.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"
#include "engine/tween/color_target.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_value.h"

namespace Engine {

class Object;
class Transform;
class Sequence;
struct TweenCore;

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };
enum class UpdateType { Normal = 0, Late = 1, Fixed = 2 };
enum class RotateMode { Fast = 0, FastBeyond360 = 1 };
enum class PathType { CatmullRom = 0, Linear = 1 };

using TweenCallback = std::function<void()>;

namespace detail {
// Non-template operations behind the fluent handles.
void TweenSetEase(TweenCore* c, Ease e);
void TweenSetEaseCurve(TweenCore* c, EaseCurve curve);
void TweenSetDelay(TweenCore* c, float seconds);
void TweenSetLoops(TweenCore* c, int loops, LoopType type);
void TweenSetUpdate(TweenCore* c, UpdateType type, bool unscaled);
void TweenSetAutoKill(TweenCore* c, bool autoKill);
void TweenSetRelative(TweenCore* c, bool relative);
void TweenSetTarget(TweenCore* c, const Object* target);
void TweenFrom(TweenCore* c, bool relative);
// The callbacks a tween holds besides OnUpdate.
enum class TweenCallbackSlot { Start, StepComplete, Complete, Kill };
void TweenSetCallback(TweenCore* c, TweenCallbackSlot slot, TweenCallback f);
void TweenSetUpdateCallback(TweenCore* c, TweenCallback f);
void TweenSetLookAhead(TweenCore* c, float lookAhead);

template <class T>
concept HasColorField = std::derived_from<T, Object> && requires(T& t) {
    { t.color } -> std::convertible_to<glm::vec4>;
    t.color = glm::vec4(1.0f);
};
template <class T>
concept HasAlphaField = std::derived_from<T, Object> && requires(T& t) {
    { t.alpha } -> std::convertible_to<float>;
    t.alpha = 1.0f;
};
template <class T>
concept HasFillAmount = std::derived_from<T, Object> && requires(T& t) {
    { t.fillAmount() } -> std::convertible_to<float>;
    t.SetFillAmount(1.0f);
};
}  // namespace detail

// Shared by Tween and Sequence: every setter returns the handle's own type for chaining.
template <class Self>
class TweenHandle {
    using Slot = detail::TweenCallbackSlot;

public:
    Self& SetEase(Ease e) { detail::TweenSetEase(Core(), e); return self(); }
    Self& SetEase(EaseCurve curve) { detail::TweenSetEaseCurve(Core(), std::move(curve)); return self(); }
    Self& SetDelay(float seconds) { detail::TweenSetDelay(Core(), seconds); return self(); }
    // loops: -1 for endless.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) { detail::TweenSetLoops(Core(), loops, type); return self(); }
    // true: real (unscaled) time, runs on at time scale 0.
    Self& SetUpdate(bool unscaled) { detail::TweenSetUpdate(Core(), UpdateType::Normal, unscaled); return self(); }
    Self& SetUpdate(UpdateType type, bool unscaled = false) { detail::TweenSetUpdate(Core(), type, unscaled); return self(); }
    // Off: the tween stays alive (paused at its end) after completing, to be replayed or killed.
    Self& SetAutoKill(bool autoKill) { detail::TweenSetAutoKill(Core(), autoKill); return self(); }
    Self& SetRelative(bool relative = true) { detail::TweenSetRelative(Core(), relative); return self(); }
    Self& SetTarget(const Object* target) { detail::TweenSetTarget(Core(), target); return self(); }
    Self& OnStart(TweenCallback f) { detail::TweenSetCallback(Core(), Slot::Start, std::move(f)); return self(); }
    Self& OnUpdate(TweenCallback f) { detail::TweenSetUpdateCallback(Core(), std::move(f)); return self(); }
    Self& OnStepComplete(TweenCallback f) {
        detail::TweenSetCallback(Core(), Slot::StepComplete, std::move(f));
        return self();
    }
    Self& OnComplete(TweenCallback f) {
        detail::TweenSetCallback(Core(), Slot::Complete, std::move(f));
        return self();
    }
    Self& OnKill(TweenCallback f) { detail::TweenSetCallback(Core(), Slot::Kill, std::move(f)); return self(); }

    // Alive (not killed). A completed tween without auto-kill is still active.
    bool IsActive() const { return Core() != nullptr; }
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;

    // complete: jump to the end first (OnComplete runs), then kill.
    void Kill(bool complete = false) const;
    void Complete() const;
    void Pause() const;
    void Play() const;
    void TogglePause() const;
    // Back to the start (delay included) and playing; start values are kept.
    void Restart() const;
    // Back to the start, paused.
    void Rewind() const;
    // Jumps to a time (loops included) without running the delay.
    void Goto(float seconds, bool andPlay = false) const;

    explicit operator bool() const { return IsActive(); }

protected:
    TweenHandle() = default;
    TweenHandle(const std::shared_ptr<TweenCore>& core, uint32_t id) : _core(core), _id(id) {}
    TweenCore* Core() const;
    Self& self() { return static_cast<Self&>(*this); }

    std::weak_ptr<TweenCore> _core;
    uint32_t _id = 0;

    friend class Tween;
    friend class Sequence;
    friend class TweenManager;
};

class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    using TweenHandle<Tween>::Kill;  // beside the static Kill(target)

    // From(): the given value is where the tween starts; it ends at the current value.
    Tween& From(bool relative = false) { detail::TweenFrom(Core(), relative); return *this; }
    // Path tweens: face the point this share of the path ahead (0.01 is a small look-ahead).
    Tween& SetLookAt(float lookAhead) { detail::TweenSetLookAhead(Core(), lookAhead); return *this; }

    // ---- transforms (bound to the transform's object) ----
    static Tween Move(Transform& t, const glm::vec3& to, float duration);
    static Tween LocalMove(Transform& t, const glm::vec3& to, float duration);
    static Tween MoveY(Transform& t, float to, float duration);
    static Tween LocalMoveY(Transform& t, float to, float duration);
    static Tween Scale(Transform& t, const glm::vec3& to, float duration);
    static Tween Scale(Transform& t, float to, float duration);
    static Tween Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    static Tween Rotate(Transform& t, const glm::quat& to, float duration);
    static Tween LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& t, const glm::quat& to, float duration);
    // An arc to `to`: numJumps hops of height jumpPower.
    static Tween Jump(Transform& t, const glm::vec3& to, float jumpPower, int numJumps, float duration);
    static Tween LocalJump(Transform& t, const glm::vec3& to, float jumpPower, int numJumps, float duration);
    // Through the waypoints from where the object stands when the tween starts; resolution is the
    // sampling per section. Constant speed along the path before easing.
    static Tween Path(Transform& t, std::vector<glm::vec3> waypoints, float duration,
                      PathType type = PathType::CatmullRom, int resolution = 10);
    static Tween LocalPath(Transform& t, std::vector<glm::vec3> waypoints, float duration,
                           PathType type = PathType::CatmullRom, int resolution = 10);
    // A shake that settles back where it started: vibrato oscillations, elasticity 0..1 how far
    // it swings back past the start.
    static Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1);

    // ---- colours, fades, fills ----
    static Tween Color(IColorTarget& target, const glm::vec4& to, float duration);
    static Tween Fade(IColorTarget& target, float alpha, float duration);
    static Tween Fade(IAlphaTarget& target, float alpha, float duration);
    static Tween FillAmount(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    // Components that keep their look in public fields (UI graphics: `color`; canvas groups:
    // `alpha`; filled images: fillAmount()), bound to the component so they die with it.
    template <class T>
        requires detail::HasColorField<T>
    static Tween Color(T& target, const glm::vec4& to, float duration) {
        T* p = &target;
        return To<glm::vec4>([p] { return p->color; }, [p](const glm::vec4& c) { p->color = c; }, to, duration)
            .SetTarget(static_cast<const Object*>(p));
    }
    template <class T>
        requires detail::HasColorField<T>
    static Tween Fade(T& target, float alpha, float duration) {
        T* p = &target;
        return To<float>([p] { return p->color.a; }, [p](const float& a) { p->color.a = a; }, alpha, duration)
            .SetTarget(static_cast<const Object*>(p));
    }
    template <class T>
        requires detail::HasAlphaField<T>
    static Tween Fade(T& target, float alpha, float duration) {
        T* p = &target;
        return To<float>([p] { return p->alpha; }, [p](const float& a) { p->alpha = a; }, alpha, duration)
            .SetTarget(static_cast<const Object*>(p));
    }
    template <class T>
        requires detail::HasFillAmount<T>
    static Tween FillAmount(T& target, float to, float duration) {
        T* p = &target;
        return To<float>([p] { return p->fillAmount(); }, [p](const float& v) { p->SetFillAmount(v); }, to, duration)
            .SetTarget(static_cast<const Object*>(p));
    }

    // ---- any value ----
    static Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    template <class T, class G, class S>
    static Tween To(G getter, S setter, T to, float duration) {
        auto value = std::make_unique<ValueTween<T>>(std::function<T()>(std::move(getter)),
                                                     std::function<void(const T&)>(std::move(setter)), to);
        return Make(std::move(value), duration, nullptr);
    }
    // A value that exists only for the callback: from → to, reported each update.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    static Tween Custom(std::unique_ptr<TweenValue> value, float duration, const Object* target = nullptr) {
        return Make(std::move(value), duration, target);
    }
    // Calls back after a delay (a timer; real time when unscaled).
    static Tween DelayedCall(float delay, TweenCallback callback, bool unscaled = false);

    static ::Engine::Sequence Sequence();

    // ---- all tweens of the current runtime ----
    // Reserves room up front so play does not allocate (the game asks for 1250 and 50).
    static void SetCapacity(int tweens, int sequences);
    // Kills every tween bound to target; returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const Transform& target, bool complete = false);  // the tweens of its object
    static int KillAll(bool complete = false);
    static int CompleteAll();
    static bool IsTweening(const Object* target);
    static bool IsTweening(const Transform& target);
    static int TotalActiveTweens();

private:
    friend class Sequence;
    friend class TweenManager;
    Tween(const std::shared_ptr<TweenCore>& core, uint32_t id) : TweenHandle(core, id) {}
    static Tween Make(std::unique_ptr<TweenValue> value, float duration, const Object* target);
};

// A timeline of tweens, intervals and callbacks. Tweens put in a sequence belong to it: they are
// driven and killed by it, and their own handles no longer control them.
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;

    // After everything so far.
    Sequence& Append(const Tween& t);
    // At the start of the last item put in (a tween, interval or callback): runs alongside it.
    Sequence& Join(const Tween& t);
    // At a time from the sequence's start.
    Sequence& Insert(float atSeconds, const Tween& t);
    // Before everything (shifts what is there).
    Sequence& Prepend(const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback f);
    Sequence& InsertCallback(float atSeconds, TweenCallback f);
    Sequence& JoinCallback(TweenCallback f);

    operator Tween() const;

private:
    friend class Tween;
    friend class TweenManager;
    Sequence(const std::shared_ptr<TweenCore>& core, uint32_t id) : TweenHandle(core, id) {}
    Sequence& InsertCore(double at, const Tween& t, bool moveJoinPoint);
};

extern template class TweenHandle<Tween>;
extern template class TweenHandle<Sequence>;

}  // namespace Engine

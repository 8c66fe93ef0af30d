/*
 * Implements the tween and sequence handles, the setters behind them, the animated values and the
 * factories that create tweens. A handle owns nothing: it resolves its core anew for an operation
 * and quietly does nothing, or returns a neutral result, when the core is gone. Factories pair a
 * value with a duration and a target and hand the core to the TweenManager, which carries out
 * kills, rewinds and jumps in time. Sequence methods place children on a timeline, and they stop
 * accepting changes once the sequence has started.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/spline/spline_path.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_manager.h"

namespace Engine {

// ---- handle operations ----

template <class Self>
TweenCore* TweenHandle<Self>::Core() const {
    // The id must match as well as the pointer, so a handle does not act on a core that now
    // carries another id.
    auto core = _core.lock();
    if (!core || core->id != _id || core->killed) return nullptr;
    return core.get();  // the manager keeps it alive
}

template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
    TweenCore* c = Core();
    if (!c) return false;
    // Inside a sequence the child's own playing flag is not consulted: it counts as playing until
    // it completes, even if the parent is paused.
    if (c->parent) return !c->completed;
    return c->playing && !c->completed;
}

template <class Self>
bool TweenHandle<Self>::IsComplete() const {
    TweenCore* c = Core();
    return c && c->completed;
}

template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0;
    return static_cast<float>(includeLoops ? c->FullDuration() : c->duration);
}

template <class Self>
float TweenHandle<Self>::Elapsed(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0;
    if (includeLoops) return static_cast<float>(c->position);
    if (c->completed) return static_cast<float>(c->duration);
    // Removes the finished loops: with duration 2, position 5 and loopIndex 2, the current loop
    // has run for 1 second.
    return static_cast<float>(c->position - c->loopIndex * c->duration);
}

template <class Self>
float TweenHandle<Self>::ElapsedPercentage(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0;
    const double d = includeLoops ? c->FullDuration() : c->duration;
    // A zero duration would divide by zero, so progress is simply all or nothing.
    if (d <= 0) return c->completed ? 1.0f : 0.0f;
    // An endless tween has no meaningful share of its total.
    if (std::isinf(d)) return 0;
    return static_cast<float>(Elapsed(includeLoops) / d);
}

template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
    TweenCore* c = Core();
    if (!c) return 0;
    // Taking at least 1 lets an endless tween (loops = -1) that was completed count as one loop.
    return c->completed ? std::max(c->loops, 1) : c->loopIndex;
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) const {
    TweenCore* c = Core();
    // A child belongs to its sequence's timeline, so it cannot be killed through its own handle.
    if (!c || c->parent) return;
    // Holds a strong reference so the core outlives the manager call even if the manager drops its
    // own during it.
    auto keep = _core.lock();
    if (complete) TweenManager::Current().KillCompleting(*c);
    else TweenManager::Current().Kill(*c, false);
}

template <class Self>
void TweenHandle<Self>::Complete() const {
    auto keep = _core.lock();
    if (TweenCore* c = Core()) TweenManager::Current().Complete(*c);
}

template <class Self>
void TweenHandle<Self>::Pause() const {
    if (TweenCore* c = Core()) c->playing = false;
}

template <class Self>
void TweenHandle<Self>::Play() const {
    TweenCore* c = Core();
    // A completed tween stays stopped here; Restart is the way to run it again.
    if (c && !c->completed) c->playing = true;
}

template <class Self>
void TweenHandle<Self>::TogglePause() const {
    TweenCore* c = Core();
    if (!c) return;
    if (c->playing) Pause();
    else Play();
}

template <class Self>
void TweenHandle<Self>::Restart() const {
    auto keep = _core.lock();
    TweenCore* c = Core();
    if (!c || c->parent) return;
    TweenManager::Current().Rewind(*c);
    // Resolved again because the tween may have been killed during the rewind, in which case there
    // is nothing to resume.
    if ((c = Core()) != nullptr) c->playing = true;
}

template <class Self>
void TweenHandle<Self>::Rewind() const {
    auto keep = _core.lock();
    if (TweenCore* c = Core()) TweenManager::Current().Rewind(*c);
}

template <class Self>
void TweenHandle<Self>::Goto(float seconds, bool andPlay) const {
    auto keep = _core.lock();
    TweenCore* c = Core();
    if (!c || c->parent) return;
    // Negative times go to the start.
    TweenManager::Current().Goto(*c, std::max(0.0f, seconds));
    // The play state is set only if the tween survived the jump and did not reach its end.
    if ((c = Core()) != nullptr && !c->completed) c->playing = andPlay;
}

// The member templates are defined in this source file, so other files can link only against the
// handle types instantiated here. A new handle type needs its own line.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

// ---- setters ----

namespace detail {

void TweenSetEase(TweenCore* c, Ease e) {
    if (!c) return;
    // Unset is resolved right away, so the core stores a concrete ease: Linear for a sequence,
    // OutQuad for a tween.
    c->ease = e == Ease::Unset ? (c->isSequence ? Ease::Linear : Ease::OutQuad) : e;
    // Choosing a named ease discards a custom curve set earlier.
    c->easeCurve = nullptr;
}
void TweenSetEaseCurve(TweenCore* c, EaseCurve curve) {
    if (c) c->easeCurve = std::move(curve);
}
void TweenSetDelay(TweenCore* c, float seconds) {
    // Ignored once the tween has started, as the waiting time is then already fixed.
    if (c && !c->started) c->delay = std::max(0.0f, seconds);
}
void TweenSetLoops(TweenCore* c, int loops, LoopType type) {
    if (!c || c->started) return;
    // Any negative count means endless and is stored as -1, but a sequence's child gets 1, because
    // its parent needs a finite span. Zero also becomes 1.
    c->loops = loops < 0 ? (c->parent ? 1 : -1) : std::max(loops, 1);
    c->loopType = type;
}
void TweenSetUpdate(TweenCore* c, UpdateType type, bool unscaled) {
    if (!c) return;
    c->updateType = type;
    c->unscaled = unscaled;
}
void TweenSetAutoKill(TweenCore* c, bool autoKill) {
    if (c) c->autoKill = autoKill;
}
void TweenSetRelative(TweenCore* c, bool relative) {
    // After capture the end values have already been worked out, so changing the flag would have
    // no consistent effect.
    if (c && !c->captured) c->relative = relative;
}
void TweenSetTarget(TweenCore* c, const Object* target) {
    if (!c) return;
    c->target = target;
    // Replaced together with the pointer, so a target is not paired with the token of an earlier
    // object.
    c->targetToken = target ? target->Token() : nullptr;
}
void TweenFrom(TweenCore* c, bool relative) {
    // A sequence has no value to capture, a captured tween already has its ends, and a dead target
    // must not be read.
    if (!c || c->captured || !c->value || c->TargetDead()) return;
    c->relative = relative;
    c->value->CaptureFrom(relative);
    // The start is taken now and not when the tween begins; marking it captured also makes later
    // TweenSetRelative calls do nothing.
    c->captured = true;
}
// Each slot holds one callback, so setting it again replaces the earlier one.
void TweenSetCallback(TweenCore* c, TweenCallbackSlot slot, TweenCallback f) {
    if (!c) return;
    switch (slot) {
        case TweenCallbackSlot::Start: c->onStart = std::move(f); break;
        case TweenCallbackSlot::StepComplete: c->onStepComplete = std::move(f); break;
        case TweenCallbackSlot::Complete: c->onComplete = std::move(f); break;
        case TweenCallbackSlot::Kill: c->onKill = std::move(f); break;
    }
}
void TweenSetUpdateCallback(TweenCore* c, TweenCallback f) {
    if (c) c->onUpdate = std::move(f);
}

}  // namespace detail

// ---- values the factories animate ----

namespace {

// Transform tweens are registered under the game object, the same key that Kill and IsTweening use
// for a Transform.
const Object* ObjectOf(Transform& t) { return &t.gameObject(); }

glm::vec3 GetPosition(Transform* t, bool local) { return local ? t->localPosition() : t->position(); }
void SetPosition(Transform* t, bool local, const glm::vec3& p) {
    if (local) t->SetLocalPosition(p);
    else t->SetPosition(p);
}

// Along a Catmull-Rom (or straight) path from the start position through the waypoints, at
// constant speed; optionally facing a point further along the path.
class PathValue final : public TweenValue {
public:
    PathValue(Transform* t, bool local, std::vector<glm::vec3> waypoints, PathType type, int resolution)
        : _t(t), _local(local), _waypoints(std::move(waypoints)), _type(type), _resolution(resolution) {}
    // The current position becomes the first control point, so the path starts wherever the
    // transform is at capture. Relative waypoints are all offset from that start, not from each
    // other: start x = 1 with waypoints 2 and 3 gives 1, 3, 4.
    void Capture(bool relative) override {
        std::vector<glm::vec3> points;
        points.reserve(_waypoints.size() + 1);
        const glm::vec3 start = GetPosition(_t, _local);
        points.push_back(start);
        for (const glm::vec3& w : _waypoints) points.push_back(relative ? start + w : w);
        _path.Set(std::move(points), _type == PathType::Linear ? SplineType::Linear : SplineType::CatmullRom, false,
                  _resolution);
        // The displacement of one full run; Apply adds it once per increment so that each run
        // continues where the last one ended.
        _loopOffset = _path.points().back() - _path.points().front();
    }
    void Apply(float eased, int increments) override {
        // The path has no points beyond its ends, so eases that overshoot are held at the first or
        // last point.
        const double p = std::clamp(static_cast<double>(eased), 0.0, 1.0);
        const SplineSample s = _path.Evaluate(p);
        const glm::vec3 offset = _loopOffset * static_cast<float>(increments);
        SetPosition(_t, _local, s.position + offset);
        if (_lookAhead >= 0) {
            glm::vec3 dir = s.direction;
            // At the end there is nothing further ahead, so the path's own tangent is used.
            if (_lookAhead > 0 && p < 1.0) {
                // The look-ahead is a share of the path's length: p = 0.95 with 0.1 looks at 1.0,
                // the end.
                const glm::vec3 ahead = _path.EvaluatePosition(std::min(p + _lookAhead, 1.0));
                // Normalizing a nearly zero vector would give a useless direction, so the tangent
                // is kept.
                if (glm::length(ahead - s.position) > 1e-5f) dir = glm::normalize(ahead - s.position);
            }
            const glm::quat r = LookRotation(dir);
            // A local path yields directions in the parent's space, so the rotation must be set in
            // that space too.
            if (_local) _t->SetLocalRotation(r);
            else _t->SetRotation(r);
        }
    }
    void SetLookAhead(float lookAhead) { _lookAhead = lookAhead; }

private:
    Transform* _t;
    bool _local;
    std::vector<glm::vec3> _waypoints;
    PathType _type;
    int _resolution;
    SplinePath _path;
    glm::vec3 _loopOffset{0.0f};
    double _lookAhead = -1;  // < 0: keep the rotation
};

class JumpValue final : public TweenValue {
public:
    // At least one hop is needed, since the count multiplies the progress in Apply.
    JumpValue(Transform* t, bool local, glm::vec3 to, float power, int jumps)
        : _t(t), _local(local), _to(to), _power(power), _jumps(std::max(jumps, 1)) {}
    void Capture(bool relative) override {
        _from = GetPosition(_t, _local);
        _end = relative ? _from + _to : _to;
    }
    void Apply(float eased, int increments) override {
        const glm::vec3 step = (_end - _from) * static_cast<float>(increments);
        // The straight part uses the unclamped value, so an overshooting ease carries past the
        // target while the hop below stays within its range.
        glm::vec3 p = glm::mix(_from, _end, eased) + step;
        // Each hop is a parabola over its share of the progress, landing exactly at 1.
        const float e = std::clamp(eased, 0.0f, 1.0f);
        float hop = e * static_cast<float>(_jumps);
        hop -= std::floor(hop);
        if (e >= 1.0f) hop = 0;
        // The factor 4 makes the peak equal to _power: with 2 jumps and e = 0.25, hop is 0.5 and 4
        // * 0.5 * 0.5 is 1.
        p.y += _power * 4.0f * hop * (1.0f - hop);
        SetPosition(_t, _local, p);
    }

private:
    Transform* _t;
    bool _local;
    glm::vec3 _to, _from{0.0f}, _end{0.0f};
    float _power;
    int _jumps;
};

// A damped oscillation around the start value that ends on it.
class PunchValue final : public TweenValue {
public:
    PunchValue(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set, glm::vec3 punch, int vibrato,
               float elasticity)
        : _get(std::move(get)), _set(std::move(set)), _punch(punch), _vibrato(std::max(vibrato, 1)),
          _elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}
    // The relative flag is ignored because the punch is already an offset from the start value.
    void Capture(bool) override { _start = _get(); }
    void Apply(float eased, int) override {
        const float e = std::clamp(eased, 0.0f, 1.0f);
        // _vibrato counts half waves: 10 gives five swings along the punch and five against it.
        float wave = std::sin(3.14159265f * static_cast<float>(_vibrato) * e);
        // Elasticity scales only the swings against the punch; at 0 the value never crosses to the
        // other side of its start.
        if (wave < 0) wave *= _elasticity;
        // The fading factor brings the value back to its start at e = 1. It also lowers the peaks:
        // with vibrato 1, the middle gives sin(pi/2) * 0.5, half the punch.
        _set(_start + _punch * wave * (1.0f - e));
    }

private:
    std::function<glm::vec3()> _get;
    std::function<void(const glm::vec3&)> _set;
    glm::vec3 _punch, _start{0.0f};
    int _vibrato;
    float _elasticity;
};

}  // namespace

void detail::TweenSetLookAhead(TweenCore* c, float lookAhead) {
    if (!c) return;
    // Tweens that do not animate a path are left alone. Negative input becomes 0, which means
    // facing along the tangent, so calling this always turns rotation on for a path.
    if (auto* path = dynamic_cast<PathValue*>(c->value.get())) path->SetLookAhead(std::max(0.0f, lookAhead));
}

// ---- factories ----

Tween Tween::Make(std::unique_ptr<TweenValue> value, float duration, const Object* target) {
    TweenManager& manager = TweenManager::Current();
    auto core = manager.NewCore(false);
    core->value = std::move(value);
    // Infinite and NaN durations become 0, as do negative ones, so later time arithmetic works
    // with finite numbers.
    core->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    detail::TweenSetTarget(core.get(), target);
    // The value, duration and target are in place before the manager receives the core.
    manager.Start(core);
    return Tween(core, core->id);
}

Tween Tween::Move(Transform& t, const glm::vec3& to, float duration) {
    // The lambdas hold a raw pointer, which is why the tween is also given the game object as
    // target: that is how the core can tell the object has died.
    Transform* p = &t;
    return To<glm::vec3>([p] { return p->position(); }, [p](const glm::vec3& v) { p->SetPosition(v); }, to, duration)
        .SetTarget(ObjectOf(t));
}

Tween Tween::LocalMove(Transform& t, const glm::vec3& to, float duration) {
    Transform* p = &t;
    return To<glm::vec3>([p] { return p->localPosition(); }, [p](const glm::vec3& v) { p->SetLocalPosition(v); }, to,
                         duration)
        .SetTarget(ObjectOf(t));
}

Tween Tween::MoveY(Transform& t, float to, float duration) {
    Transform* p = &t;
    return To<float>([p] { return p->position().y; },
                     [p](const float& y) {
                         // The whole position is read again on each write, so x and z can be moved
                         // by something else at the same time.
                         glm::vec3 v = p->position();
                         v.y = y;
                         p->SetPosition(v);
                     },
                     to, duration)
        .SetTarget(ObjectOf(t));
}

Tween Tween::LocalMoveY(Transform& t, float to, float duration) {
    Transform* p = &t;
    return To<float>([p] { return p->localPosition().y; },
                     [p](const float& y) {
                         glm::vec3 v = p->localPosition();
                         v.y = y;
                         p->SetLocalPosition(v);
                     },
                     to, duration)
        .SetTarget(ObjectOf(t));
}

Tween Tween::Scale(Transform& t, const glm::vec3& to, float duration) {
    Transform* p = &t;
    return To<glm::vec3>([p] { return p->localScale(); }, [p](const glm::vec3& v) { p->SetLocalScale(v); }, to,
                         duration)
        .SetTarget(ObjectOf(t));
}

Tween Tween::Scale(Transform& t, float to, float duration) { return Scale(t, glm::vec3(to), duration); }

Tween Tween::Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    Transform* p = &t;
    // Interpolating the angles themselves keeps whole turns: from 0 to 720 degrees spins twice,
    // whereas a quaternion for 720 equals no rotation at all.
    if (mode == RotateMode::FastBeyond360) {
        return To<glm::vec3>([p] { return p->eulerAngles(); }, [p](const glm::vec3& e) { p->SetEulerAngles(e); },
                             eulerDegrees, duration)
            .SetTarget(ObjectOf(t));
    }
    return Rotate(t, QuaternionEuler(eulerDegrees), duration);
}

Tween Tween::Rotate(Transform& t, const glm::quat& to, float duration) {
    Transform* p = &t;
    // Interpolated quaternions can drift from unit length, and a rotation needs a unit one.
    return To<glm::quat>([p] { return p->rotation(); }, [p](const glm::quat& q) { p->SetRotation(glm::normalize(q)); },
                         to, duration)
        .SetTarget(ObjectOf(t));
}

Tween Tween::LocalRotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    Transform* p = &t;
    if (mode == RotateMode::FastBeyond360) {
        return To<glm::vec3>([p] { return p->localEulerAngles(); },
                             [p](const glm::vec3& e) { p->SetLocalEulerAngles(e); }, eulerDegrees, duration)
            .SetTarget(ObjectOf(t));
    }
    // As in Rotate, the other modes go through a quaternion, which drops whole turns.
    return LocalRotate(t, QuaternionEuler(eulerDegrees), duration);
}

Tween Tween::LocalRotate(Transform& t, const glm::quat& to, float duration) {
    Transform* p = &t;
    return To<glm::quat>([p] { return p->localRotation(); },
                         [p](const glm::quat& q) { p->SetLocalRotation(glm::normalize(q)); }, to, duration)
        .SetTarget(ObjectOf(t));
}

Tween Tween::Jump(Transform& t, const glm::vec3& to, float jumpPower, int numJumps, float duration) {
    return Make(std::make_unique<JumpValue>(&t, false, to, jumpPower, numJumps), duration, ObjectOf(t));
}

Tween Tween::LocalJump(Transform& t, const glm::vec3& to, float jumpPower, int numJumps, float duration) {
    return Make(std::make_unique<JumpValue>(&t, true, to, jumpPower, numJumps), duration, ObjectOf(t));
}

Tween Tween::Path(Transform& t, std::vector<glm::vec3> waypoints, float duration, PathType type, int resolution) {
    return Make(std::make_unique<PathValue>(&t, false, std::move(waypoints), type, std::max(resolution, 1)), duration,
                ObjectOf(t));
}

Tween Tween::LocalPath(Transform& t, std::vector<glm::vec3> waypoints, float duration, PathType type, int resolution) {
    return Make(std::make_unique<PathValue>(&t, true, std::move(waypoints), type, std::max(resolution, 1)), duration,
                ObjectOf(t));
}

Tween Tween::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    return Make(std::make_unique<PunchValue>([p] { return p->localScale(); },
                                             [p](const glm::vec3& v) { p->SetLocalScale(v); }, punch, vibrato,
                                             elasticity),
                duration, ObjectOf(t));
}

Tween Tween::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    // Uses the local position, so the punch is a vector in the parent's space.
    return Make(std::make_unique<PunchValue>([p] { return p->localPosition(); },
                                             [p](const glm::vec3& v) { p->SetLocalPosition(v); }, punch, vibrato,
                                             elasticity),
                duration, ObjectOf(t));
}

Tween Tween::Color(IColorTarget& target, const glm::vec4& to, float duration) {
    IColorTarget* p = &target;
    // IColorTarget is not an Object, so this is a cross-cast. For an implementer that is not an
    // Object it gives null, and the tween then has no target to be found or checked by.
    return To<glm::vec4>([p] { return p->color(); }, [p](const glm::vec4& c) { p->SetColor(c); }, to, duration)
        .SetTarget(dynamic_cast<const Object*>(&target));
}

Tween Tween::Fade(IColorTarget& target, float alpha, float duration) {
    IColorTarget* p = &target;
    return To<float>([p] { return p->color().a; },
                     [p](const float& a) {
                         // The colour is read again on each write so that only alpha changes and
                         // another tween may drive the rgb part.
                         glm::vec4 c = p->color();
                         c.a = a;
                         p->SetColor(c);
                     },
                     alpha, duration)
        .SetTarget(dynamic_cast<const Object*>(&target));
}

Tween Tween::Fade(IAlphaTarget& target, float alpha, float duration) {
    IAlphaTarget* p = &target;
    return To<float>([p] { return p->alpha(); }, [p](const float& a) { p->SetAlpha(a); }, alpha, duration)
        .SetTarget(dynamic_cast<const Object*>(&target));
}

Tween Tween::FillAmount(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return Float(std::move(getter), std::move(setter), to, duration);
}

Tween Tween::Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    // The setter is called without a check, so unlike Value this needs a callable one.
    return To<float>(std::move(getter), [s = std::move(setter)](const float& v) { s(v); }, to, duration);
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    // The getter returns the fixed start, so nothing outside is read. An empty onValue is allowed,
    // which DelayedCall depends on.
    return To<float>([from] { return from; }, [f = std::move(onValue)](const float& v) { if (f) f(v); }, to, duration);
}

Tween Tween::DelayedCall(float delay, TweenCallback callback, bool unscaled) {
    // The tween itself lasts no time; the delay does the waiting, and the callback runs on
    // completion.
    return Value(0, 1, 0, nullptr).SetEase(Ease::Linear).SetDelay(delay).SetUpdate(unscaled).OnComplete(std::move(callback));
}

::Engine::Sequence Tween::Sequence() {
    TweenManager& manager = TweenManager::Current();
    auto core = manager.NewCore(true);
    // Started while still empty. Children have to be added before the sequence begins to run,
    // because the builder methods return unchanged after that.
    manager.Start(core);
    return ::Engine::Sequence(core, core->id);
}

void Tween::SetCapacity(int tweens, int sequences) { TweenManager::Current().SetCapacity(tweens, sequences); }
int Tween::Kill(const Object* target, bool complete) { return TweenManager::Current().KillTarget(target, complete); }
int Tween::Kill(const Transform& target, bool complete) { return Kill(&target.gameObject(), complete); }
bool Tween::IsTweening(const Transform& target) { return IsTweening(&target.gameObject()); }
int Tween::KillAll(bool complete) { return TweenManager::Current().KillAll(complete); }
int Tween::CompleteAll() { return TweenManager::Current().CompleteAll(); }
bool Tween::IsTweening(const Object* target) { return TweenManager::Current().IsTweening(target); }
int Tween::TotalActiveTweens() { return TweenManager::Current().activeCount(); }

// ---- sequences ----

namespace {
double SpanOf(const TweenCore& c) {
    // An endless loop count is taken as one run so the timeline stays finite. Delay 0.5, duration
    // 2 and 3 loops span 6.5 seconds.
    const double loops = c.loops < 0 ? 1 : c.loops;
    return c.delay + c.duration * loops;
}
}  // namespace

Sequence& Sequence::InsertCore(double at, const Tween& t, bool moveJoinPoint) {
    TweenCore* seq = Core();
    auto child = t._core.lock();
    TweenCore* c = t.Core();
    // Ignores dead handles, the sequence itself, a tween that already has a parent, and anything
    // already running, leaving the timeline untouched.
    if (!seq || !c || c == seq || c->parent || c->started || seq->started) return *this;
    TweenManager::Current().Adopt(*seq, child);
    at = std::max(0.0, at);
    seq->children.push_back({at, child, nullptr});
    if (moveJoinPoint) seq->lastAppendAt = at;
    // The length only grows: in a 5 second sequence, a child at 1 spanning 2 changes nothing.
    seq->duration = std::max(seq->duration, at + SpanOf(*c));
    return *this;
}

Sequence& Sequence::Append(const Tween& t) {
    TweenCore* seq = Core();
    return seq ? InsertCore(seq->duration, t, true) : *this;
}

Sequence& Sequence::Join(const Tween& t) {
    TweenCore* seq = Core();
    // The join point does not move, so several joins in a row share one start. Append 2 s, Append
    // 1 s, then Join 3 s starts at 2 and stretches the sequence to 5.
    return seq ? InsertCore(seq->lastAppendAt, t, false) : *this;
}

// Moves the join point, so a following Join runs alongside the inserted tween.
Sequence& Sequence::Insert(float atSeconds, const Tween& t) { return InsertCore(atSeconds, t, true); }

Sequence& Sequence::Prepend(const Tween& t) {
    TweenCore* seq = Core();
    TweenCore* c = t.Core();
    if (!seq || !c || c == seq || c->parent || c->started || seq->started) return *this;
    const double span = SpanOf(*c);
    // Everything already placed moves back to make room: children at 0 and 2 with a span of 1.5
    // end up at 1.5 and 3.5.
    for (auto& ch : seq->children) ch.at += span;
    seq->duration += span;
    auto child = t._core.lock();
    TweenManager::Current().Adopt(*seq, child);
    seq->children.insert(seq->children.begin(), TweenCore::Child{0, child, nullptr});
    // A following Join runs alongside the prepended tween.
    seq->lastAppendAt = 0;
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenCore* seq = Core();
    if (!seq || seq->started) return *this;
    seq->lastAppendAt = seq->duration;  // a Join after an interval runs alongside the interval
    // A negative interval counts as zero, so the sequence cannot shrink.
    seq->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenCore* seq = Core();
    if (!seq || seq->started) return *this;
    const double s = std::max(0.0f, seconds);
    for (auto& ch : seq->children) ch.at += s;
    seq->duration += s;
    // The join point shifts with the children, so a following Join still lines up with the same
    // tween as before.
    seq->lastAppendAt += s;
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback f) {
    TweenCore* seq = Core();
    if (!seq || seq->started) return *this;
    seq->lastAppendAt = seq->duration;  // a Join after a callback runs from the callback's time
    // A callback takes no time, so the duration stays the same and the next Append starts at the
    // same moment.
    seq->children.push_back({seq->duration, nullptr, std::move(f)});
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback f) {
    TweenCore* seq = Core();
    if (!seq || seq->started) return *this;
    const double at = std::max(0.0f, atSeconds);
    seq->children.push_back({at, nullptr, std::move(f)});
    seq->lastAppendAt = at;
    // A callback placed past the end lengthens the sequence so that its time lies within the
    // timeline.
    seq->duration = std::max(seq->duration, at);
    return *this;
}

Sequence& Sequence::JoinCallback(TweenCallback f) {
    TweenCore* seq = Core();
    // Placed at the join point without moving it, so later joins keep the same start.
    if (seq && !seq->started) seq->children.push_back({seq->lastAppendAt, nullptr, std::move(f)});
    return *this;
}

Sequence::operator Tween() const {
    auto core = _core.lock();
    // The result shares this core and id, which lets a sequence be nested in another like any
    // tween. A handle that no longer matches converts to an empty Tween.
    if (!core || core->id != _id) return Tween();
    return Tween(core, _id);
}

}  // namespace Engine

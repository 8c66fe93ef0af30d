/*
 * Drives every running tween and sequence from a list of shared cores and reuses dead ones through
 * two pools. Each frame or fixed step walks the list, uses up a tween's delay, reads its start
 * values once, then turns its position into a loop number and an eased fraction for its value. A
 * sequence turns that fraction into a time on its own timeline and drives its children from it, so
 * children are skipped by the main walk. User callbacks can run at nearly any step, so killing
 * only marks a core, and the code checks that mark again after callbacks. Marked cores leave the
 * list and return to a pool once no operation is in progress.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/tween/tween_core.h"

namespace Engine {

namespace {
// Keeps removals from the active list until the outermost operation is done: callbacks may kill,
// complete or create tweens while the manager is in the middle of driving one.
struct RunGuard {
    // A depth count rather than a flag, because a callback inside Run can call Kill, which opens
    // its own guard. Only the outermost exit brings it back to 0 and permits a sweep.
    explicit RunGuard(int& depth) : _depth(depth) { ++_depth; }
    ~RunGuard() { --_depth; }
    int& _depth;
};
constexpr int kMaxLoopsPerStep = 1000;
}  // namespace

// Three loops of 0.5 s give 1.5. Endless tweens give infinity, so position checks against the end
// never succeed for them.
double TweenCore::FullDuration() const { return loops < 0 ? INFINITY : duration * loops; }

// Puts a pooled core back to its defaults and releases the callbacks and value it held, along with
// whatever they captured. A new field in TweenCore needs a line here, or its old value leaks into
// the next tween that uses the core.
void TweenCore::Reset() {
    id = 0;
    isSequence = false;
    parent = nullptr;
    delay = delayElapsed = 0;
    duration = 0;
    loops = 1;
    loopType = LoopType::Restart;
    ease = Ease::OutQuad;
    easeCurve = nullptr;
    updateType = UpdateType::Normal;
    unscaled = autoKill = relative = false;
    autoKill = true;
    killed = started = captured = completed = false;
    playing = true;
    position = 0;
    loopIndex = 0;
    target = nullptr;
    targetToken.reset();
    onStart = onStepComplete = onComplete = onKill = onUpdate = nullptr;
    value.reset();
    children.clear();
    lastAppendAt = 0;
    lastSequenceTime = -1;
}

TweenManager& TweenManager::Current() { return Runtime::Current().GetOrAddSystem<TweenManager>(); }

TweenManager::~TweenManager() {
    // Nothing is called back: the world is going away.
    _active.clear();
    _freeTweeners.clear();
    _freeSequences.clear();
}

// Only ever grows the pools. The created counters include cores in use as well as free ones, so a
// repeated call with the same numbers allocates no more cores.
void TweenManager::SetCapacity(int tweens, int sequences) {
    _capacityTweens = std::max(tweens, 0);
    _capacitySequences = std::max(sequences, 0);
    while (_createdTweeners < _capacityTweens) {
        _freeTweeners.push_back(std::make_shared<TweenCore>());
        ++_createdTweeners;
    }
    while (_createdSequences < _capacitySequences) {
        _freeSequences.push_back(std::make_shared<TweenCore>());
        ++_createdSequences;
    }
    _active.reserve(static_cast<size_t>(_capacityTweens + _capacitySequences));
}

int TweenManager::activeCount() const {
    int n = 0;
    for (const auto& c : _active) {
        if (!c->killed && !c->parent) ++n;
    }
    return n;
}

// Hands out a clean core but does not schedule it; Start does that. The capacity is a warning
// threshold, not a limit, and each pool warns once.
std::shared_ptr<TweenCore> TweenManager::NewCore(bool sequence) {
    auto& pool = sequence ? _freeSequences : _freeTweeners;
    std::shared_ptr<TweenCore> core;
    if (!pool.empty()) {
        core = std::move(pool.back());
        pool.pop_back();
    } else {
        core = std::make_shared<TweenCore>();
        int& created = sequence ? _createdSequences : _createdTweeners;
        const int capacity = sequence ? _capacitySequences : _capacityTweens;
        bool& warned = sequence ? _warnedSequences : _warnedTweeners;
        if (++created > capacity && !warned) {
            warned = true;
            Log::Warning("More than {} {} alive at once: the tween pool grows beyond its capacity", capacity,
                         sequence ? "sequences" : "tweens");
        }
    }
    core->Reset();
    // Skips 0 when the counter wraps, since 0 is the id of an empty handle and of a core lying in
    // the pool.
    if (++_nextId == 0) ++_nextId;
    core->id = _nextId;
    core->isSequence = sequence;
    // A sequence runs linearly by default, so its timeline does not bend the easing its children
    // already have.
    core->ease = sequence ? Ease::Linear : Ease::OutQuad;
    return core;
}

void TweenManager::Start(const std::shared_ptr<TweenCore>& core) { _active.push_back(core); }

// Once parent is set, Run and the bulk operations pass the child over. The sweep drops the active
// list's reference without recycling, so the sequence's child list must hold the core by then.
void TweenManager::Adopt(TweenCore& sequence, const std::shared_ptr<TweenCore>& child) {
    child->parent = &sequence;
    child->playing = true;
    if (child->loops < 0) child->loops = 1;  // an endless child would make the sequence endless
    _needsSweep = true;                      // leaves the active list at the next sweep
}

void TweenManager::OnUpdate() {
    const TimeState& t = Runtime::Current().time();
    Run(UpdateType::Normal, t.deltaTime, t.unscaledDeltaTime);
}

void TweenManager::OnLateUpdate() {
    const TimeState& t = Runtime::Current().time();
    Run(UpdateType::Late, t.deltaTime, t.unscaledDeltaTime);
}

// Both deltas are the fixed step, so the unscaled setting makes no difference to Fixed tweens.
void TweenManager::OnFixedStep(float dt) { Run(UpdateType::Fixed, dt, dt); }

void TweenManager::Run(UpdateType type, float scaledDelta, float unscaledDelta) {
    {
        RunGuard guard(_running);
        const size_t n = _active.size();  // tweens made during this pass wait for the next one
        for (size_t i = 0; i < n; ++i) {
            // A copy of the pointer, not a reference: a callback may start a tween, and the list
            // could reallocate while this core is being driven.
            std::shared_ptr<TweenCore> core = _active[i];
            if (core->killed || core->parent || core->updateType != type) continue;
            Advance(*core, core->unscaled ? unscaledDelta : scaledDelta);
        }
    }
    if (_running == 0 && _needsSweep) Sweep();
}

// A paused tween returns before the target check, so it outlives its target until it plays again.
// The check comes before the dt test so that a dead target is noticed even at time scale 0.
void TweenManager::Advance(TweenCore& c, float dt) {
    if (!c.playing) return;
    if (c.TargetDead()) {
        Kill(c, true);
        return;
    }
    if (dt <= 0) return;
    if (c.delayElapsed < c.delay) {
        c.delayElapsed += dt;
        if (c.delayElapsed < c.delay) return;
        // Time left over after the delay goes to the animation. With a delay of 0.2, 0.19 elapsed
        // and a step of 0.03, the tween starts 0.02 s in.
        dt = c.delayElapsed - c.delay;
        c.delayElapsed = c.delay;
    }
    EnsureStarted(c);
    if (c.killed) return;
    const double pos = std::min(c.position + dt, c.FullDuration());
    GotoPosition(c, pos, true);
    if (c.killed) return;
    if (c.onUpdate) c.onUpdate();
    if (c.killed) return;
    FinishIfComplete(c);
}

// Reads start values after the delay, so the animation begins from where the value is then, unless
// they were captured earlier. The started flag is set before onStart so that a callback
// re-entering the manager cannot run it twice.
void TweenManager::EnsureStarted(TweenCore& c) {
    if (c.started || c.TargetDead()) return;
    c.started = true;
    if (!c.captured && c.value) {
        c.value->Capture(c.relative);
        c.captured = true;
    }
    if (c.onStart) c.onStart();
}

// Splits a position into loop and local time, finishing each loop passed on the way. With duration
// 0.5 and 3 loops, 1.2 is loop 2 at 0.2, while 1.5 is loop 2 at 0.5, not the start of a loop 3.
void TweenManager::GotoPosition(TweenCore& c, double pos, bool stepCallbacks) {
    const double full = c.FullDuration();
    pos = std::clamp(pos, 0.0, full);
    // No length to divide by, so the last loop's end is applied directly. With two yoyo loops that
    // is the start value again.
    if (c.duration <= 0) {
        c.position = pos;
        ApplyAt(c, std::max(c.loops - 1, 0), 0);
        return;
    }
    int loop;
    double local;
    if (pos >= full) {
        loop = c.loops - 1;
        local = c.duration;
    } else {
        loop = static_cast<int>(std::floor(pos / c.duration));
        local = pos - loop * c.duration;
    }
    // Moving backwards fires no step callbacks. Clearing the sequence time makes DriveChildren
    // treat the earlier loop as a fresh pass.
    if (loop < c.loopIndex) {
        c.loopIndex = loop;
        if (c.isSequence) c.lastSequenceTime = -1;
    }
    // Bounds the catch-up work after a huge step: from loop 0 to loop 5000, the first 4000 are
    // skipped and the last 1000 are run through.
    if (loop - c.loopIndex > kMaxLoopsPerStep) c.loopIndex = loop - kMaxLoopsPerStep;
    while (c.loopIndex < loop) {
        ApplyAt(c, c.loopIndex, c.duration);  // finish the loop being left
        if (c.killed) return;
        ++c.loopIndex;
        // A yoyo keeps its last time, because the next loop runs back from that same point and
        // must be seen as backward movement.
        if (c.isSequence && c.loopType != LoopType::Yoyo) c.lastSequenceTime = -1;  // replay from the top
        if (stepCallbacks && c.onStepComplete) {
            c.onStepComplete();
            if (c.killed) return;
        }
    }
    c.position = pos;
    ApplyAt(c, loop, local);
}

void TweenManager::ApplyAt(TweenCore& c, int loop, double local) {
    if (c.TargetDead()) return;
    double f = c.duration > 0 ? local / c.duration : 1.0;
    // Odd yoyo loops are mirrored before easing, so the curve is retraced exactly: a quarter into
    // loop 1 gives 0.75.
    if (c.loopType == LoopType::Yoyo && (loop % 2) == 1) f = 1.0 - f;
    const float ff = static_cast<float>(f);
    const float eased = c.easeCurve ? c.easeCurve(ff) : EaseValue(c.ease, ff);
    if (c.isSequence) {
        DriveChildren(c, static_cast<double>(eased) * c.duration, false);
    } else if (c.value) {
        c.value->Apply(eased, c.loopType == LoopType::Incremental ? loop : 0);
    }
}

// Moves the timeline from its last time to the given one, in either direction; a negative last
// time marks a fresh pass.
void TweenManager::DriveChildren(TweenCore& seq, double time, bool) {
    const double previous = seq.lastSequenceTime;
    const bool fresh = previous < 0;
    if (fresh) {
        // A restarted loop rewinds what already ran, last first, so every child starts from its
        // start values again.
        for (size_t i = seq.children.size(); i-- > 0;) {
            std::shared_ptr<TweenCore> child = seq.children[i].tween;
            if (!child) continue;
            if (child->started && !child->killed) GotoPosition(*child, 0, false);
            if (seq.killed) return;
            child->completed = false;
            child->loopIndex = 0;
        }
    }
    for (size_t i = 0; i < seq.children.size(); ++i) {
        const double at = seq.children[i].at;
        if (!seq.children[i].tween) {
            bool fire;
            // Each range leaves out the time already reached, so a callback at 1.0 fires on a step
            // from 0.9 to 1.0 but not again from 1.0 to 1.1. A fresh pass has no earlier time and
            // includes callbacks at 0.
            if (fresh) fire = at <= time;
            else if (time >= previous) fire = at > previous && at <= time;
            else fire = at < previous && at >= time;
            if (fire && seq.children[i].callback) {
                TweenCallback callback = seq.children[i].callback;  // the list may change under it
                callback();
                if (seq.killed) return;
            }
            continue;
        }
        std::shared_ptr<TweenCore> child = seq.children[i].tween;
        const double local = time - at;
        // Driving an unstarted child early would read its start values too soon. A started one is
        // still driven, so that going back past its start restores its first value.
        if (local < 0 && !child->started) continue;
        DriveChild(*child, local);
        if (seq.killed) return;
    }
    seq.lastSequenceTime = time;
}

void TweenManager::DriveChild(TweenCore& child, double local) {
    if (child.killed) return;
    const double full = child.FullDuration();
    local = std::clamp(local, 0.0, child.delay + full);
    if (local < child.delay) {
        if (child.started) GotoPosition(child, 0, false);  // a yoyo or a restart went back past it
        child.completed = false;
        return;
    }
    EnsureStarted(child);
    if (child.killed) return;
    const double pos = local - child.delay;
    // Keeps the end callbacks from repeating while the sequence runs on past this child.
    if (child.completed && pos >= full) return;
    GotoPosition(child, pos, true);
    if (child.killed) return;
    if (child.onUpdate) child.onUpdate();
    if (child.killed) return;
    if (pos >= full) {
        // The child is not auto-killed here, because a later loop or a yoyo may need it again.
        child.completed = true;
        if (child.onStepComplete) child.onStepComplete();
        if (!child.killed && child.onComplete) child.onComplete();
    } else {
        child.completed = false;
    }
}

// GotoPosition reports only loops that were left behind, so the last one is reported here: of
// three loops, two there and one here. The completed flag stops a second report.
void TweenManager::FinishIfComplete(TweenCore& c) {
    if (c.completed || c.position < c.FullDuration()) return;
    c.completed = true;
    c.playing = false;
    if (c.onStepComplete) c.onStepComplete();
    if (!c.killed && c.onComplete) c.onComplete();
    if (!c.killed && c.autoKill) Kill(c, false);
}

// Marks the core before onKill runs, so a nested call returns at once. The guard also covers the
// child loop, since a sweep there could recycle this core and clear the list being walked.
void TweenManager::Kill(TweenCore& c, bool quiet) {
    if (c.killed) return;
    // Its callbacks may reach into the object that is gone: a dead target's tween goes quietly.
    if (c.TargetDead()) quiet = true;
    {
        RunGuard guard(_running);
        c.killed = true;
        c.playing = false;
        if (!quiet && c.onKill) c.onKill();
        for (auto& ch : c.children) {
            if (ch.tween) Kill(*ch.tween, quiet);
        }
        _needsSweep = true;
    }
    // The core may be reset and back in its pool after this, so a caller without its own guard
    // must not use it any more.
    if (_running == 0) Sweep();
}

// Complete may auto-kill the core. Without the outer guard it would be swept and reset at that
// point, and the Kill after it would mark a core already in the pool.
void TweenManager::KillCompleting(TweenCore& c) {
    {
        RunGuard guard(_running);
        Complete(c);
        Kill(c, false);
    }
    if (_running == 0 && _needsSweep) Sweep();
}

// Skips any remaining delay and jumps to the end. A child is left alone, because its sequence
// decides its position.
void TweenManager::Complete(TweenCore& c) {
    if (c.killed || c.parent) return;
    if (c.TargetDead()) {
        Kill(c, true);
        return;
    }
    {
        RunGuard guard(_running);
        c.delayElapsed = c.delay;
        EnsureStarted(c);
        if (!c.killed && !c.completed) {
            if (c.loops < 0) {
                // An endless tween completes at the end of the loop it is in.
                c.position = (c.loopIndex + 1) * c.duration;
                ApplyAt(c, c.loopIndex, c.duration);
                if (!c.killed && c.onUpdate) c.onUpdate();
                if (!c.killed) {
                    c.completed = true;
                    c.playing = false;
                    if (c.onComplete) c.onComplete();
                    if (!c.killed && c.autoKill) Kill(c, false);
                }
            } else {
                GotoPosition(c, c.FullDuration(), true);
                if (!c.killed && c.onUpdate) c.onUpdate();
                if (!c.killed) FinishIfComplete(c);
            }
        }
    }
    if (_running == 0 && _needsSweep) Sweep();
}

// Passes over loops without step callbacks, but reaching the end still completes the tween
// normally. Going back before the end clears completed so that it can finish again.
void TweenManager::Goto(TweenCore& c, double position) {
    if (c.killed || c.parent) return;
    if (c.TargetDead()) {
        Kill(c, true);
        return;
    }
    {
        RunGuard guard(_running);
        c.delayElapsed = c.delay;
        EnsureStarted(c);
        if (!c.killed) {
            if (position < c.FullDuration()) c.completed = false;
            GotoPosition(c, position, false);
        }
        if (!c.killed && c.onUpdate) c.onUpdate();
        if (!c.killed) FinishIfComplete(c);
    }
    if (_running == 0 && _needsSweep) Sweep();
}

// Restores the start values and leaves the tween paused with its delay to run again. The started
// and captured flags stay set, so start values are not reread and onStart does not repeat.
void TweenManager::Rewind(TweenCore& c) {
    if (c.killed || c.parent) return;
    {
        RunGuard guard(_running);
        if (c.started) GotoPosition(c, 0, false);
        c.delayElapsed = 0;
        c.position = 0;
        c.loopIndex = 0;
        c.completed = false;
        c.playing = false;
        c.lastSequenceTime = -1;
        for (auto& ch : c.children) {
            if (ch.tween) ch.tween->completed = false;
        }
    }
    if (_running == 0 && _needsSweep) Sweep();
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    // Unbound tweens have a null target, so a null argument would otherwise match all of them.
    if (!target) return 0;
    std::vector<std::shared_ptr<TweenCore>> hits;
    for (const auto& c : _active) {
        if (!c->killed && !c->parent && c->target == target) hits.push_back(c);
    }
    {
        RunGuard guard(_running);
        // Works on a list gathered beforehand, so tweens created by these callbacks survive. The
        // guard keeps the gathered cores from being recycled and reused halfway through.
        for (const auto& c : hits) {
            if (complete) Complete(*c);
            Kill(*c, false);
        }
    }
    if (_running == 0 && _needsSweep) Sweep();
    return static_cast<int>(hits.size());
}

int TweenManager::KillAll(bool complete) {
    std::vector<std::shared_ptr<TweenCore>> all;
    for (const auto& c : _active) {
        if (!c->killed && !c->parent) all.push_back(c);
    }
    {
        RunGuard guard(_running);
        for (const auto& c : all) {
            if (complete) Complete(*c);
            Kill(*c, false);
        }
    }
    if (_running == 0 && _needsSweep) Sweep();
    return static_cast<int>(all.size());
}

// Unlike KillAll, this leaves tweens without auto-kill alive at their end.
int TweenManager::CompleteAll() {
    std::vector<std::shared_ptr<TweenCore>> all;
    for (const auto& c : _active) {
        if (!c->killed && !c->parent && !c->completed) all.push_back(c);
    }
    {
        RunGuard guard(_running);
        for (const auto& c : all) Complete(*c);
    }
    if (_running == 0 && _needsSweep) Sweep();
    return static_cast<int>(all.size());
}

// A tween waiting out its delay counts as playing; a paused or completed one does not.
bool TweenManager::IsTweening(const Object* target) const {
    for (const auto& c : _active) {
        if (!c->killed && !c->parent && c->target == target && c->playing) return true;
    }
    return false;
}

// Children go first and the kind is read early, because Reset clears both the child list and
// isSequence.
void TweenManager::Recycle(const std::shared_ptr<TweenCore>& core) {
    for (auto& ch : core->children) {
        if (ch.tween) Recycle(ch.tween);
    }
    const bool sequence = core->isSequence;
    core->Reset();
    (sequence ? _freeSequences : _freeTweeners).push_back(core);
}

void TweenManager::Sweep() {
    _needsSweep = false;
    std::vector<std::shared_ptr<TweenCore>> dead;
    std::erase_if(_active, [&](const std::shared_ptr<TweenCore>& c) {
        // Tested before killed, so a dead child is recycled through its sequence only and cannot
        // enter the pool twice.
        if (c->parent) return true;  // driven by its sequence now
        if (c->killed) {
            dead.push_back(c);
            return true;
        }
        return false;
    });
    // Runs after the erase, since Reset clears the parent and killed fields that the filter reads.
    for (const auto& c : dead) Recycle(c);
}

}  // namespace Engine

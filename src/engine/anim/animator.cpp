/*
 * Plays a state machine of procedural poses: parameters and calls choose the state, time moves it
 * on, and each step ends in one blended pose. The system calls Advance on each registered
 * animator; that moves the clocks, fires the events passed on the way, then looks for a transition
 * and last computes the pose. _current and _next index the controller's states, with -1 for none,
 * and _next is set only while a fade runs. Event receivers may call back into the animator in the
 * middle of a step, so the code works on copies and checks its indices again after events.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_json.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"
#include "engine/core/runtime.h"

namespace Engine {

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kPi = 3.14159265f;
constexpr const char* kAny = "Any";
}  // namespace

// ---- poses ----

AnimatorPose AnimatorPose::Mix(const AnimatorPose& a, const AnimatorPose& b, float t) {
    auto m = [t](float x, float y) { return x + (y - x) * t; };
    AnimatorPose p;
    p.legSwing = m(a.legSwing, b.legSwing);
    p.armSwing = m(a.armSwing, b.armSwing);
    p.bodyBob = m(a.bodyBob, b.bodyBob);
    p.lean = m(a.lean, b.lean);
    p.carry = m(a.carry, b.carry);
    p.work = m(a.work, b.work);
    p.dance = m(a.dance, b.dance);
    p.down = m(a.down, b.down);
    p.scalePulse = m(a.scalePulse, b.scalePulse);
    return p;
}

AnimatorPose Animator::PoseOf(int state, float normalizedTime) const {
    AnimatorPose p;
    if (state < 0) return p;
    const AnimatorStateData& s = _controller.states[static_cast<size_t>(state)];
    // Looping states use the fraction of the time, others hold at the end. Time 2.25 in a looping
    // Walk gives phase 0.25, so wave is 1, the legs swing 30 and the arms -20.
    const float phase = s.loop ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0f, 1.0f);
    const float wave = std::sin(kTwoPi * phase);
    switch (s.pose) {
        case PoseKind::None: break;
        case PoseKind::Idle: p.bodyBob = 0.01f * wave; break;  // breathing
        case PoseKind::Walk:
            p.legSwing = 30 * wave;
            p.armSwing = -20 * wave;
            p.bodyBob = 0.04f * std::abs(wave);
            break;
        case PoseKind::Run:
            p.legSwing = 45 * wave;
            p.armSwing = -35 * wave;
            p.bodyBob = 0.08f * std::abs(wave);
            p.lean = 10;
            break;
        case PoseKind::CarryIdle:
            p.carry = 1;
            p.bodyBob = 0.01f * wave;
            break;
        case PoseKind::CarryWalk:
            p.carry = 1;
            p.legSwing = 35 * wave;
            p.bodyBob = 0.05f * std::abs(wave);
            p.lean = 5;
            break;
        case PoseKind::Work: p.work = wave; break;
        case PoseKind::Dance:
            p.dance = wave;
            p.bodyBob = 0.05f * std::abs(wave);
            break;
        // Uses the clamped time and not the phase, so the body stays down after one length even if
        // the state is marked as looping.
        case PoseKind::Dead: p.down = std::clamp(normalizedTime, 0.0f, 1.0f); break;
        // Half a sine wave: the pulse rises from 0 to 1 at mid-phase and is back at 0 by the end,
        // never negative.
        case PoseKind::Pulse: p.scalePulse = std::sin(kPi * phase); break;
    }
    return p;
}

// ---- set-up ----

void Animator::SetController(AnimatorControllerData controller) {
    _controller = std::move(controller);
    Rebuild();
}

// Returns to the state before the first step: the indices into the old state list are dropped, and
// the next Advance enters the default state. Triggers start unset whatever default the data gives
// them.
void Animator::Rebuild() {
    _parameters.clear();
    for (const auto& p : _controller.parameters) {
        _parameters.push_back({p.name, Parameter{p.type, p.type == AnimatorParameterType::Trigger ? 0.0f : p.defaultValue}});
    }
    _current = -1;
    _next = -1;
    _pose = {};
}

void Animator::EnterDefault() {
    int s = StateIndex(_controller.defaultState);
    // An unknown or empty default name falls back to the first state; with no states at all
    // _current stays -1.
    if (s < 0 && !_controller.states.empty()) s = 0;
    if (s < 0) return;
    _current = s;
    _time = 0;
    _justEntered = true;
    _pose = PoseOf(_current, 0);
}

int Animator::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < _controller.states.size(); ++i) {
        if (_controller.states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool Animator::HasState(int, std::string_view name) const { return StateIndex(name) >= 0; }

void Animator::Warn(std::string_view what, std::string_view name) const {
    std::string key = std::string(what) + ":" + std::string(name);
    // The insert succeeds once per message and name, so a bad name used in every frame logs a
    // single line for this animator.
    if (_warned.insert(key).second) {
        Log::Warning("Animator on '{}': {} '{}'", gameObject().name(), what, name);
    }
}

// ---- parameters ----

Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorParameterType wanted) {
    for (auto& [n, p] : _parameters) {
        if (n == name) {
            if (p.type != wanted) {
                Warn("parameter of another type", name);
                return nullptr;
            }
            return &p;
        }
    }
    Warn("no parameter", name);
    return nullptr;
}

// Lookup for reading: it neither warns nor checks the type, so the getters fall back to 0 or false
// for an unknown name.
const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
    for (const auto& [n, p] : _parameters) {
        if (n == name) return &p;
    }
    return nullptr;
}

bool Animator::HasParameter(std::string_view name) const { return FindParameter(name) != nullptr; }

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Float)) p->value = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    // Every parameter type shares one float, which holds whole numbers exactly up to 16777216.
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Int)) p->value = static_cast<float>(value);
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Trigger)) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name, AnimatorParameterType::Trigger)) p->value = 0;
}
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p ? p->value : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p ? static_cast<int>(p->value) : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    return p && p->value != 0;
}

// ---- states ----

void Animator::Play(std::string_view state, int, float normalizedTime) {
    if (state.empty()) return;
    const int s = StateIndex(state);
    if (s < 0) {
        Warn("no state", state);
        return;
    }
    _current = s;
    _time = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    _justEntered = true;
    _next = -1;
    _pose = PoseOf(_current, _time);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTime) {
    const int s = StateIndex(state);
    // The duration is a share of the target state's length: 0.25 of a state 2 seconds long fades
    // for 0.5 seconds. An unknown state gets length 0 here and its warning in the call below.
    const float length = s >= 0 ? _controller.states[static_cast<size_t>(s)].length : 0.0f;
    CrossFadeInFixedTime(state, normalizedDuration * length, layer, normalizedTime);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int, float normalizedTime) {
    if (state.empty()) return;
    const int s = StateIndex(state);
    if (s < 0) {
        Warn("no state", state);
        return;
    }
    // A fade needs a state to fade from, so an animator that has not stepped yet enters its
    // default first.
    if (_current < 0) EnterDefault();
    StartTransition(s, seconds, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
}

void Animator::StartTransition(int to, float seconds, float normalizedTime) {
    // Written as a negated test so that a NaN duration also switches at once. Past this point
    // _fadeDuration is above zero, which the division in Advance relies on.
    if (_current < 0 || !(seconds > 0)) {
        _current = to;
        _time = normalizedTime;
        _justEntered = true;
        _next = -1;
        _pose = PoseOf(_current, _time);
        return;
    }
    // The current state keeps playing under the fade. Starting a fade during another one replaces
    // its target and begins the blend again from 0.
    _next = to;
    _nextTime = normalizedTime;
    _fadeElapsed = 0;
    _fadeDuration = seconds;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const { return StateInfo(_current, _time); }

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const { return StateInfo(_next, _nextTime); }

AnimatorStateInfo Animator::StateInfo(int state, float normalizedTime) const {
    AnimatorStateInfo info;
    if (state < 0) return info;
    const AnimatorStateData& s = _controller.states[static_cast<size_t>(state)];
    info.name = s.name;
    info.normalizedTime = normalizedTime;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

float Animator::StateRate(int state) const {
    const AnimatorStateData& s = _controller.states[static_cast<size_t>(state)];
    // Normalized time per second: length 2 at speed 1 gives 0.5, and a speed parameter of 1.5
    // makes it 0.75. A speed parameter that does not exist reads as 0 and stops the state.
    float rate = s.speed / s.length;
    if (!s.speedParameter.empty()) rate *= GetFloat(s.speedParameter);
    return rate;
}

// ---- stepping ----

bool Animator::TransitionReady(const AnimatorTransitionData& t, float, float now) const {
    // Time is not wrapped here, so in a looping state an exit time of 0.9 holds from the first
    // lap's 0.9 onwards, not just near the end of each lap.
    if (t.hasExitTime && now < t.exitTime) return false;
    // With neither an exit time nor a condition nothing could trigger the transition, so it is
    // never taken.
    if (!t.hasExitTime && t.conditions.empty()) return false;
    // All conditions must hold together, and one that names an unknown parameter blocks the
    // transition.
    for (const AnimatorConditionData& c : t.conditions) {
        const Parameter* p = FindParameter(c.parameter);
        if (!p) return false;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = p->value != 0; break;
            case AnimatorConditionMode::IfNot: ok = p->value == 0; break;
            case AnimatorConditionMode::Greater: ok = p->value > c.threshold; break;
            case AnimatorConditionMode::Less: ok = p->value < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = p->value == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = p->value != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Advance(float dt) {
    if (_controller.states.empty()) return;
    if (_current < 0) EnterDefault();
    if (_current < 0) return;
    // A negative speed stops the animator here; it does not play backwards.
    dt = std::max(0.0f, dt * _speed);
    const int state = _current;
    const float previous = _time;
    _time += dt * StateRate(_current);
    const bool entered = _justEntered;
    // Cleared before the events go out, because a receiver that calls Play sets it again for the
    // new state.
    _justEntered = false;
    FireEvents(state, previous, _time, entered);
    if (_current != state) return;  // an event switched states

    if (_next >= 0) {
        const int next = _next;
        const float nextPrevious = _nextTime;
        _nextTime += dt * StateRate(_next);
        FireEvents(next, nextPrevious, _nextTime, _fadeElapsed == 0);
        // A receiver started another fade or ended this one, so the values taken above no longer
        // belong to _next.
        if (_next != next) return;
        _fadeElapsed += dt;
        if (_fadeElapsed >= _fadeDuration) {
            _current = _next;
            // The new state carries on from the time it reached during the fade. _justEntered
            // stays unset, so its opening events are not sent a second time.
            _time = _nextTime;
            _next = -1;
        }
    }

    // Transitions are looked for only when no fade is running, so they cannot interrupt one; Play
    // and CrossFade can. When a fade ended just above, the new state's transitions are tried in
    // this same step.
    if (_next < 0) {
        const std::string& currentName = _controller.states[static_cast<size_t>(_current)].name;
        const AnimatorTransitionData* taken = nullptr;
        for (int pass = 0; pass < 2 && !taken; ++pass) {  // "Any" transitions first
            for (const AnimatorTransitionData& t : _controller.transitions) {
                const bool fromAny = t.from == kAny;
                // The first pass keeps only the "Any" transitions, the second only those from the
                // current state. Within a pass the controller's order decides, as the first ready
                // one wins.
                if (pass == 0 ? !fromAny : (fromAny || t.from != currentName)) continue;
                if (fromAny && t.to == currentName && !t.canTransitionToSelf) continue;
                if (StateIndex(t.to) < 0) continue;
                if (TransitionReady(t, previous, _time)) {
                    taken = &t;
                    break;
                }
            }
        }
        if (taken) {
            // Only the triggers named by the taken transition are reset. Others stay set, so a
            // trigger raised during a fade waits until a transition uses it.
            for (const AnimatorConditionData& c : taken->conditions) {
                for (auto& [n, p] : _parameters) {
                    if (n == c.parameter && p.type == AnimatorParameterType::Trigger) p.value = 0;  // used up
                }
            }
            StartTransition(StateIndex(taken->to), taken->duration, 0);
        }
    }

    if (_next >= 0) {
        _pose = AnimatorPose::Mix(PoseOf(_current, _time), PoseOf(_next, _nextTime),
                                  std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f));
    } else {
        _pose = PoseOf(_current, _time);
    }
}

void Animator::FireEvents(int state, float from, float to, bool includeFrom) {
    const AnimatorStateData& s = _controller.states[static_cast<size_t>(state)];
    if (s.events.empty() || to < from) return;
    const std::vector<AnimationEventData> events = s.events;  // a receiver may replace the controller
    // The start of the span is left out unless the state was just entered, so an event lying
    // exactly where two steps meet fires once, while one at time 0 still fires on entry.
    auto crossed = [&](float t) { return (includeFrom ? t >= from : t > from) && t <= to; };
    if (!s.loop) {
        for (const auto& e : events) {
            if (crossed(e.time)) SendEvent(e);
        }
        return;
    }
    // Each lap k is checked with its events shifted by k: a step from 0.9 to 1.2 fires an event at
    // 0.1 in lap 1, as 1.1. The cap limits one huge step to 101 laps.
    const int first = static_cast<int>(std::floor(from));
    const int last = std::min(static_cast<int>(std::floor(to)), first + 100);
    for (int k = first; k <= last; ++k) {
        for (const auto& e : events) {
            if (crossed(static_cast<float>(k) + e.time)) SendEvent(e);
        }
    }
}

void Animator::SendEvent(const AnimationEventData& e) {
    // Calls may change the object's components, so the loop walks its own list and looks at each
    // reference again just before use.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject().components()) receivers.emplace_back(c.get());
    int found = 0;
    for (const Ref<Component>& r : receivers) {
        Component* c = r.Get();
        // The animator skips itself, so an event named like one of its own methods, such as Play,
        // does not reach it.
        if (!c || c == this) continue;
        MethodFinder finder(e.function);
        c->Methods(finder);
        if (!finder.found) continue;
        ++found;
        finder.call(e.argument);
    }
    // Copied so that a listener may add or remove listeners during the call; one removed meanwhile
    // still gets this event.
    auto listeners = _listeners;
    for (auto& l : listeners) l.second(e.function, e.argument);
    if (found == 0 && listeners.empty()) Warn("animation event without receiver", e.function);
}

int Animator::AddEventListener(EventListener listener) {
    // Ids count upwards and are not handed out again after a removal, so an old id cannot remove a
    // newer listener.
    _listeners.emplace_back(++_nextListener, std::move(listener));
    return _nextListener;
}

void Animator::RemoveEventListener(int id) {
    std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
}

// ---- component ----

void Animator::Fields(FieldVisitor& v) {
    // The visitor may read or overwrite the fields, so the counts and default name are kept to
    // compare afterwards. A visit that changes none of them leaves the playing state alone.
    const size_t parameterCount = _controller.parameters.size();
    const size_t stateCount = _controller.states.size();
    const std::string defaultState = _controller.defaultState;
    v("controller", _controller);
    v("speed", _speed);
    v("unscaledTime", _unscaledTime);
    bool changed = parameterCount != _controller.parameters.size() || stateCount != _controller.states.size() ||
                   defaultState != _controller.defaultState || _parameters.size() != _controller.parameters.size();
    // The counts are equal when this loop runs, so both lists can share the index.
    for (size_t i = 0; !changed && i < _parameters.size(); ++i) {
        changed = _parameters[i].first != _controller.parameters[i].name;
    }
    if (changed) Rebuild();
}

void Animator::Methods(MethodVisitor& m) {
    m("SetTrigger", [this](std::string name) { SetTrigger(name); });
    m("ResetTrigger", [this](std::string name) { ResetTrigger(name); });
    m("Play", [this](std::string state) { Play(state); });
}

void Animator::OnEnable() { AnimationSystem::Current().Add(*this); }
// Only the registration ends; state, time and parameters remain, so an animator enabled again goes
// on where it stopped.
void Animator::OnDisable() { AnimationSystem::Current().Remove(*this); }

// ---- system ----

AnimationSystem& AnimationSystem::Current() { return Runtime::Current().GetOrAddSystem<AnimationSystem>(); }

void AnimationSystem::Add(Animator& a) {
    // A second entry would advance the animator twice in each frame.
    if (std::find(_animators.begin(), _animators.end(), &a) == _animators.end()) _animators.push_back(&a);
}

void AnimationSystem::Remove(Animator& a) { std::erase(_animators, &a); }

void AnimationSystem::OnUpdate() {
    const TimeState& t = Runtime::Current().time();
    auto animators = _animators;  // events may enable or disable animators
    for (Animator* a : animators) {
        // The pointer is looked up in the live list before it is used, so an animator removed by
        // an earlier one's event is skipped. One added during the loop first advances in the next
        // update.
        if (std::find(_animators.begin(), _animators.end(), a) == _animators.end()) continue;
        a->Advance(a->unscaledTime() ? t.unscaledDeltaTime : t.deltaTime);
    }
}

void RegisterEngineAnimComponents(ComponentRegistry& registry) { registry.Add<Animator>("Animator"); }

}  // namespace Engine

/*
 * Simulates particles on the CPU in one packed vector. A step ages and moves the living particles
 * first, then emits from the rate and the bursts, so newborns stay at age zero until the next
 * step. Two flags carry the run: emission can end while the system still counts as playing, until
 * its last particle is gone. Every natural or requested end passes through FinishStop, which
 * reports it and applies the stop action, while disabling the component just drops everything.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_json.h"
#include "engine/core/method_visitor.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace Engine {

void to_json(nlohmann::ordered_json& j, const ParticleBurst& b) { j = {{"time", b.time}, {"count", b.count}}; }
// Missing keys fall back to time 0 and count 10, and negative values are raised to 0.
void from_json(const nlohmann::ordered_json& j, ParticleBurst& b) {
    b.time = std::max(0.0f, j.value("time", 0.0f));
    b.count = std::max(0, j.value("count", 10));
}

namespace {
constexpr float kGravity = 9.81f;
// Accepts the two ends in either order: (5, 2) draws from 2 to 5.
float Between(RandomSource& r, const glm::vec2& range) { return r.Range(std::min(range.x, range.y), std::max(range.x, range.y)); }
}  // namespace

void ParticleSystem::Awake() {
    // Each system draws from its own stream: effects never shift the game's random sequence.
    _random.Seed(GetInstanceID() * 2654435761ull + 1);
    // The clamp comes before the cast because a negative limit would turn into a huge size_t.
    _particles.reserve(static_cast<size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlayOwn();
}

// Drops particles and run state without FinishStop, so disabling raises no callback and applies no
// stop action.
void ParticleSystem::OnDisable() {
    _particles.clear();
    _playing = _emitting = false;
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlayOwn();
        return;
    }
    for (ParticleSystem* s : gameObject().GetComponentsInChildren<ParticleSystem>()) s->PlayOwn();
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    if (!withChildren) {
        StopOwn(behavior);
        return;
    }
    for (ParticleSystem* s : gameObject().GetComponentsInChildren<ParticleSystem>(true)) s->StopOwn(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        _particles.clear();
        return;
    }
    for (ParticleSystem* s : gameObject().GetComponentsInChildren<ParticleSystem>(true)) s->_particles.clear();
}

void ParticleSystem::PlayOwn() {
    if (_playing && _emitting) return;  // already running: Play does not restart it
    // A fresh run (a stopping system starts over; its last particles live on).
    _time = 0;
    _emitCarry = 0;
    _cycle = 0;
    _burstDone.assign(bursts.size(), false);
    _playing = true;
    _emitting = true;
}

void ParticleSystem::StopOwn(ParticleStopBehavior behavior) {
    // A system that has already finished must not report its stop a second time.
    if (!_playing) return;
    _emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) _particles.clear();
    // With particles still alive the stop is only pending; Simulate finishes it once the last one
    // dies.
    if (_particles.empty()) FinishStop();
}

void ParticleSystem::FinishStop() {
    // The flags fall before the listeners run, so a listener that calls Stop returns early instead
    // of entering here again.
    _playing = false;
    _emitting = false;
    _onStopped.Invoke();
    // A listener may have destroyed this component, and then the stop action must not touch its
    // object.
    if (!IsAlive()) return;
    switch (stopAction) {
        case ParticleStopAction::None: break;
        case ParticleStopAction::Disable: gameObject().SetActive(false); break;
        case ParticleStopAction::Destroy: Engine::Destroy(&gameObject()); break;
        case ParticleStopAction::Callback:
            for (const auto& c : gameObject().components()) {
                if (c.get() != this) c->SendMessage("OnParticleSystemStopped");
            }
            break;
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Particles over the limit are dropped, not queued. A negative limit counts as full.
    if (static_cast<int>(_particles.size()) >= maxParticles) return;  // the pool is full
    Particle p;
    glm::vec3 dir(0, 1, 0);
    glm::vec3 pos(0.0f);
    switch (shape) {
        case ParticleShape::Cone: {
            // The square root spreads directions over the cone's width instead of bunching them at
            // the axis. With a 25 degree cone, a draw of 0.25 gives 12.5 degrees, so a quarter of
            // the particles fall within half the angle.
            const float angle = glm::radians(std::clamp(shapeAngle, 0.0f, 90.0f)) * std::sqrt(_random.value());
            const float around = _random.Range(0.0f, 6.2831853f);
            dir = {std::sin(angle) * std::cos(around), std::cos(angle), std::sin(angle) * std::sin(around)};
            const glm::vec2 disc = _random.insideUnitCircle() * shapeRadius;
            pos = {disc.x, 0, disc.y};
            break;
        }
        case ParticleShape::Sphere: {
            glm::vec3 r = _random.insideUnitSphere();
            // Direction and position come from the same random point, so particles fly outward
            // from the centre. A point too close to the centre to normalize goes up instead.
            dir = glm::length(r) > 1e-5f ? glm::normalize(r) : glm::vec3(0, 1, 0);
            pos = r * shapeRadius;
            break;
        }
        case ParticleShape::Point: break;
    }
    const float speed = Between(_random, startSpeed);
    // World particles are converted once at birth and no longer follow the object; local ones are
    // converted on reading, by WorldPosition.
    if (simulationSpace == ParticleSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // The floor keeps the age / lifetime division in Simulate valid.
    p.lifetime = std::max(Between(_random, startLifetime), 1e-3f);
    p.startSize = Between(_random, startSize);
    p.startColor = startColor;
    // Size and colour are set here as well because Simulate will not compute them until the next
    // step.
    p.size = p.startSize * sizeOverLifetime.x;
    p.color = p.startColor * colorOverLifetimeStart;
    _particles.push_back(p);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::World ? p.position : transform().TransformPoint(p.position);
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what is alive; the dead leave by swapping with the last.
    const glm::vec3 gravity(0, -kGravity * gravityModifier, 0);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The index stays put so that the particle moved into this slot gets its own step.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        p.color = p.startColor * glm::mix(colorOverLifetimeStart, colorOverLifetimeEnd, t);
        p.size = p.startSize * (sizeOverLifetime.x + (sizeOverLifetime.y - sizeOverLifetime.x) * t);
        ++i;
    }
    // Particles made by Emit on a stopped system still age and move above; only emission needs a
    // run.
    if (!_playing) return;

    const float before = _time;
    _time += dt;
    if (_emitting && _time > startDelay) {
        const float cycleLength = std::max(duration, 1e-3f);
        // Only time past the delay counts: with a delay of 1, a step from 0.99 to 1.01 emits for
        // 0.01 seconds.
        const float from = std::max(before - startDelay, 0.0f);
        const float to = _time - startDelay;
        float emitUntil = to;
        if (!looping) emitUntil = std::min(to, cycleLength);
        // Rate over time: whole particles, the fraction carried to the next frame.
        if (emitUntil > from) {
            // At 10 per second and steps of 0.016, each step adds 0.16; the seventh reaches 1.12,
            // emits one and keeps 0.12.
            _emitCarry += rateOverTime * (emitUntil - from);
            const int n = static_cast<int>(std::floor(_emitCarry));
            _emitCarry -= static_cast<float>(n);
            Emit(n);
        }
        // Bursts at their time in every cycle.
        const int lastCycle = looping ? static_cast<int>(std::floor(to / cycleLength)) : 0;
        // Walks through every cycle the step touched, so a long step skips no bursts. With a
        // length of 5, _cycle at 1 and to at 10.2, it fires what cycle 1 still owes, clears the
        // marks, then fires the bursts of cycle 2 timed up to 0.2. A burst timed beyond the cycle
        // length never fires.
        for (; _cycle <= lastCycle; ++_cycle) {
            const float cycleStart = static_cast<float>(_cycle) * cycleLength;
            for (size_t b = 0; b < bursts.size(); ++b) {
                // Bursts may be added during a run, after PlayOwn sized the marks.
                if (b >= _burstDone.size()) _burstDone.resize(bursts.size(), false);
                if (!_burstDone[b] && cycleStart + bursts[b].time <= to && bursts[b].time <= cycleLength) {
                    _burstDone[b] = true;
                    Emit(bursts[b].count);
                }
            }
            // Leaves _cycle and its marks on the unfinished cycle, so later steps fire its
            // remaining bursts once each.
            if (_cycle == lastCycle) break;
            _burstDone.assign(bursts.size(), false);
        }
        // Comes after the bursts, so one timed at the very end of a single run still fires.
        if (!looping && to >= cycleLength) _emitting = false;
    }
    if (!_emitting && _particles.empty()) FinishStop();
}

void ParticleSystem::Fields(FieldVisitor& v) {
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("startDelay", startDelay);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("colorOverLifetimeStart", colorOverLifetimeStart);
    v("colorOverLifetimeEnd", colorOverLifetimeEnd);
    v("sizeOverLifetime", sizeOverLifetime);
    v("gravityModifier", gravityModifier);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v("maxParticles", maxParticles);
    v("shape", shape);
    v("shapeAngle", shapeAngle);
    v("shapeRadius", shapeRadius);
    v("simulationSpace", simulationSpace);
    v("useUnscaledTime", useUnscaledTime);
    v("stopAction", stopAction);
    v("OnParticleSystemStopped", _onStopped);
    // Limits are applied after the visitor may have written the fields. Values assigned directly
    // from code bypass them, which is why Simulate and EmitOne guard duration and maxParticles
    // themselves.
    maxParticles = std::clamp(maxParticles, 0, 100000);
    duration = std::max(duration, 1e-3f);
    rateOverTime = std::max(rateOverTime, 0.0f);
}

void ParticleSystem::Methods(MethodVisitor& m) {
    // These run with the default arguments, so they reach child systems, and Stop lets living
    // particles finish.
    m("Play", [this] { Play(); });
    m("Stop", [this] { Stop(); });
    m("Clear", [this] { Clear(); });
}

void RegisterEngineParticlesComponents(ComponentRegistry& registry) {
    registry.Add<ParticleSystem>("ParticleSystem");
}

}  // namespace Engine

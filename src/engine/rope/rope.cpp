/*
 * Simulates ropes as chains of points and gives them solid shapes to lie against. A rope and its
 * colliders enlist in the shared RopeWorld while enabled. Each Simulate step moves the inner
 * points by their last displacement plus gravity, then alternates length corrections with
 * collision pushes, and finally checks whether the rope has settled. A settled rope stores its
 * surroundings and skips this work until RestDisturbed sees a difference or a setter calls WakeUp.
 * The collider half supplies PushOut for single points and WorldBounds for the search that picks
 * nearby colliders.
 */
#include "engine/rope/rope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/rope/rope_world.h"

namespace Engine {

namespace {

// A rope whose points all stay within kRestDrift of one pose for kStepsToSleep steps in a row (half
// a second at 50 steps a second) has come to rest: what is left is the solver's jitter, not motion.
constexpr float kRestDrift = 1e-3f;
constexpr int kStepsToSleep = 25;

}  // namespace

// Existing points are kept, so a rope given new ends is pulled over from its present pose. With
// either end null it keeps its points but Simulate does nothing.
void Rope::SetEnds(Transform* start, Transform* end) {
    _start = start ? &start->gameObject() : nullptr;
    _end = end ? &end->gameObject() : nullptr;
    WakeUp();
    if (_points.empty()) EnsurePoints();
}

// Dropping the rest pose makes the next step record a new one, with the count at 0. A woken rope
// therefore runs at least 26 steps before it can sleep again: one to record, 25 to count.
void Rope::WakeUp() {
    _sleeping = false;
    _stillSteps = 0;
    _restPose.clear();
}

float Rope::CurrentLength() const {
    float total = 0;
    for (size_t i = 1; i < _points.size(); ++i) total += glm::length(_points[i] - _points[i - 1]);
    return total;
}

// Zero lets EnsurePoints measure the length from the ends when it next lays the points.
void Rope::SetLength(float length) {
    _length = std::max(0.0f, length);
    WakeUp();
}
void Rope::SetStretchingScale(float scale) {
    _stretchingScale = std::max(0.01f, scale);
    WakeUp();
}
void Rope::SetStiffness(float stiffness) {
    _stiffness = std::clamp(stiffness, 0.01f, 1.0f);
    WakeUp();
}

// The point count is tied to the segments, so a real change discards the pose and lays the rope
// straight again. An equal count returns early and leaves pose and sleep alone.
void Rope::SetSegments(int segments) {
    segments = std::clamp(segments, 1, 256);
    if (segments == _segments) return;
    _segments = segments;
    _points.clear();
    WakeUp();
    EnsurePoints();
}

bool Rope::isSimulated() const { return isActiveAndEnabled() && _start && _end && !_points.empty(); }

// The measured length is stored, so later moves of the ends do not alter it. The resize must come
// before ResetParticles, which calls back here while the points are empty and would recurse
// without end.
void Rope::EnsurePoints() {
    if (!_points.empty() || !_start || !_end) return;
    const glm::vec3 a = start()->position();
    const glm::vec3 b = end()->position();
    if (_length <= 0) _length = std::max(glm::length(b - a), 0.01f);
    _points.resize(static_cast<size_t>(_segments) + 1);
    ResetParticles();
}

void Rope::ResetParticles() {
    WakeUp();
    if (!_start || !_end) return;
    if (_points.empty()) {
        EnsurePoints();
        return;
    }
    const glm::vec3 a = start()->position();
    const glm::vec3 b = end()->position();
    for (size_t i = 0; i < _points.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(_points.size() - 1);
        _points[i] = glm::mix(a, b, t);
    }
    // Velocity is the difference between the two arrays, so equal arrays mean no motion.
    _previous = _points;
}

void Rope::PinEnds() {
    if (_points.size() < 2 || !_start || !_end) return;
    _points.front() = start()->position();
    _points.back() = end()->position();
}

// Only the position changes, not _previous, so the push also feeds into the velocity of the next
// step.
void Rope::SolveCollisions(glm::vec3& p) const {
    if (_collideWithGround && p.y < _groundHeight + _radius) p.y = _groundHeight + _radius;
    for (const RopeWorld::ColliderBounds& c : _nearColliders) {
        if (c.Meets(p, p, _radius)) c.collider->PushOut(p, _radius);
    }
}

void Rope::GatherNearColliders() {
    // Within a step a point stays near the hull of where the points and pins start: the constraints
    // pull it along the chain by about a segment at most. Colliders beyond that are skipped.
    glm::vec3 min = start()->position(), max = min;
    const glm::vec3 pinEnd = end()->position();
    min = glm::min(min, pinEnd);
    max = glm::max(max, pinEnd);
    for (const glm::vec3& p : _points) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // One segment's rest length: a rope of 4 units in 16 segments searches 0.25 beyond its points.
    // The box is stored because RestDisturbed must repeat the same search later.
    const glm::vec3 reach(restLength() / static_cast<float>(_points.size() - 1));
    _restMin = min - reach;
    _restMax = max + reach;
    RopeWorld::Current().CollidersNear(_restMin, _restMax, _radius, _nearColliders);
}

void Rope::FallAsleep() {
    _sleeping = true;
    _previous = _points;  // it wakes at rest
    // Searched again because the solver has moved the points since this step's first search.
    GatherNearColliders();
    _restContacts.clear();
    for (const RopeWorld::ColliderBounds& c : _nearColliders)
        _restContacts.push_back({c.collider, c.min, c.max, c.collider->transform().version()});
}

// Compares exactly, so the slightest move of an end wakes the rope. The contact lists are compared
// in order as well, and the stored collider pointers are only compared, never followed.
bool Rope::RestDisturbed() {
    if (start()->position() != _restStart || end()->position() != _restEnd) return true;
    RopeWorld::Current().CollidersNear(_restMin, _restMax, _radius, _nearColliders);
    _contactsNow.clear();
    for (const RopeWorld::ColliderBounds& c : _nearColliders)
        _contactsNow.push_back({c.collider, c.min, c.max, c.collider->transform().version()});
    return _contactsNow != _restContacts;
}

void Rope::Simulate(float dt) {
    EnsurePoints();
    if (_points.size() < 2 || !_start || !_end || dt <= 0) return;
    if (_sleeping) {
        if (!RestDisturbed()) return;
        WakeUp();
    }
    const size_t n = _points.size();
    const glm::vec3 accel = _gravity * (dt * dt);
    const float keep = 1.0f - std::clamp(_damping, 0.0f, 1.0f);
    // Velocity here is displacement per step, so gravity is scaled by dt squared and damping
    // applies per step: 0.02 leaves about 36% of the speed after 50 steps. The ends are skipped,
    // as PinEnds places them.
    for (size_t i = 1; i + 1 < n; ++i) {
        const glm::vec3 velocity = (_points[i] - _previous[i]) * keep;
        _previous[i] = _points[i];
        _points[i] += velocity + accel;
    }
    GatherNearColliders();
    const float rest = restLength() / static_cast<float>(n - 1);
    for (int iteration = 0; iteration < _iterations; ++iteration) {
        PinEnds();
        for (size_t i = 0; i + 1 < n; ++i) {
            const glm::vec3 d = _points[i + 1] - _points[i];
            const float len = glm::length(d);
            if (len < 1e-6f) continue;
            // Positive when stretched, negative when squeezed, so it also pushes points apart.
            // With length 0.3, rest 0.25 and stiffness 1 the error is 0.05: two inner points move
            // 0.025 each, a point beside a pin the whole 0.05.
            const glm::vec3 fix = d * ((len - rest) / len * _stiffness);
            // The pinned ends do not give; inner points share the correction.
            const bool aPinned = i == 0;
            const bool bPinned = i + 1 == n - 1;
            if (aPinned && bPinned) continue;
            if (aPinned) _points[i + 1] -= fix;
            else if (bPinned) _points[i] += fix;
            else {
                _points[i] += fix * 0.5f;
                _points[i + 1] -= fix * 0.5f;
            }
        }
        // Collisions come last in each round, so contact wins over exact segment length. The ends
        // are left out and stay on their attachments even inside a collider.
        for (size_t i = 1; i + 1 < n; ++i) SolveCollisions(_points[i]);
    }
    PinEnds();

    // At rest when the pins stand still and every point stays within a hair of where it was when
    // the count started, step after step; a slow sag or swing moves the points past that.
    const bool pinsStill = _points.front() == _restStart && _points.back() == _restEnd;
    _restStart = _points.front();
    _restEnd = _points.back();
    // Measured against the pose where counting began, not the previous step: a drift of 0.0002 a
    // step passes the 0.001 limit by the sixth step and restarts the count.
    bool still = pinsStill && _restPose.size() == n;
    for (size_t i = 1; still && i + 1 < n; ++i) still = glm::length(_points[i] - _restPose[i]) < kRestDrift;
    if (still) {
        ++_stillSteps;
    } else {
        _restPose = _points;
        _stillSteps = 0;
    }
    if (_stillSteps >= kStepsToSleep) FallAsleep();
}

// The visitor can write the fields directly, past the setters, so their limits are applied again
// here. If the segment count no longer fits the points, they are dropped and EnsurePoints lays
// them anew.
void Rope::Fields(FieldVisitor& v) {
    v("start", _start);
    v("end", _end);
    v("segments", _segments);
    v("length", _length);
    v("stretchingScale", _stretchingScale);
    v("stiffness", _stiffness);
    v("iterations", _iterations);
    v("gravity", _gravity);
    v("damping", _damping);
    v("collideWithGround", _collideWithGround);
    v("groundHeight", _groundHeight);
    v("radius", _radius);
    _segments = std::clamp(_segments, 1, 256);
    _iterations = std::clamp(_iterations, 1, 200);
    _stiffness = std::clamp(_stiffness, 0.01f, 1.0f);
    _stretchingScale = std::max(0.01f, _stretchingScale);
    _length = std::max(0.0f, _length);
    if (!_points.empty() && _points.size() != static_cast<size_t>(_segments) + 1) _points.clear();
    WakeUp();
}

// Points that survived a disable are kept, so the rope continues from its old pose.
void Rope::OnEnable() {
    WakeUp();
    EnsurePoints();
    RopeWorld::Current().Add(*this);
}

void Rope::OnDisable() { RopeWorld::Current().Remove(*this); }

// ---- colliders ----

void RopeCollider::SetSphere(float radius, glm::vec3 center) {
    _shape = RopeColliderShape::Sphere;
    _radius = std::max(0.0f, radius);
    _center = center;
}

void RopeCollider::SetBox(glm::vec3 size, glm::vec3 center) {
    _shape = RopeColliderShape::Box;
    _size = glm::max(size, glm::vec3(0.0f));
    _center = center;
}

bool RopeCollider::PushOut(glm::vec3& p, float margin) const {
    const Transform& t = transform();
    if (_shape == RopeColliderShape::Sphere) {
        const glm::vec3 s = t.lossyScale();
        // The largest axis scale is used, so the shape stays a sphere under uneven scaling. Radius
        // 0.5 at scale 2 with margin 0.05 gives 1.05.
        const float r = _radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}) + margin;
        const glm::vec3 c = t.TransformPoint(_center);
        const glm::vec3 d = p - c;
        const float len = glm::length(d);
        if (len >= r) return false;
        // A point at the very centre has no direction to leave by, so it goes straight up.
        p = c + (len > 1e-6f ? d / len : glm::vec3(0, 1, 0)) * r;
        return true;
    }
    glm::vec3 local = t.InverseTransformPoint(p) - _center;
    // The margin is added in local units and so scales with the transform: 0.05 at scale 2 is 0.1
    // in the world. WorldBounds reports this growth.
    const glm::vec3 half = _size * 0.5f + glm::vec3(margin);
    const glm::vec3 depth = half - glm::abs(local);
    if (depth.x <= 0 || depth.y <= 0 || depth.z <= 0) return false;
    // Out through the nearest face.
    int axis = 0;
    if (depth.y < depth[axis]) axis = 1;
    if (depth.z < depth[axis]) axis = 2;
    local[axis] = local[axis] >= 0 ? half[axis] : -half[axis];
    p = t.TransformPoint(local + _center);
    return true;
}

float RopeCollider::WorldBounds(glm::vec3& min, glm::vec3& max) const {
    const Transform& t = transform();
    const glm::vec3 s = t.lossyScale();
    const float largestScale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    if (_shape == RopeColliderShape::Sphere) {
        const float r = _radius * largestScale;
        const glm::vec3 c = t.TransformPoint(_center);
        min = c - glm::vec3(r);
        max = c + glm::vec3(r);
        return 1.0f;  // the sphere's margin is added after scaling
    }
    const glm::vec3 half = _size * 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of corner pick the signs: 5 is binary 101, giving +x, -y, +z. Corner 0
        // starts the box, so the caller's min and max need no initial value.
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        const glm::vec3 p = t.TransformPoint(_center + half * sign);
        min = corner == 0 ? p : glm::min(min, p);
        max = corner == 0 ? p : glm::max(max, p);
    }
    // A box's margin is in its local space; a rotated, scaled box grows by up to this much per axis.
    return largestScale * 1.7321f;
}

void RopeCollider::Fields(FieldVisitor& v) {
    v("shape", _shape);
    v("radius", _radius);
    v("size", _size);
    v("center", _center);
}

void RopeCollider::OnEnable() { RopeWorld::Current().Add(*this); }
void RopeCollider::OnDisable() { RopeWorld::Current().Remove(*this); }

void RegisterEngineRopeComponents(ComponentRegistry& registry) {
    registry.Add<Rope>("Rope");
    registry.Add<RopeCollider>("RopeCollider");
}

}  // namespace Engine

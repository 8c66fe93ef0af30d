// Collide-and-slide for the upright capsule: sweep the capsule along the motion, stop short of what
// it hits, carry on along the surface. A move is an up pass (the step offset), a horizontal pass
// with up to four slides, and a down pass that finds the ground.
#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_visitor.h"
#include "engine/core/time.h"
#include "engine/physics/physics_internal.h"

namespace Engine {

namespace {

constexpr int kSlideIterations = 4;

// A collider proxy the capsule stands on and slides along: not a trigger, not part of a dynamic
// body, on one of the layers it collides with.
bool IsSolidStaticCollider(const btCollisionObject* obj, unsigned layers) {
    auto* p = static_cast<const ColliderProxy*>(obj->getUserPointer());
    return !p->trigger && !p->dynamicPart && ((layers >> p->layer) & 1u);
}

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btCollisionObject* s, unsigned mask, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(s), layers(mask), dir((to - from).normalized()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self) return false;
        if (obj->getUserIndex() == kProxyTag) return IsSolidStaticCollider(obj, layers);
        if (obj->getUserIndex() == kBodyTag) {
            auto* r = static_cast<const BodyRecord*>(obj->getUserPointer());
            return r->hasShape && ((layers >> r->layer) & 1u);
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(dir) > -0.05f) return 1;  // touching while moving away or (nearly) along: not a hit
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }
    const btCollisionObject* self;
    unsigned layers;
    btVector3 dir;
};

struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject* s, unsigned mask) : self(s), layers(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self) return false;
        if (obj->getUserIndex() == kProxyTag) return IsSolidStaticCollider(obj, layers);
        return false;  // dynamic bodies are pushed, not pushing
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() >= -1e-4f) return 0;
        // Normal on B points from B to A; we want it pointing towards the capsule.
        btVector3 n = cp.m_normalWorldOnB;
        if (a->getCollisionObject() != self) n = -n;
        push += n * -cp.getDistance();
        ++count;
        return 0;
    }
    const btCollisionObject* self;
    unsigned layers;
    btVector3 push{0, 0, 0};
    int count = 0;
};

}  // namespace

int CharacterController::Move(const glm::vec3& motion) {
    if (!proxy() || !isActiveAndEnabled()) {
        transform().Translate(motion);  // a disabled controller just moves, as the object would
        _grounded = false;
        _flags = CollisionNone;
        return _flags;
    }
    if (glm::length(motion) < _minMoveDistance) return CollisionNone;
    const glm::vec3 before = transform().position();
    _flags = proxy()->world->MoveCharacter(*this, motion);
    _grounded = (_flags & CollisionBelow) != 0;
    const float dt = Time::deltaTime();
    _velocity = dt > 0 ? (transform().position() - before) / dt : glm::vec3(0.0f);
    return _flags;
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    const float dt = Time::deltaTime();
    if (_grounded) _fallSpeed = 0;
    _fallSpeed += PhysicsWorld::Get().gravity().y * dt;
    Move(glm::vec3(speed.x, 0, speed.z) * dt + glm::vec3(0, _fallSpeed * dt, 0));
    if (_grounded) _fallSpeed = 0;
    return _grounded;
}

void CharacterController::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v("radius", _radius);
    v("height", _height);
    v("slopeLimit", _slopeLimit);
    v("stepOffset", _stepOffset);
    v("skinWidth", _skinWidth);
    v("minMoveDistance", _minMoveDistance);
    v("detectCollisions", _detectCollisions);
}

int PhysicsWorld::MoveCharacter(CharacterController& cc, const glm::vec3& motion) {
    SyncTransforms();  // others may have moved since the last step
    ColliderProxy& self = *cc.proxy();
    auto* shape = static_cast<btConvexShape*>(self.shape.get());
    const unsigned layers = LayerCollisionMask(self.layer);
    const btQuaternion upright(0, 0, 0, 1);
    const float skin = std::max(cc.skinWidth(), 1e-3f);
    const float cosSlope = std::cos(glm::radians(std::clamp(cc.slopeLimit(), 0.0f, 90.0f)));
    int flags = CollisionNone;

    // A controller standing on the ground that only falls (an idle player pressed down by gravity)
    // lands where it stands, as it did the last time, while nothing near it has changed: the same
    // sweeps against the same world give the same answer.
    const bool fall = motion.x == 0 && motion.z == 0 && motion.y < 0;
    bool dynamicBodies = false;  // they move in the step, unseen here
    for (const auto& r : _impl->bodies) dynamicBodies = dynamicBodies || r->body != nullptr;
    if (self.standing) {
        if (fall && !dynamicBodies && cc.detectCollisions() && motion.y == self.standFall && skin == self.standSkin &&
            cosSlope == self.standCosSlope && cc.transform().version() == self.standVersion) {
            return self.standFlags;
        }
        _impl->ForgetStand(self);
    }

    btVector3 pos = self.object.getWorldTransform().getOrigin();
    const btVector3 start = pos;
    auto placeAt = [&](const btVector3& p) {
        btTransform xf(upright, p);
        self.object.setWorldTransform(xf);
        // Other controllers resting beside it sweep again.
        if (!_impl->standingControllers.empty()) _impl->SolidChanged(self.object);
        _impl->world->updateSingleAabb(&self.object);
        if (!_impl->standingControllers.empty()) _impl->SolidChanged(self.object);
    };

    if (cc.detectCollisions()) {
        // Out of anything we were left inside (a wall that moved onto us, a teleport).
        for (int i = 0; i < 3; ++i) {
            PenetrationCallback pen(&self.object, layers);
            _impl->world->contactTest(&self.object, pen);
            if (pen.count == 0) break;
            pos += pen.push / static_cast<float>(pen.count);
            placeAt(pos);
        }
    }

    // Sweeps from pos along delta; returns the fraction travelled and the surface normal.
    auto sweep = [&](const btVector3& delta, btVector3& normal) -> float {
        if (!cc.detectCollisions() || delta.length2() < 1e-12f) return 1.0f;
        const btTransform from(upright, pos), to(upright, pos + delta);
        SweepCallback cb(&self.object, layers, from.getOrigin(), to.getOrigin());
        _impl->world->convexSweepTest(shape, from, to, cb, 0.0f);
        if (!cb.hasHit()) return 1.0f;
        normal = cb.m_hitNormalWorld.normalized();
        return cb.m_closestHitFraction;
    };
    // Moves along delta, stopping skin short of a hit. Returns whether something was hit.
    auto travel = [&](const btVector3& delta, btVector3& normal, float& moved) -> bool {
        const float len = delta.length();
        const float f = sweep(delta, normal);
        if (f >= 1.0f) {
            pos += delta;
            moved = len;
            return false;
        }
        moved = std::max(0.0f, len * f - skin);
        if (len > 0) pos += delta * (moved / len);
        return true;
    };

    const btVector3 up(0, 1, 0);
    btVector3 horizontal(motion.x, 0, motion.z);
    const float vertical = motion.y;
    btVector3 n;

    // One go at the motion: up (the rising part plus the step offset), across, down.
    auto attempt = [&](float stepUp, bool& steepLanding) -> int {
        int passFlags = CollisionNone;
        steepLanding = false;
        // Up: the rising part of the motion plus the step offset, when walking.
        const float upWanted = std::max(vertical, 0.0f) + stepUp;
        float risen = 0;
        if (upWanted > 0 && travel(up * upWanted, n, risen) && vertical > 0 && risen < vertical) passFlags |= CollisionAbove;
        const float stepRisen = std::max(0.0f, risen - std::max(vertical, 0.0f));

        // Across, sliding level along what is in the way. Ramps and kerbs are taken by the step up
        // and the landing below, so a capsule does not creep up edges higher than its step offset.
        btVector3 remaining = horizontal;
        for (int i = 0; i < kSlideIterations && remaining.length2() > 1e-12f; ++i) {
            float moved = 0;
            const float len = remaining.length();
            if (!travel(remaining, n, moved)) break;
            passFlags |= CollisionSides;
            btVector3 left = remaining * (1.0f - moved / len);
            btVector3 wall(n.x(), 0, n.z());
            if (wall.length2() < 1e-12f) break;
            wall.normalize();
            left -= wall * left.dot(wall);
            remaining = left;
        }

        // Down: back the step offset and the falling part of the motion, landing on ground if any. The
        // probe reaches a little further so a capsule resting a skin above the ground counts as on it.
        const float downWanted = stepRisen + std::max(-vertical, 0.0f);
        {
            const float probe = downWanted + 2 * skin;
            const float f = sweep(-up * probe, n);
            if (f >= 1.0f) {
                pos -= up * downWanted;
            } else {
                const float moved = std::clamp(probe * f - skin, 0.0f, downWanted);
                pos -= up * moved;
                if (n.y() >= cosSlope) {
                    passFlags |= CollisionBelow;
                } else {
                    steepLanding = true;
                    // Too steep to stand on: slide down along it.
                    passFlags |= CollisionSides;
                    btVector3 slide = -up * (downWanted - moved);
                    slide -= n * slide.dot(n);
                    float slid = 0;
                    if (travel(slide, n, slid) && n.y() >= cosSlope) passFlags |= CollisionBelow;
                }
            }
        }
        return passFlags;
    };
    const btVector3 beforeMove = pos;
    const float stepOffset = horizontal.length2() > 1e-12f ? std::max(cc.stepOffset(), 0.0f) : 0.0f;
    bool steep = false;
    flags = attempt(stepOffset, steep);
    if (steep && stepOffset > 0) {
        // The step up only put us on something too steep (the edge of a kerb higher than the step
        // offset): walk the motion again without stepping.
        pos = beforeMove;
        flags = attempt(0.0f, steep);
    }

    placeAt(pos);
    const glm::vec3 delta = ToGlm(pos - start);
    // A controller resting on the ground (an idle player) stays exactly where it was: nothing has
    // moved, so its contacts need no new test.
    if (delta == glm::vec3(0.0f)) {
        if (fall && !dynamicBodies && cc.detectCollisions()) {
            // What this fall met lies within the capsule's bounds swept down as far as it probed.
            btVector3 lo, hi;
            shape->getAabb(self.object.getWorldTransform(), lo, hi);
            const float probe = -motion.y + 2 * skin;
            const btVector3 margin(skin + 0.01f, skin + 0.01f, skin + 0.01f);
            self.standMin = lo - margin - btVector3(0, probe, 0);
            self.standMax = hi + margin;
            self.standFall = motion.y;
            self.standFlags = flags;
            self.standVersion = cc.transform().version();
            self.standSkin = skin;
            self.standCosSlope = cosSlope;
            self.standing = true;
            _impl->standingControllers.push_back(&self);
        }
        return flags;
    }
    Transform& t = cc.transform();
    t.SetPosition(t.position() + delta);
    // The proxy already stands where the transform now puts it.
    self.version = t.version();
    self.moved = true;
    return flags;
}

}  // namespace Engine

// Rays and overlap tests, and the free functions game code calls them through.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace Engine {

namespace {

// Gate shared by rays and overlap tests. The tag is checked first because the user pointer is a
// ColliderProxy only under kProxyTag; the solid body objects live in the same Bullet world and
// carry another type there, so they are turned away before the cast.
bool Accepts(const PhysicsWorld& world, const btCollisionObject* obj, int layerMask, QueryTriggerInteraction triggers) {
    if (obj->getUserIndex() != kProxyTag) return false;
    const auto* p = static_cast<const ColliderProxy*>(obj->getUserPointer());
    // Bit n of the mask admits layer n: mask 0x10 shifted right by 4 leaves 1, so layer 4 passes
    // and layer 3 does not. The unsigned cast makes a mask of -1 shift in zeros rather than sign
    // bits.
    if (!((static_cast<unsigned>(layerMask) >> p->layer) & 1u)) return false;
    if (p->trigger) {
        if (triggers == QueryTriggerInteraction::Ignore) return false;
        // UseGlobal follows the world's setting at the time of the query. A value that is neither
        // Ignore nor UseGlobal lets the trigger through whatever that setting says.
        if (triggers == QueryTriggerInteraction::UseGlobal && !world.queriesHitTriggers) return false;
    }
    return true;
}

// Whether two boxes' cores (each box less its margin) meet, by the separating axis test: boxes whose
// cores meet overlap for certain, deeper than the narrowphase's margins.
bool CoresOfBoxesMeet(const btCollisionObject* a, const btCollisionObject* b) {
    // False here means "not proven", not "apart": the caller then leaves the pair to Bullet's full
    // test. That is why other shapes can simply be refused.
    if (a->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        b->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) {
        return false;
    }
    const btVector3 ha = static_cast<const btBoxShape*>(a->getCollisionShape())->getHalfExtentsWithoutMargin();
    const btVector3 hb = static_cast<const btBoxShape*>(b->getCollisionShape())->getHalfExtentsWithoutMargin();
    // A box no thicker than its margin has no core on that axis, so nothing could be proven from
    // it.
    if (ha.x() <= 0 || ha.y() <= 0 || ha.z() <= 0 || hb.x() <= 0 || hb.y() <= 0 || hb.z() <= 0) return false;
    const btMatrix3x3& ra = a->getWorldTransform().getBasis();
    const btMatrix3x3& rb = b->getWorldTransform().getBasis();
    // b's axes and centre in a's frame.
    const btMatrix3x3 r = ra.transposeTimes(rb);
    // Working in a's frame makes a's axes the unit axes, so each component of t is already the
    // centre distance along one of them.
    const btVector3 t = ra.transpose() * (b->getWorldTransform().getOrigin() - a->getWorldTransform().getOrigin());
    // Cores that only touch still overlap by both margins; the small term keeps near-parallel edges
    // from making a separating axis of nothing.
    btMatrix3x3 absR;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) absR[i][j] = std::abs(r[i][j]) + 1e-6f;
    }
    for (int i = 0; i < 3; ++i) {  // a's axes
        // Reach of b's core along a's axis i. With unrotated boxes of half extent 1 and centres
        // 2.5 apart on x, 2.5 exceeds 1 + 1 and the axis separates them; at 1.5 it does not.
        const float rb_ = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::abs(t[i]) > ha[i] + rb_) return false;
    }
    for (int j = 0; j < 3; ++j) {  // b's axes
        const float ra_ = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ra_ + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {  // the cross products of an axis of each
        for (int j = 0; j < 3; ++j) {
            // The other two indices in cyclic order, which the cross product needs: i = 0 gives 1
            // and 2, i = 1 gives 2 and 0. The axis is left unnormalised, since both sides of the
            // comparison scale by the same length.
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra_ = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb_ = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            const float d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(d) > ra_ + rb_) return false;
        }
    }
    return true;
}

// Gathers ray hits as Bullet finds them, in no useful order; RaycastAll sorts them afterwards.
// needsCollision drops unwanted objects before their shapes are tested.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const PhysicsWorld& w, int mask, QueryTriggerInteraction t, bool all) : world(w), layerMask(mask), triggers(t), collectAll(all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(world, static_cast<btCollisionObject*>(proxy->m_clientObject), layerMask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Hit h;
        h.fraction = r.m_hitFraction;
        h.proxy = static_cast<ColliderProxy*>(r.m_collisionObject->getUserPointer());
        // Bullet gives the normal either in world space or in the object's own frame; the second
        // kind is turned by the object's rotation so that stored normals share one space.
        h.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back(h);
        m_collisionObject = r.m_collisionObject;
        // Leaving the closest fraction as it was keeps the ray at full length, so colliders behind
        // this one are still reported. Storing the hit's fraction, as below, shortens the ray to
        // it.
        if (collectAll) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
    struct Hit {
        float fraction;
        ColliderProxy* proxy;
        btVector3 normal;
    };
    const PhysicsWorld& world;
    int layerMask;
    QueryTriggerInteraction triggers;
    bool collectAll;
    std::vector<Hit> hits;
};

// Gathers the colliders a probe shape overlaps, by two routes: needsCollision adds the certain
// ones and answers false to skip the costly test, and addSingleResult adds those that the costly
// test finds.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const PhysicsWorld& w, int mask, QueryTriggerInteraction t) : world(w), layerMask(mask), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!Accepts(world, obj, layerMask, triggers)) return false;
        // A walker's capsule well inside the probe box, the probe ball's centre well inside a box,
        // or a box whose core meets the probe box's overlaps for certain: found without the
        // penetration search (which the query's closest-point test runs even for two boxes).
        if (probe && (CertainlyInsideBox(obj, probe) || CertainlyInsideBox(probe, obj) || CoresOfBoxesMeet(probe, obj))) {
            Add(obj);
            return false;
        }
        return true;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports points that are merely near, with a positive distance. Zero or less
        // means touching or sunk in, and only that counts as overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe may come as either side of the pair, so the collider is whichever side is not
        // the probe.
        Add(a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject());
        return 0;
    }
    void Add(const btCollisionObject* other) const {
        auto* p = static_cast<ColliderProxy*>(other->getUserPointer());
        // One collider can yield several contact points but must be listed once. The search is
        // linear in the number already found.
        if (std::find(found.begin(), found.end(), p) == found.end()) found.push_back(p);
    }
    const PhysicsWorld& world;
    int layerMask;
    QueryTriggerInteraction triggers;
    const btCollisionObject* probe = nullptr;
    // Mutable because needsCollision is const in Bullet's interface yet records the certain
    // overlaps.
    mutable std::vector<ColliderProxy*> found;
};

}  // namespace

// The nearest hit is the front of RaycastAll's sorted list, so the whole ray is traced even when
// one hit is wanted. On a miss `hit` is left untouched; it may be null when the caller needs just
// the answer.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
    std::vector<RaycastHit> hits = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN lengths and distances are refused too. A
    // direction of zero length could not be normalised.
    if (!(len > 1e-12f) || !(maxDistance > 0)) return out;
    // Brings in transforms changed since the last step, so the ray meets colliders where the game
    // has put them now.
    SyncTransforms();
    const glm::vec3 dir = direction / len;
    // The cap keeps an infinite maxDistance from producing an infinite end point. Fractions are
    // relative to this reach, so distances are scaled by it and not by maxDistance: a fraction of
    // 0.2 on a reach of 50 is 10.
    const float reach = std::min(maxDistance, 1e6f);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayCallback cb(*this, layerMask, triggers, true);
    _impl->world->rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& x, const auto& y) {
        // Equal fractions fall back to the id, so hits at the same distance come in a repeatable
        // order.
        return x.fraction != y.fraction ? x.fraction < y.fraction : x.proxy->id < y.proxy->id;
    });
    for (const auto& h : cb.hits) {
        RaycastHit r;
        r.distance = h.fraction * reach;
        r.point = origin + dir * r.distance;
        r.normal = glm::normalize(ToGlm(h.normal));
        r.collider = h.proxy->collider;
        out.push_back(r);
    }
    return out;
}

// Shared by the box and sphere queries. For a box `extents` holds half sizes; for a sphere its x
// is the radius and the rest is ignored. `out` is replaced, not appended to, and ends up ordered
// by collider id.
void PhysicsWorld::Overlap(bool box, const glm::vec3& center, const glm::vec3& extents, const glm::quat& orientation,
                           int layerMask, QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
    out.clear();
    SyncTransforms();
    std::unique_ptr<btConvexShape> shape;
    // Negative sizes are mirrored and flat ones thickened, so a half extent of 0 becomes 0.0001
    // and the shape keeps some volume.
    if (box) shape = std::make_unique<btBoxShape>(ToBt(glm::max(glm::abs(extents), glm::vec3(1e-4f))));
    else shape = std::make_unique<btSphereShape>(std::max(extents.x, 1e-4f));
    // The probe is never added to the world; it borrows `shape`, which is declared earlier and so
    // outlives it.
    btCollisionObject probe;
    probe.setCollisionShape(shape.get());
    btTransform xf;
    xf.setOrigin(ToBt(center));
    xf.setRotation(ToBt(glm::normalize(orientation)));
    probe.setWorldTransform(xf);
    OverlapCallback cb(*this, layerMask, triggers);
    cb.probe = &probe;
    _impl->world->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](const ColliderProxy* x, const ColliderProxy* y) { return x->id < y->id; });
    for (ColliderProxy* p : cb.found) out.push_back(p->collider);
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// ---- free functions ----

namespace LayerMask {
int NameToLayer(std::string_view name) { return PhysicsWorld::Get().NameToLayer(name); }
std::string LayerToName(int layer) { return PhysicsWorld::Get().LayerToName(layer); }
// Names with no layer give -1 and are skipped, since shifting by a negative count is undefined.
// Names found on layers 0 and 4 give 1 | 16 = 17.
int GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}
}  // namespace LayerMask

namespace Physics {

bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                   int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                                  int layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsWorld::Get().Overlap(true, center, halfExtents, orientation, layerMask, triggers, out);
    return out;
}

// Fills the front of the caller's span and returns how many entries were written; later slots keep
// their old contents. Overlaps beyond the span's size are dropped, highest ids first, so a full
// span may not be the whole answer.
int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, std::span<Collider*> results,
                       const glm::quat& orientation, int layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> all = OverlapBox(center, halfExtents, orientation, layerMask, triggers);
    const size_t n = std::min(all.size(), results.size());
    std::copy_n(all.begin(), n, results.begin());
    return static_cast<int>(n);
}

std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                     QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    // The radius travels in x, as Overlap expects for a sphere, with the identity rotation because
    // a ball has no facing.
    PhysicsWorld::Get().Overlap(false, center, glm::vec3(radius, 0, 0), glm::quat(1, 0, 0, 0), layerMask, triggers, out);
    return out;
}

int OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results, int layerMask,
                          QueryTriggerInteraction triggers) {
    std::vector<Collider*> all = OverlapSphere(center, radius, layerMask, triggers);
    const size_t n = std::min(all.size(), results.size());
    std::copy_n(all.begin(), n, results.begin());
    return static_cast<int>(n);
}

// Runs the full overlap query and asks whether it found a collider, so it costs as much as
// OverlapBox.
bool CheckBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation, int layerMask,
              QueryTriggerInteraction triggers) {
    return !OverlapBox(center, halfExtents, orientation, layerMask, triggers).empty();
}

bool CheckSphere(const glm::vec3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

void IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore); }
bool GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Get().GetIgnoreLayerCollision(a, b); }
int GetLayerCollisionMask(int layer) { return static_cast<int>(PhysicsWorld::Get().LayerCollisionMask(layer)); }
glm::vec3 gravity() { return PhysicsWorld::Get().gravity(); }
void SetGravity(const glm::vec3& g) { PhysicsWorld::Get().SetGravity(g); }
bool queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().queriesHitTriggers = value; }
void SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

}  // namespace Physics

}  // namespace Engine

/*
 * Keeps a Bullet world in step with the scene and tells behaviours about contacts. A registered
 * collider becomes a proxy object that serves events and queries, while a non-kinematic rigidbody
 * gets a separate solid object built from its non-trigger colliders. A fixed step moves kinematic
 * bodies, syncs scene changes, simulates, writes results back, then compares the touching pairs
 * with the last step's to produce enter, stay and exit events. Stamps and version numbers let the
 * sync skip unchanged parts. The pair list must stay in PairLess order, because it is merged and
 * binary searched.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace Engine {

namespace {

// Which Bullet objects may pair up. Proxies are the colliders as the game sees them (events and
// queries); body objects are the solid shapes of dynamic rigid bodies, used for solving only.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(PhysicsWorld::Impl& impl) : _impl(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        const int t0 = o0->getUserIndex(), t1 = o1->getUserIndex();
        if (t0 == kBodyTag && t1 == kBodyTag) {
            auto* a = static_cast<BodyRecord*>(o0->getUserPointer());
            auto* b = static_cast<BodyRecord*>(o1->getUserPointer());
            // A body without solid colliders carries just a placeholder shape, which must not bump
            // into things; hasShape keeps it out of both body branches.
            return a->hasShape && b->hasShape && _impl.LayersTouch(a->layer, b->layer);
        }
        if (t0 == kBodyTag || t1 == kBodyTag) {
            auto* r = static_cast<BodyRecord*>((t0 == kBodyTag ? o0 : o1)->getUserPointer());
            auto* p = static_cast<ColliderProxy*>((t0 == kBodyTag ? o1 : o0)->getUserPointer());
            // A solid body is stopped by the proxies of static, kinematic and controller
            // colliders. Proxies of dynamic bodies are refused because those bodies already meet
            // through their own solid objects, and a body must not meet its own colliders.
            if (!r->hasShape || p->trigger || p->dynamicPart || p->body == r->rb) return false;
            return _impl.LayersTouch(r->layer, p->layer);
        }
        auto* a = static_cast<ColliderProxy*>(o0->getUserPointer());
        auto* b = static_cast<ColliderProxy*>(o1->getUserPointer());
        // Colliders moving with one body do not report each other. The null check matters: two
        // colliders without a body would otherwise compare equal and be refused.
        if (a->body && a->body == b->body) return false;
        if (!_impl.LayersTouch(a->layer, b->layer)) return false;
        if (!_impl.pairResting && a->Rests() && b->Rests()) return false;
        // These pairs only report: one that no behaviour on either side can hear costs a narrowphase
        // test every step for nothing (a walker's trigger on the ground, say).
        const unsigned heard = a->hears | b->hears;
        if (a->trigger || b->trigger) return (heard & kTriggerHooks) != 0;
        // Solid contacts are reported when a dynamic body is involved.
        return (a->dynamicPart || b->dynamicPart) && (heard & kCollisionHooks) != 0;
    }

private:
    PhysicsWorld::Impl& _impl;
};

// Matches the condition under which ApplyFlags turns off contact response: these proxies exist to
// be noticed, not to push.
bool ReportOnly(const btCollisionObject* o) {
    if (o->getUserIndex() != kProxyTag) return false;
    const auto* p = static_cast<const ColliderProxy*>(o->getUserPointer());
    return p->trigger || p->dynamicPart;
}

bool IsTriggerProxy(const btCollisionObject* o) {
    return o->getUserIndex() == kProxyTag && static_cast<const ColliderProxy*>(o->getUserPointer())->trigger;
}

// Whether the segment p0-p1 meets the box of half extents `half` about the origin (slab test).
bool SegmentMeetsBox(const btVector3& p0, const btVector3& p1, const btVector3& half) {
    // lo to hi is the stretch of the segment inside the slabs handled so far. From x = -3 to x = 1
    // against a half extent of 1, the entry is 0.5 and the exit 1; once lo passes hi, no point
    // lies in all slabs.
    float lo = 0.0f, hi = 1.0f;
    const btVector3 d = p1 - p0;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this slab, so dividing by d would be meaningless: the segment is inside it
        // throughout or not at all. A sphere's core has zero length and takes this path on each
        // axis, which makes this a point-in-box test.
        if (std::abs(d[axis]) < 1e-9f) {
            if (p0[axis] < -half[axis] || p0[axis] > half[axis]) return false;
            continue;
        }
        float t0 = (-half[axis] - p0[axis]) / d[axis], t1 = (half[axis] - p0[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return false;
    }
    return true;
}

// The line a capsule or sphere is swept around (a sphere's is its centre), in world space.
bool CoreSegment(const btCollisionObject* o, btVector3& p0, btVector3& p1) {
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& xf = o->getWorldTransform();
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        p0 = p1 = xf.getOrigin();
        return true;
    }
    if (shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    btVector3 axis(0, 0, 0);
    // Bullet's half height covers the straight part without the round caps, so the two ends are
    // the centres of the caps.
    axis[capsule->getUpAxis()] = capsule->getHalfHeight();
    p0 = xf * axis;
    p1 = xf * -axis;
    return true;
}


// Contacts of pairs that are only reported (triggers, the event shapes of dynamic bodies) are
// found afresh each time the pair is tested: kept-over points would outlive the overlap. A trigger
// pair that certainly overlaps gets one point inside without the penetration search: its events
// carry no contact points.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // The first time a pair is tested it has no algorithm yet; the default callback below creates
    // it, and the shortcut applies from the next test on.
    if (pair.m_algorithm && (ReportOnly(o0) || ReportOnly(o1)) && dispatcher.needsCollision(o0, o1)) {
        btManifoldArray manifolds;
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        if (manifolds.size() == 1 && (IsTriggerProxy(o0) || IsTriggerProxy(o1)) &&
            o0->getUserIndex() == kProxyTag && o1->getUserIndex() == kProxyTag &&
            (CertainlyInsideBox(o0, o1) || CertainlyInsideBox(o1, o0))) {
            // The small negative distance is what matters: CollectPairs counts a trigger pair when
            // a point's distance is zero or less. The position and normal are placeholders that no
            // event passes on.
            manifolds[0]->addManifoldPoint(btManifoldPoint(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 1, 0), -1e-3f));
            return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Orders pairs by their two ids, then solid before trigger. As the flag is part of the identity, a
// collider that becomes a trigger while touching ends its solid pair and begins a trigger pair.
bool PairLess(const PairState& x, const PairState& y) {
    if (x.ida != y.ida) return x.ida < y.ida;
    if (x.idb != y.idb) return x.idb < y.idb;
    return x.trigger < y.trigger;
}

// The serial tells one registration from the next: a collider that left and came back in the
// meantime has a new one, so events gathered for its earlier stay no longer match.
bool StillRegistered(const Ref<Collider>& c, unsigned long long serial) {
    return c && c->proxy() && c->proxy()->serial == serial;
}

// A listener may destroy either side at once (DestroyImmediate): both are checked before each call.
// A behaviour (or object) being destroyed hears nothing more, its exits included.
void Deliver(const ContactTargets& targets, bool trigger, ContactEvent::Kind kind, const Ref<Collider>& otherRef,
             const Collision& collision) {
    const unsigned char heard = trigger ? kTriggerHooks : kCollisionHooks;
    // The caller holds its own reference to the list, so a listener that changes components and
    // causes a new list to be built does not disturb this loop.
    for (const ContactTarget& target : *targets) {
        if (!(target.hooks & heard)) continue;  // its hooks for this kind are the empty defaults
        Behaviour* b = target.behaviour.Get();
        if (!b || !otherRef || b->IsDestroyPending() || !ShouldHear(b->gameObject())) continue;
        Collider& other = *otherRef;
        if (trigger) {
            if (kind == ContactEvent::Enter) b->OnTriggerEnter(other);
            else if (kind == ContactEvent::Stay) b->OnTriggerStay(other);
            else b->OnTriggerExit(other);
        } else {
            if (kind == ContactEvent::Enter) b->OnCollisionEnter(collision);
            else if (kind == ContactEvent::Stay) b->OnCollisionStay(collision);
            else b->OnCollisionExit(collision);
        }
    }
}

// What `self` is told about touching `other`; the contact points are filled in by the caller.
void FillCollision(Collision& c, Collider* other, Rigidbody* otherBody, const glm::vec3& relativeVelocity) {
    c.collider = other;
    c.rigidbody = otherBody;
    c.gameObject = &other->gameObject();
    c.relativeVelocity = relativeVelocity;
    c.contacts.clear();
}

}  // namespace

// True when the line at the heart of a sphere or capsule meets the box's core, which proves
// overlap whatever the radius. False is no verdict: a ball touching the box from outside gives
// false too, and callers go on to the full test.
bool CertainlyInsideBox(const btCollisionObject* round, const btCollisionObject* box) {
    if (box->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 half = static_cast<const btBoxShape*>(box->getCollisionShape())->getHalfExtentsWithoutMargin();
    if (half.x() <= 0 || half.y() <= 0 || half.z() <= 0) return false;
    btVector3 p0, p1;
    if (!CoreSegment(round, p0, p1)) return false;
    const btTransform& xf = box->getWorldTransform();
    // Taking the ends into the box's own frame makes the box axis-aligned about the origin, as the
    // slab test requires.
    return SegmentMeetsBox(xf.invXform(p0), xf.invXform(p1), half);
}

// An object hears nothing while inactive, or while it or an ancestor is waiting to be destroyed.
// Inactivity needs a single check, but pending destruction is looked up at each parent in turn.
bool ShouldHear(const GameObject& obj) {
    if (!obj.activeInHierarchy()) return false;
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        if (t->gameObject().IsDestroyPending()) return false;
    }
    return true;
}

// Lists who is to be told about contacts of this collider: behaviours on its own object first,
// then those on its body's object. Behaviours without contact hooks are left out, so delivery does
// not visit them.
void CollectContactTargets(Collider& c, Rigidbody* body, std::vector<ContactTarget>& out) {
    // Pending destruction is checked at delivery: the list outlives this frame.
    const ComponentRegistry& registry = Runtime::Current().registry();
    auto collect = [&](const GameObject& obj) {
        for (const auto& component : obj.components()) {
            auto* b = dynamic_cast<Behaviour*>(component.get());
            if (!b) continue;
            const ContactHooks hooks = registry.ContactHooksOf(*b);
            if (hooks != kNoContactHooks) out.push_back({Ref<Behaviour>(b), hooks});
        }
    };
    collect(c.gameObject());
    // When the body sits on the collider's own object, a second pass would list its behaviours
    // twice and call them twice for one contact.
    if (body && &body->gameObject() != &c.gameObject()) collect(body->gameObject());
}

// Worked out again only when the components of the collider's object or its body's object change,
// or it moves to another body. True when what it hears changed.
bool PhysicsWorld::Impl::RefreshHearing(ColliderProxy& p) {
    Collider& c = *p.collider;
    const unsigned long long objectStamp = c.gameObject().componentsStamp();
    const unsigned long long bodyStamp = p.body ? p.body->gameObject().componentsStamp() : 0;
    // The body itself is compared as well as its stamp: moving between two bodies, or losing one,
    // must refresh the answer even if the stamps happen to be equal.
    if (p.hearsKnown && p.hearsObjectStamp == objectStamp && p.hearsBodyStamp == bodyStamp && p.hearsBody == p.body) {
        return false;
    }
    const ComponentRegistry& registry = Runtime::Current().registry();
    unsigned hooks = kNoContactHooks;
    auto add = [&](const GameObject& obj) {
        for (const auto& component : obj.components()) {
            if (dynamic_cast<const Behaviour*>(component.get())) hooks |= registry.ContactHooksOf(*component);
        }
    };
    add(c.gameObject());
    if (p.body && &p.body->gameObject() != &c.gameObject()) add(p.body->gameObject());
    // The first answer counts as a change even when it is "hears nothing", so that callers do not
    // take the initial value of `hears` for a known one.
    const bool changed = !p.hearsKnown || p.hears != hooks;
    p.hears = static_cast<unsigned char>(hooks);
    p.hearsKnown = true;
    p.hearsObjectStamp = objectStamp;
    p.hearsBodyStamp = bodyStamp;
    p.hearsBody = p.body;
    return changed;
}

// Returns the collider's listener list from a cache, checked by the same kind of stamps as
// RefreshHearing. A stale list is replaced by a new one, not edited, since a delivery in progress
// may still be walking the old one.
ContactTargets PhysicsWorld::Impl::TargetsOf(Collider& c) {
    ColliderProxy* p = c.proxy();
    if (!p) {  // left the world during this delivery: resolved afresh, once
        auto fresh = std::make_shared<std::vector<ContactTarget>>();
        CollectContactTargets(c, c.attachedRigidbody(), *fresh);
        return fresh;
    }
    const unsigned long long objectStamp = c.gameObject().componentsStamp();
    const unsigned long long bodyStamp = p->body ? p->body->gameObject().componentsStamp() : 0;
    if (!p->targets || p->targetsObjectStamp != objectStamp || p->targetsBodyStamp != bodyStamp ||
        p->targetsBody != p->body) {
        auto resolved = std::make_shared<std::vector<ContactTarget>>();
        CollectContactTargets(c, p->body, *resolved);
        p->targets = std::move(resolved);
        p->targetsObjectStamp = objectStamp;
        p->targetsBodyStamp = bodyStamp;
        p->targetsBody = p->body;
    }
    return p->targets;
}

// ---- Impl ----

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    filter = std::make_unique<PairFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    world->setForceUpdateAllAabbs(false);
    dispatcher.setNearCallback(NearCallback);
    world->setGravity(ToBt(owner.gravity()));
}

// Objects leave the Bullet world before it is destroyed. The back pointers in colliders and
// rigidbodies are cleared too, as those may outlive this world and would otherwise point at freed
// records.
PhysicsWorld::Impl::~Impl() {
    for (auto& r : bodies) {
        if (r->body && r->body->isInWorld()) world->removeRigidBody(r->body.get());
        if (r->rb) r->rb->_record = nullptr;
    }
    for (auto& p : proxies) {
        if (p->inWorld) world->removeCollisionObject(&p->object);
        if (p->collider) p->collider->_proxy = nullptr;
    }
    world.reset();
}

// Ends the remembered stand of controllers whose stored box meets the bounds of an object that was
// added, removed or moved. It reads the bounds from the broadphase, so it has no effect on an
// object outside the world.
void PhysicsWorld::Impl::SolidChanged(const btCollisionObject& o) {
    const btBroadphaseProxy* h = o.getBroadphaseHandle();
    if (!h) return;
    for (size_t i = 0; i < standingControllers.size();) {
        ColliderProxy& c = *standingControllers[i];
        if (TestAabbAgainstAabb2(h->m_aabbMin, h->m_aabbMax, c.standMin, c.standMax)) {
            c.standing = false;
            // The last entry fills the gap, and the index stays put so that entry is checked as
            // well: dropping A from A, B, C gives C, B, and C comes next.
            standingControllers[i] = standingControllers.back();
            standingControllers.pop_back();
        } else {
            ++i;
        }
    }
}

// The flag and the list must agree: a controller left in the list after it is gone would be a
// dangling pointer. Unregister relies on this.
void PhysicsWorld::Impl::ForgetStand(ColliderProxy& p) {
    if (!p.standing) return;
    p.standing = false;
    std::erase(standingControllers, &p);
}

void PhysicsWorld::Impl::ForgetAllStands() {
    for (ColliderProxy* p : standingControllers) p->standing = false;
    standingControllers.clear();
}

// Does nothing without a shape or when already inside. Marking the proxy moved makes the next step
// test its new pairs instead of treating them as asleep.
void PhysicsWorld::Impl::AddToWorld(ColliderProxy& p) {
    if (p.inWorld || !p.shape) return;
    // The group and mask let everything through on purpose; PairFilter makes the real choice.
    world->addCollisionObject(&p.object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    p.inWorld = true;
    p.moved = true;
    if (!standingControllers.empty()) SolidChanged(p.object);
}

void PhysicsWorld::Impl::RemoveFromWorld(ColliderProxy& p) {
    if (!p.inWorld) return;
    // Told before the removal, because the broadphase bounds it reads vanish with the object.
    // AddToWorld tells them after the insertion for the same reason.
    if (!standingControllers.empty()) SolidChanged(p.object);
    world->removeCollisionObject(&p.object);
    p.inWorld = false;
}

void PhysicsWorld::Impl::ApplyFlags(ColliderProxy& p) {
    // Proxies are kinematic to Bullet, which therefore never moves them: PlaceProxy does. Those
    // that just report also lose their contact response, so they push nothing.
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (p.trigger || p.dynamicPart) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object.setCollisionFlags(flags);
    // The broadphase decides pairs when they form: re-insert so the filter sees the change.
    if (p.inWorld) {
        RemoveFromWorld(p);
        AddToWorld(p);
    }
}

// Forces the proxy's pairs to be formed again, since the filter is consulted when a pair forms and
// not afterwards.
void PhysicsWorld::Impl::Reinsert(ColliderProxy& p) {
    if (!p.inWorld) return;
    RemoveFromWorld(p);
    AddToWorld(p);
}

// A collider that nobody heard had no pairs made for it, so its contacts were never entered. Once a
// listener arrives, the contacts it had at the last step count as entered, as they would have been
// had the pairs been there all along: the listener hears them stay, not begin.
void PhysicsWorld::Impl::CarryOverContacts(ColliderProxy& p) {
    if (!p.inWorld || p.quiet) return;
    struct Found final : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self = nullptr;
        std::vector<std::pair<const btCollisionObject*, float>> hits;  // other, nearest distance
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            const btCollisionObject* other = w0->getCollisionObject() == self ? w1->getCollisionObject()
                                                                               : w0->getCollisionObject();
            for (auto& [o, d] : hits) {
                if (o == other) {
                    // The nearest point decides: points at 0.02 and -0.01 leave -0.01, which
                    // counts as an overlap for a trigger although the first point alone would not.
                    d = std::min(d, static_cast<float>(cp.getDistance()));
                    return 0;
                }
            }
            hits.emplace_back(other, static_cast<float>(cp.getDistance()));
            return 0;
        }
    } found;
    found.self = &p.object;
    world->contactTest(&p.object, found);
    for (const auto& [other, distance] : found.hits) {
        if (other->getUserIndex() != kProxyTag) continue;
        auto* q = static_cast<ColliderProxy*>(other->getUserPointer());
        // If the other collider was not part of the last step, the contact is truly new, and the
        // next step should report it as an enter.
        if (!q->inWorld || q->quiet || !q->inLastStep) continue;
        if (!filter->needBroadphaseCollision(p.object.getBroadphaseHandle(), q->object.getBroadphaseHandle())) continue;
        const bool trigger = p.trigger || q->trigger;
        if (trigger && distance > 0) continue;  // as the step tells a trigger's overlap
        ColliderProxy* a = &p;
        ColliderProxy* b = q;
        // Lower id first, as CollectPairs stores pairs; otherwise the search below would miss a
        // pair already known and insert it a second time.
        if (a->id > b->id) std::swap(a, b);
        // The final true marks the pair as entered, so the next step finds it in the list and
        // sends a stay.
        const PairState key{a, b, a->id, b->id, trigger, true};
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key, PairLess);
        if (it != pairs.end() && !PairLess(key, *it)) continue;  // known already
        pairs.insert(it, key);
    }
}

// Builds the Bullet shape from the collider's settings and the proxy's scale. A proxy in the world
// is taken out during the swap and put back after, so that its bounds and pairs are worked out
// anew. Sizes are floored at 0.001 so that a zero scale still gives a usable shape.
void PhysicsWorld::Impl::RebuildShape(ColliderProxy& p) {
    Collider& c = *p.collider;
    p.kind = c.shapeKind();
    p.params = c.shapeParams();
    p.center = c.center();
    const glm::vec3 s = glm::abs(p.scale);
    std::unique_ptr<btCollisionShape> shape;
    switch (p.kind) {
        case Collider::ShapeKind::Box:
            shape = std::make_unique<btBoxShape>(ToBt(glm::max(p.params * s, glm::vec3(1e-3f))));
            break;
        case Collider::ShapeKind::Sphere:
            // A ball cannot be stretched, so the largest scale wins: radius 0.5 under scale (1, 2,
            // 3) becomes 1.5.
            shape = std::make_unique<btSphereShape>(std::max(p.params.x * std::max({s.x, s.y, s.z}), 1e-3f));
            break;
        case Collider::ShapeKind::Capsule: {
            const int axis = std::clamp(static_cast<int>(p.params.z), 0, 2);
            const float radialScale = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            const float r = std::max(p.params.x * radialScale, 1e-3f);
            const float h = p.params.y * s[axis];
            // The collider's height includes both caps, Bullet's does not. Height 2 with radius
            // 0.5 leaves a cylinder of 1; height 0.8 would leave -0.2, so it becomes 0 and the
            // capsule is a ball.
            const float cyl = std::max(h - 2 * r, 0.0f);
            if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, cyl);
            else shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            break;
        }
    }
    const bool wasIn = p.inWorld;
    if (wasIn) RemoveFromWorld(p);
    // The object gets the new shape before the old one is freed by the assignment below.
    p.object.setCollisionShape(shape.get());
    p.shape = std::move(shape);
    if (wasIn) AddToWorld(p);
    // The body's compound still points at the shape just replaced, so it has to be rebuilt before
    // Bullet uses it again.
    if (p.body && p.body->_record) p.body->_record->dirty = true;
    p.moved = true;
}

// Finds the nearest registered rigidbody at or above the collider. Controllers never attach to
// one, since they move by themselves. When the body or its dynamic state changes, the proxy is
// filtered afresh.
void PhysicsWorld::Impl::ResolveAttachment(ColliderProxy& p) {
    p.lineage = p.collider->transform().lineage();
    Rigidbody* body = nullptr;
    if (!p.isController) {
        for (const Transform* t = &p.collider->transform(); t && !body; t = t->parent()) {
            for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>()) {
                // A rigidbody without a record is not registered, so the search passes over it and
                // goes on upwards.
                if (rb->_record) {
                    body = rb;
                    break;
                }
            }
        }
    }
    const bool dynamicPart = body && !body->isKinematic();
    if (body == p.body && dynamicPart == p.dynamicPart) return;
    // Both bodies need new compounds: the old one must lose this shape and the new one must gain
    // it.
    if (p.body && p.body->_record) p.body->_record->dirty = true;
    p.body = body;
    p.dynamicPart = dynamicPart;
    if (body) body->_record->dirty = true;
    ApplyFlags(p);
}

void PhysicsWorld::Impl::PlaceProxy(ColliderProxy& p) {
    const Transform& t = p.collider->transform();
    const glm::vec3 worldCenter = t.TransformPoint(p.center);
    // A controller stays upright whatever the rotation of its transform.
    const glm::quat rot = p.isController ? glm::quat(1, 0, 0, 0) : t.rotation();
    btTransform xf;
    xf.setOrigin(ToBt(worldCenter));
    xf.setRotation(ToBt(rot));
    p.object.setWorldTransform(xf);
    // Standing controllers are told twice, around the bounds update, because ground leaving their
    // box matters as much as ground arriving in it. Triggers hold nobody up and are skipped.
    const bool tellStanding = p.inWorld && !p.trigger && !standingControllers.empty();
    if (tellStanding) SolidChanged(p.object);  // where it stood
    if (p.inWorld) world->updateSingleAabb(&p.object);
    if (tellStanding) SolidChanged(p.object);  // where it stands now
    p.moved = true;
}

// Rebuilds a rigidbody's solid object from nothing. A kinematic body ends up without one: its
// colliders' proxies already stop dynamic bodies. The shapes in the compound stay owned by their
// proxies, so the proxies must be up to date before this runs.
void PhysicsWorld::Impl::RebuildBody(BodyRecord& r) {
    r.dirty = false;
    Rigidbody& rb = *r.rb;
    r.layer = rb.gameObject().layer();
    if (r.body) {  // keep the motion across a rebuild
        // The velocities are read back before the old object is destroyed and given to the new one
        // further down, so changing a setting in flight does not stop the body.
        rb._velocity = ToGlm(r.body->getLinearVelocity());
        rb._angularVelocity = ToGlm(r.body->getAngularVelocity());
        if (r.body->isInWorld()) world->removeRigidBody(r.body.get());
    }
    r.body.reset();
    r.compound.reset();
    r.hasShape = false;
    if (rb.isKinematic()) return;

    const Transform& bt = rb.transform();
    const glm::vec3 bodyPos = bt.position();
    const glm::quat bodyRot = bt.rotation();
    const glm::quat invRot = glm::inverse(bodyRot);
    r.compound = std::make_unique<btCompoundShape>();
    for (auto& p : proxies) {
        if (p->body != &rb || p->trigger || !p->shape) continue;
        const Transform& ct = p->collider->transform();
        btTransform local;
        // The child's place relative to the body, with the body's rotation undone: a collider
        // centre at x = 3 on an unrotated body at x = 1 sits at x = 2.
        local.setOrigin(ToBt(invRot * (ct.TransformPoint(p->center) - bodyPos)));
        local.setRotation(ToBt(invRot * ct.rotation()));
        r.compound->addChildShape(local, p->shape.get());
    }
    btCollisionShape* shape = r.compound.get();
    r.hasShape = r.compound->getNumChildShapes() > 0;
    if (!r.hasShape) {
        // A body without solid colliders still has to fall and keep its velocity, and Bullet needs
        // a shape and inertia for that. The filter stops this ball from touching things.
        if (!r.placeholder) r.placeholder = std::make_unique<btSphereShape>(0.1f);
        shape = r.placeholder.get();
    }
    // Bullet treats a mass of zero as a static object, so a dynamic body is kept just above it.
    const float mass = std::max(rb.mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    btTransform start;
    start.setOrigin(ToBt(bodyPos));
    start.setRotation(ToBt(bodyRot));
    info.m_startWorldTransform = start;
    r.body = std::make_unique<btRigidBody>(info);
    r.body->setUserIndex(kBodyTag);
    r.body->setUserPointer(&r);
    // Bullet's damping is the share of velocity lost per second, so a drag of 1 becomes 1 - e^-1,
    // about 0.63. This makes speed decay as e^(-drag * t), and the result stays within 0 to 1
    // however large the drag; negative drag counts as none.
    r.body->setDamping(1.0f - std::exp(-std::max(rb.drag(), 0.0f)), 1.0f - std::exp(-std::max(rb.angularDrag(), 0.0f)));
    if (rb.freezeRotation()) r.body->setAngularFactor(0);
    r.body->setLinearVelocity(ToBt(rb._velocity));
    r.body->setAngularVelocity(ToBt(rb._angularVelocity));
    world->addRigidBody(r.body.get());
    // Must follow addRigidBody, which gives the body the world's gravity and would overwrite a
    // zero set earlier.
    r.body->setGravity(rb.useGravity() ? ToBt(owner.gravity()) : btVector3(0, 0, 0));
    // Records the pose just used, so that SyncAll does not take it for a move made by code.
    r.writtenVersion = bt.version();
}

// Refreshes which body each collider belongs to and which hooks hear it. Carrying contacts over
// waits for a second loop, because the filter looks at both sides of a pair and the partner may
// come later in the list.
void PhysicsWorld::Impl::SyncHearing() {
    gainedHearing.clear();
    for (auto& up : proxies) {
        ColliderProxy& p = *up;
        const unsigned char before = p.hears;
        // Only a new parent somewhere above can change the body it moves with.
        if (attachDirty || p.collider->transform().lineage() != p.lineage) ResolveAttachment(p);
        if (RefreshHearing(p)) {
            // Keeps hooks that were not there before: going from 1 to 3 leaves 2, a gain, while
            // going from 3 to 1 leaves 0. A collider that has not yet been through a step has no
            // earlier contacts to carry over.
            if (p.inLastStep && (p.hears & ~before) != 0) gainedHearing.push_back(&p);
            Reinsert(p);
        }
    }
    attachDirty = false;
    for (ColliderProxy* p : gainedHearing) CarryOverContacts(*p);
}

// Brings Bullet up to date with the scene; both steps and queries call it. The order is hearing
// and attachment, then proxies, then bodies, as rebuilding a body uses the proxies' fresh shapes
// and attachments.
void PhysicsWorld::Impl::SyncAll() {
    // Who hears what first, while Bullet still holds every collider where the last step saw it;
    // only a component made or removed, a new parent or a body change anywhere can change it.
    const unsigned long long componentsStamp = GameObject::LatestComponentsStamp();
    const unsigned long long lineageChanges = Transform::LineageChanges();
    if (attachDirty || componentsStamp != seenComponentsStamp || lineageChanges != seenLineageChanges) {
        SyncHearing();
        seenComponentsStamp = componentsStamp;
        seenLineageChanges = lineageChanges;
    }
    for (auto& up : proxies) {
        ColliderProxy& p = *up;
        Collider& c = *p.collider;
        const Transform& t = c.transform();
        const unsigned long long v = t.version();
        if (v != p.version) {
            p.version = v;
            const glm::vec3 scale = t.lossyScale();
            // Scale is baked into the shape, so a change needs a new one, while moving or turning
            // just needs the proxy placed again.
            if (scale != p.scale) {
                p.scale = scale;
                RebuildShape(p);
            }
            PlaceProxy(p);
            if (!p.everMoved) {
                const bool rested = p.Rests();
                p.everMoved = true;
                // The broadphase decides pairs when they form: it meets the resting ones now.
                if (rested && !pairResting) Reinsert(p);
            }
        }
        // These settings can change while the transform stays still, so the version check above
        // would not notice them.
        if (c.shapeKind() != p.kind || c.shapeParams() != p.params || c.center() != p.center) {
            RebuildShape(p);
            PlaceProxy(p);
        }
        // Masked to 0..31 because the layer serves as a shift count and as a row of the layer
        // matrix.
        const int layer = c.gameObject().layer() & 31;
        if (c.isTrigger() != p.trigger || layer != p.layer) {
            // Triggers are left out of a body's compound, so switching to or from one changes the
            // body's solid shape.
            if (c.isTrigger() != p.trigger && p.body && p.body->_record) p.body->_record->dirty = true;
            p.trigger = c.isTrigger();
            p.layer = layer;
            ApplyFlags(p);
        }
    }
    for (auto& r : bodies) {
        Rigidbody& rb = *r->rb;
        if (rb.gameObject().layer() != r->layer) r->dirty = true;
        if (r->dirty) RebuildBody(*r);
        if (!r->body) continue;
        const Transform& t = rb.transform();
        if (t.version() != r->writtenVersion) {  // moved by code: teleport
            btTransform xf;
            xf.setOrigin(ToBt(t.position()));
            xf.setRotation(ToBt(t.rotation()));
            r->body->setWorldTransform(xf);
            // Wakes a sleeping body, which would otherwise hang where it was put.
            r->body->activate(true);
            world->updateSingleAabb(r->body.get());
            r->writtenVersion = t.version();
        }
    }
}

// Velocity used for a contact's relative velocity. A dynamic body gives the one it had before the
// solver ran, so listeners see the speed of the impact and not what was left after it. Colliders
// with neither controller nor body count as still.
glm::vec3 PhysicsWorld::Impl::VelocityOf(const ColliderProxy& p) const {
    if (p.isController) return static_cast<const CharacterController*>(p.collider)->velocity();
    if (p.body && p.body->_record) {
        const BodyRecord& r = *p.body->_record;
        return r.body ? r.preStepVelocity : p.body->_velocity;
    }
    return glm::vec3(0.0f);
}

// Gathers the proxy pairs touching after this step. `touching` and `manifolds` run in parallel by
// index, so the sort is done on a separate list of indices and both stay aligned.
void PhysicsWorld::Impl::CollectPairs() {
    touching.clear();
    manifolds.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (o0->getUserIndex() != kProxyTag || o1->getUserIndex() != kProxyTag) continue;
        const int contacts = m->getNumContacts();
        // Bullet keeps a manifold while two bounding boxes overlap, even if the shapes do not
        // touch.
        if (contacts == 0) continue;
        auto* a = static_cast<ColliderProxy*>(o0->getUserPointer());
        auto* b = static_cast<ColliderProxy*>(o1->getUserPointer());
        const bool trigger = a->trigger || b->trigger;
        if (trigger) {
            bool overlapping = false;
            // Bullet also keeps points slightly apart. They are accepted for solid pairs, but a
            // trigger needs a point with real overlap.
            for (int k = 0; k < contacts && !overlapping; ++k) overlapping = m->getContactPoint(k).getDistance() <= 0;
            if (!overlapping) continue;
        }
        if (a->id > b->id) std::swap(a, b);
        touching.push_back({a, b, a->id, b->id, trigger, false});
        manifolds.push_back(m);
    }
    touchingOrder.resize(touching.size());
    for (size_t i = 0; i < touchingOrder.size(); ++i) touchingOrder[i] = i;
    std::sort(touchingOrder.begin(), touchingOrder.end(),
              [&](size_t x, size_t y) { return PairLess(touching[x], touching[y]); });
}

// Tells both sides at once that a contact ended, outside the normal event list. A pair whose enter
// was never delivered gets no exit, and a quiet side is not told.
void PhysicsWorld::Impl::SendExit(const PairState& pair) {
    if (!pair.entered) return;
    Collider* ca = pair.a->collider;
    Collider* cb = pair.b->collider;
    const glm::vec3 rel = VelocityOf(*pair.a) - VelocityOf(*pair.b);
    // Exits carry no contact points, so these build nothing on the heap.
    Collision forA, forB;
    FillCollision(forA, cb, pair.b->body, rel);
    FillCollision(forB, ca, pair.a->body, -rel);
    // Both listener lists are fetched before either side is called, since a listener may destroy a
    // collider and the raw pointers could not be used after that.
    ContactTargets ta = pair.a->quiet ? nullptr : TargetsOf(*ca);
    ContactTargets tb = pair.b->quiet ? nullptr : TargetsOf(*cb);
    Ref<Collider> ra(ca), rb(cb);
    if (ta) Deliver(ta, pair.trigger, ContactEvent::Exit, rb, forA);
    if (tb) Deliver(tb, pair.trigger, ContactEvent::Exit, ra, forB);
}

// Kinematic bodies go where MovePosition sent them; their velocity follows from the move.
void PhysicsWorld::Impl::MoveKinematicBodies(float dt) {
    for (auto& r : bodies) {
        Rigidbody& rb = *r->rb;
        if (rb.isKinematic()) {
            if (rb._hasPendingPosition || rb._hasPendingRotation) {
                Transform& t = rb.transform();
                if (rb._hasPendingPosition && rb._hasPendingRotation) t.SetPositionAndRotation(rb._pendingPosition, rb._pendingRotation);
                else if (rb._hasPendingPosition) t.SetPosition(rb._pendingPosition);
                else t.SetRotation(rb._pendingRotation);
                rb._hasPendingPosition = rb._hasPendingRotation = false;
            }
            const glm::vec3 pos = rb.transform().position();
            // Derived from the change of position, so a transform moved directly counts too: 0.1
            // in a step of 0.02 is a velocity of 5. The first step has nothing to compare with and
            // gives zero.
            rb._velocity = (r->hasLastPosition && dt > 0) ? (pos - r->lastPosition) / dt : glm::vec3(0.0f);
            r->lastPosition = pos;
            r->hasLastPosition = true;
        } else if (r->body) {
            // Kept for VelocityOf, as the solver is about to change the body's velocity.
            r->preStepVelocity = ToGlm(r->body->getLinearVelocity());
        }
    }
}

// A pair where neither side moved is not re-tested (its manifold keeps the last answer).
void PhysicsWorld::Impl::WakeMovedProxies() {
    for (auto& p : proxies) {
        // Bullet skips a pair when neither object is active, so sleeping proxies cost nothing. The
        // mark is cleared right after, and later changes count towards the next step.
        p->object.forceActivationState(p->moved ? ACTIVE_TAG : ISLAND_SLEEPING);
        p->moved = false;
        p->inLastStep = true;
    }
}

void PhysicsWorld::Impl::WriteBackBodies() {
    for (auto& r : bodies) {
        // A sleeping body has not moved; writing its pose anyway would raise the transform's
        // version for nothing.
        if (!r->body || !r->body->isActive()) continue;
        const btTransform& xf = r->body->getWorldTransform();
        Transform& t = r->rb->transform();
        t.SetPositionAndRotation(ToGlm(xf.getOrigin()), ToGlm(xf.getRotation()));
        // Taken after the write, so that the next sync sees no difference and does not treat
        // Bullet's own result as a teleport.
        r->writtenVersion = t.version();
    }
}

// Copies what delivery will need, serials included, because listeners may remove colliders before
// their event comes up. Contact points go into one shared store: with 5 already there and 3 added,
// the event keeps first index 5 and count 3. Trigger events carry neither points nor velocity.
void PhysicsWorld::Impl::AddEvent(ContactEvent::Kind kind, const PairState& s, btPersistentManifold* m) {
    ContactEvent e{kind, s.trigger, s.a->collider, s.b->collider, s.a->serial, s.b->serial, s.ida, s.idb,
                   s.a->body, s.b->body, glm::vec3(0.0f), contactStore.size(), 0};
    if (!s.trigger) {
        e.relativeVelocity = VelocityOf(*s.a) - VelocityOf(*s.b);
        if (m) {
            const bool aIsBody0 = m->getBody0() == &s.a->object;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& cp = m->getContactPoint(k);
                // The two surfaces differ by the penetration depth; the reported point lies midway
                // between them.
                const glm::vec3 point = ToGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
                glm::vec3 normalToA = ToGlm(cp.m_normalWorldOnB);  // from body1 towards body0
                // Pairs are ordered by id, which need not match Bullet's order of the two bodies;
                // the normal is flipped when they differ so that it points towards a.
                if (!aIsBody0) normalToA = -normalToA;
                contactStore.push_back({point, normalToA, cp.getDistance(), s.a->collider, s.b->collider});
            }
            e.contactCount = contactStore.size() - e.firstContact;
        }
    }
    events.push_back(std::move(e));
}

// Contacts now against contacts last step: the pairs that began, lasted and ended.
void PhysicsWorld::Impl::CompareWithLastStep() {
    events.clear();
    contactStore.clear();
    nextPairs.clear();
    size_t i = 0, j = 0;
    while (i < touchingOrder.size() || j < pairs.size()) {
        const PairState* cur = i < touchingOrder.size() ? &touching[touchingOrder[i]] : nullptr;
        const PairState* old = j < pairs.size() ? &pairs[j] : nullptr;
        if (cur && old && !PairLess(*cur, *old) && !PairLess(*old, *cur)) {
            PairState s = *cur;
            s.entered = old->entered;
            nextPairs.push_back(s);
            // A pair that was already touching but never got its enter delivered is offered an
            // enter again, not a stay.
            AddEvent(s.entered ? ContactEvent::Stay : ContactEvent::Enter, s, manifolds[touchingOrder[i]]);
            ++i;
            ++j;
        } else if (cur && (!old || PairLess(*cur, *old))) {
            nextPairs.push_back(*cur);
            AddEvent(ContactEvent::Enter, *cur, manifolds[touchingOrder[i]]);
            ++i;
        } else {
            if (old->entered) AddEvent(ContactEvent::Exit, *old, nullptr);
            ++j;
        }
    }
    // Duplicate manifolds of one pair (rare) collapse into one.
    nextPairs.erase(std::unique(nextPairs.begin(), nextPairs.end(),
                                [](const PairState& x, const PairState& y) { return !PairLess(x, y) && !PairLess(y, x); }),
                    nextPairs.end());
    std::swap(pairs, nextPairs);
}

// Plays the events back one by one. An earlier listener may have removed a collider or its pair,
// so enters and stays are checked against the live pair list first. Exits just need both colliders
// to exist still.
void PhysicsWorld::Impl::DeliverEvents() {
    // Listeners may add events' colliders and pairs, never events: a step is not re-entered.
    for (size_t index = 0; index < events.size(); ++index) {
        const ContactEvent& e = events[index];
        if (e.kind != ContactEvent::Exit) {
            if (!StillRegistered(e.a, e.serialA) || !StillRegistered(e.b, e.serialB)) continue;
            PairState key{nullptr, nullptr, e.ida, e.idb, e.trigger, false};
            auto it = std::lower_bound(pairs.begin(), pairs.end(), key, PairLess);
            if (it == pairs.end() || it->ida != e.ida || it->idb != e.idb || it->trigger != e.trigger) continue;
            if (e.kind == ContactEvent::Enter) {
                // Also drops the extra enter that a second manifold of the same pair produces.
                if (it->entered) continue;
                // Set before the listeners run: if one of them removes a collider now, Unregister
                // finds the pair entered and sends the matching exit.
                it->entered = true;
            } else if (!it->entered) {
                continue;
            }
        } else if (!e.a || !e.b) {
            continue;
        }
        const ContactTargets ta = TargetsOf(*e.a);
        const ContactTargets tb = TargetsOf(*e.b);
        // Reused to save allocating contact lists. For a trigger event they keep earlier contents,
        // which Deliver does not pass to trigger hooks.
        Collision& forA = collisionForA;
        Collision& forB = collisionForB;
        if (!e.trigger) {
            FillCollision(forA, e.b.Get(), e.bodyB, e.relativeVelocity);
            FillCollision(forB, e.a.Get(), e.bodyA, -e.relativeVelocity);
            for (size_t k = 0; k < e.contactCount; ++k) {
                const ContactPoint& cp = contactStore[e.firstContact + k];
                forA.contacts.push_back(cp);
                // The same contact seen from the other side: the normal is reversed and the two
                // colliders trade places, while point and separation stay as they are.
                forB.contacts.push_back({cp.point, -cp.normal, cp.separation, cp.otherCollider, cp.thisCollider});
            }
        }
        Deliver(ta, e.trigger, e.kind, e.b, forA);
        Deliver(tb, e.trigger, e.kind, e.a, forB);
    }
}

// The order matters. Kinematic moves come before the sync that passes them to Bullet, waking comes
// after it because the sync marks what moved, and bodies are written back before delivery so that
// listeners see the new positions.
void PhysicsWorld::Impl::Step(float dt) {
    MoveKinematicBodies(dt);
    SyncAll();
    WakeMovedProxies();
    // With zero substeps Bullet advances by exactly dt once, instead of cutting time into its own
    // fixed steps.
    world->stepSimulation(dt, 0);
    WriteBackBodies();
    CollectPairs();
    CompareWithLastStep();
    DeliverEvents();
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() {
    // All bits set: at first every layer meets every other, itself included.
    for (unsigned& row : _layerMatrix) row = ~0u;
    _layerNames[0] = "Default";
    _layerNames[1] = "TransparentFX";
    _layerNames[2] = "Ignore Raycast";
    _layerNames[4] = "Water";
    _layerNames[5] = "UI";
    _impl = std::make_unique<Impl>(*this);
}

// Defined here, where Impl is a complete type, as the unique_ptr holding it requires.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() { return Runtime::Current().GetOrAddSystem<PhysicsWorld>(); }

void PhysicsWorld::OnFixedStep(float dt) { _impl->Step(dt); }

void PhysicsWorld::SyncTransforms() { _impl->SyncAll(); }

size_t PhysicsWorld::colliderCount() const { return _impl->proxies.size(); }
size_t PhysicsWorld::touchingPairCount() const { return _impl->pairs.size(); }
size_t PhysicsWorld::bodyCount() const { return _impl->bodies.size(); }
size_t PhysicsWorld::broadphasePairCount() const {
    return static_cast<size_t>(_impl->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    _gravity = g;
    _impl->world->setGravity(ToBt(g));
    // Bullet's setGravity also writes to bodies in its world, so those that do not use gravity are
    // put back to zero here.
    for (auto& r : _impl->bodies) {
        if (r->body) r->body->setGravity(r->rb->useGravity() ? ToBt(g) : btVector3(0, 0, 0));
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31 (got {} and {})", a, b);
        return;
    }
    if (ignore) {
        // The matrix is kept symmetric so that the order of the two layers does not matter:
        // ignoring 2 and 5 clears bit 5 in row 2 and bit 2 in row 5.
        _layerMatrix[a] &= ~(1u << b);
        _layerMatrix[b] &= ~(1u << a);
    } else {
        _layerMatrix[a] |= 1u << b;
        _layerMatrix[b] |= 1u << a;
    }
    // Existing pairs of those layers are re-filtered; resting controllers may now meet other ground.
    _impl->ForgetAllStands();
    for (auto& p : _impl->proxies) {
        if (p->layer == a || p->layer == b) _impl->ApplyFlags(*p);
    }
    for (auto& r : _impl->bodies) {
        // Proxies are re-filtered at once, but bodies wait for the next sync, where the rebuild
        // takes them out and adds them again.
        if (r->layer == a || r->layer == b) r->dirty = true;
    }
}

void PhysicsWorld::SetPairRestingColliders(bool pair) {
    if (pair == _impl->pairResting) return;
    _impl->pairResting = pair;
    // Existing pairs of resting colliders are re-filtered.
    for (auto& p : _impl->proxies) {
        if (p->Rests()) _impl->Reinsert(*p);
    }
}

bool PhysicsWorld::pairRestingColliders() const { return _impl->pairResting; }

// Layers outside 0..31 are reported as not ignored, the same answer as for a pair that was never
// changed.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !((_layerMatrix[a] >> b) & 1u);
}

unsigned PhysicsWorld::LayerCollisionMask(int layer) const { return _layerMatrix[layer & 31]; }

int PhysicsWorld::NameToLayer(std::string_view name) const {
    for (int i = 0; i < 32; ++i) {
        // Unnamed layers hold an empty string, so they are skipped, and an empty name gives -1
        // instead of the first free layer.
        if (!_layerNames[i].empty() && _layerNames[i] == name) return i;
    }
    return -1;
}

std::string PhysicsWorld::LayerToName(int layer) const { return (layer < 0 || layer > 31) ? "" : _layerNames[layer]; }

void PhysicsWorld::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) _layerNames[layer] = std::move(name);
}

// Applies the scene's "physics" settings. Pairing of resting colliders returns to true when the
// scene does not mention it; gravity, layer names and ignored layers keep their current values
// unless listed.
void PhysicsWorld::OnSceneLoaded(Scene& scene) {
    const auto& settings = scene.settings();
    if (!settings.is_object() || !settings.contains("physics") || !settings["physics"].is_object()) {
        SetPairRestingColliders(true);
        return;
    }
    const auto& phys = settings["physics"];
    // A wrong type or a short array throws from the JSON library. The error is logged, and
    // settings applied before the bad one remain in force.
    try {
        SetPairRestingColliders(phys.value("pairRestingColliders", true));
        if (phys.contains("gravity")) {
            const auto& g = phys["gravity"];
            SetGravity({g.at(0).get<float>(), g.at(1).get<float>(), g.at(2).get<float>()});
        }
        if (phys.contains("layers")) {
            for (const auto& [name, index] : phys["layers"].items()) {
                const int layer = index.get<int>();
                if (layer < 0 || layer > 31) {
                    Log::Error("Scene '{}': physics layer '{}' must be 0..31 (got {})", scene.name(), name, layer);
                    continue;
                }
                SetLayerName(layer, name);
            }
        }
        if (phys.contains("ignoreLayerCollisions")) {
            for (const auto& pair : phys["ignoreLayerCollisions"]) {
                IgnoreLayerCollision(pair.at(0).get<int>(), pair.at(1).get<int>(), true);
            }
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Error("Scene '{}': bad physics settings: {}", scene.name(), e.what());
    }
}

void PhysicsWorld::OnSceneUnloading(Scene& scene) {
    // The scene's colliders go quietly: only the other scenes' objects hear that their contacts ended.
    for (auto& p : _impl->proxies) {
        if (p->collider->gameObject().scene() == &scene) p->quiet = true;
    }
    // Works from a copy, because listeners may change the live list. The pairs are erased from
    // that list first, so that a collider unregistered during these calls does not send the same
    // exit again.
    auto pairs = _impl->pairs;
    std::erase_if(_impl->pairs, [](const PairState& s) { return s.a->quiet || s.b->quiet; });
    for (const PairState& s : pairs) {
        // Exactly one quiet side: with both in the leaving scene nobody is left to tell, and with
        // neither the contact goes on.
        if ((s.a->quiet || s.b->quiet) && !(s.a->quiet && s.b->quiet)) _impl->SendExit(s);
    }
}

// Builds the collider's proxy and puts it in the world; registering twice does nothing. Insertion
// comes last because the filter needs the final layer, body and hearing at that moment, and
// hearing in turn depends on the body found before it.
void PhysicsWorld::Register(Collider& c) {
    if (c._proxy) return;
    auto p = std::make_unique<ColliderProxy>();
    p->world = this;
    p->collider = &c;
    p->id = c.GetInstanceID();
    p->serial = _impl->nextSerial++;
    p->isController = dynamic_cast<CharacterController*>(&c) != nullptr;
    p->object.setUserIndex(kProxyTag);
    p->object.setUserPointer(p.get());
    p->trigger = c.isTrigger();
    p->layer = c.gameObject().layer() & 31;
    p->scale = c.transform().lossyScale();
    // With the version recorded here, the next sync does not count the starting position as a
    // first move.
    p->version = c.transform().version();
    c._proxy = p.get();
    _impl->RebuildShape(*p);
    _impl->ResolveAttachment(*p);
    _impl->RefreshHearing(*p);
    _impl->ApplyFlags(*p);
    _impl->PlaceProxy(*p);
    _impl->AddToWorld(*p);
    _impl->proxies.push_back(std::move(p));
    for (ColliderObserver* o : _observers) o->OnColliderAdded(c);
}

// Takes a collider out while it is still alive. Observers are told first, while the proxy is still
// attached; the exits go out last, after the world and the pair list have let go of it.
void PhysicsWorld::Unregister(Collider& c) {
    ColliderProxy* p = c._proxy;
    if (!p) return;
    for (ColliderObserver* o : _observers) o->OnColliderRemoved(c);
    Impl& m = *_impl;
    m.ForgetStand(*p);
    // Its contacts end now: pull them out first, then tell the others.
    std::vector<PairState> ended;
    std::erase_if(m.pairs, [&](const PairState& s) {
        if (s.a != p && s.b != p) return false;
        ended.push_back(s);
        return true;
    });
    if (p->body && p->body->_record) p->body->_record->dirty = true;
    m.RemoveFromWorld(*p);
    c._proxy = nullptr;
    auto it = std::find_if(m.proxies.begin(), m.proxies.end(), [&](const auto& up) { return up.get() == p; });
    // Keeps the proxy alive to the end of the function, since the ended pairs still point at it
    // after it has left the list.
    std::unique_ptr<ColliderProxy> owned = std::move(*it);
    m.proxies.erase(it);
    // The collider is still alive here (OnDisable), so the exits can name it.
    const bool quiet = p->quiet;
    for (const PairState& s : ended) {
        // A quiet proxy belongs to a scene being unloaded, and OnSceneUnloading has already told
        // the other side.
        if (!quiet) m.SendExit(s);
    }
}

// Makes just the record; the Bullet body is built by RebuildBody during a sync. The dirty flag
// makes that sync look again for each collider's body, so those on or below this object attach to
// it.
void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb._record) return;
    auto r = std::make_unique<BodyRecord>();
    r->rb = &rb;
    r->layer = rb.gameObject().layer();
    rb._record = r.get();
    _impl->bodies.push_back(std::move(r));
    _impl->attachDirty = true;
}

// Saves the motion into the rigidbody, then frees the record with its Bullet body, which must
// leave the world first. Colliders are detached here so that none points at a vanished body; the
// next sync may attach them to another one further up.
void PhysicsWorld::Unregister(Rigidbody& rb) {
    BodyRecord* r = rb._record;
    if (!r) return;
    if (r->body) {
        rb._velocity = ToGlm(r->body->getLinearVelocity());
        rb._angularVelocity = ToGlm(r->body->getAngularVelocity());
        if (r->body->isInWorld()) _impl->world->removeRigidBody(r->body.get());
    }
    rb._record = nullptr;
    std::erase_if(_impl->bodies, [&](const auto& up) { return up.get() == r; });
    for (auto& p : _impl->proxies) {
        if (p->body == &rb) {
            p->body = nullptr;
            p->dynamicPart = false;
            _impl->ApplyFlags(*p);
        }
    }
    _impl->attachDirty = true;
}

void PhysicsWorld::OnBodySettingsChanged(Rigidbody& rb) {
    if (!rb._record) return;
    rb._record->dirty = true;
    _impl->attachDirty = true;  // kinematic switches change how its colliders pair up
}

}  // namespace Engine

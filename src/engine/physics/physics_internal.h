#pragma once
// Bullet-side records of the physics world; only the physics module's .cpp files include this.
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"

namespace Engine {

class Behaviour;

// A behaviour that hears a collider's contacts, with the contact hooks its type overrides
// (ContactHooks bits): one that overrides none is never called.
struct ContactTarget {
    Ref<Behaviour> behaviour;
    unsigned char hooks;
};
// The behaviours that hear a collider's contacts, resolved once and shared: a delivery holds the
// list it started with even when a listener changes the object's components meanwhile.
using ContactTargets = std::shared_ptr<const std::vector<ContactTarget>>;

// userIndex of Bullet objects: what the userPointer is.
enum : int { kProxyTag = 1, kBodyTag = 2 };

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

struct ColliderProxy {
    PhysicsWorld* world = nullptr;
    Collider* collider = nullptr;
    unsigned long long id = 0;      // creation order of the collider: the event order
    unsigned long long serial = 0;  // this registration, so stale events can tell
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    bool inWorld = false;
    bool isController = false;
    // What the world last saw.
    unsigned long long version = 0;
    Collider::ShapeKind kind = Collider::ShapeKind::Box;
    glm::vec3 params{0.0f}, center{0.0f}, scale{1.0f};
    int layer = 0;
    bool trigger = false;
    Rigidbody* body = nullptr;  // attached (registered) rigidbody
    bool dynamicPart = false;   // the body is dynamic: its btRigidBody does the solving
    bool moved = true;          // since the last step
    bool everMoved = false;     // since it joined the world
    bool quiet = false;         // its scene is unloading: no more callbacks for it
    unsigned long long lineage = 0;  // the transform's lineage the attachment was resolved for
    // Contact receivers and what they were resolved from (the components of both objects, the body).
    ContactTargets targets;
    unsigned long long targetsObjectStamp = 0, targetsBodyStamp = 0;
    Rigidbody* targetsBody = nullptr;
    // What those receivers can hear (ContactHooks bits), and what it was worked out from: a pair
    // nobody on either side can hear is never made.
    unsigned char hears = 0;
    bool hearsKnown = false;
    unsigned long long hearsObjectStamp = 0, hearsBodyStamp = 0;
    Rigidbody* hearsBody = nullptr;
    bool inLastStep = false;  // it was in the world when the last step tested contacts
    // A controller standing on the ground: the same fall as last time is answered with standFlags
    // and no sweep, until its transform, its settings or a collider whose bounds meet
    // standMin..standMax change (PhysicsWorld::MoveCharacter).
    bool standing = false;
    int standFlags = 0;
    unsigned long long standVersion = 0;
    float standFall = 0, standSkin = 0, standCosSlope = 0;
    btVector3 standMin{0, 0, 0}, standMax{0, 0, 0};
    // Level pieces standing where they were put: it never moved since it joined the world, and no
    // body or controller can move it unseen.
    bool Rests() const { return !everMoved && !body && !isController; }
};

struct BodyRecord {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // a dynamic body without solid colliders
    std::unique_ptr<btRigidBody> body;
    bool hasShape = false;
    bool dirty = true;
    int layer = 0;
    unsigned long long writtenVersion = 0;
    glm::vec3 preStepVelocity{0.0f};
    glm::vec3 lastPosition{0.0f};
    bool hasLastPosition = false;
};

struct PairState {
    ColliderProxy* a;
    ColliderProxy* b;
    unsigned long long ida, idb;
    bool trigger;
    bool entered;
};

// A contact change found this step, delivered once every pair has been compared. Its contact points
// (as side a sees them) are a range of the step's contact store.
struct ContactEvent {
    enum Kind { Enter, Stay, Exit } kind;
    bool trigger;
    Ref<Collider> a, b;
    unsigned long long serialA, serialB;
    unsigned long long ida, idb;
    Rigidbody* bodyA;
    Rigidbody* bodyB;
    glm::vec3 relativeVelocity;  // a's minus b's
    size_t firstContact, contactCount;
};

struct PhysicsWorld::Impl {
    Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<ColliderProxy>> proxies;  // registration order
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<PairState> pairs;  // touching now, sorted by (ida, idb, trigger)
    unsigned long long nextSerial = 1;
    bool attachDirty = false;
    bool pairResting = true;  // two resting colliders pair up (see PhysicsWorld::SetPairRestingColliders)

    // The step's working sets, kept so that a step allocates nothing once they have grown.
    std::vector<PairState> touching, nextPairs;
    std::vector<btPersistentManifold*> manifolds;
    std::vector<size_t> touchingOrder;
    std::vector<ContactEvent> events;
    std::vector<ContactPoint> contactStore;
    Collision collisionForA, collisionForB;

    std::vector<ColliderProxy*> standingControllers;
    // A collider with these bounds moved, came or went: the controllers standing near it sweep again.
    void SolidChanged(const btCollisionObject& o);
    void ForgetStand(ColliderProxy& p);
    void ForgetAllStands();

    void AddToWorld(ColliderProxy& p);
    void RemoveFromWorld(ColliderProxy& p);
    void ApplyFlags(ColliderProxy& p);
    void RebuildShape(ColliderProxy& p);
    void ResolveAttachment(ColliderProxy& p);
    void PlaceProxy(ColliderProxy& p);
    void RebuildBody(BodyRecord& r);
    void SyncAll();
    void Step(float dt);
    // The steps of Step, in order.
    void MoveKinematicBodies(float dt);
    void WakeMovedProxies();
    void WriteBackBodies();
    void CollectPairs();
    void CompareWithLastStep();
    void AddEvent(ContactEvent::Kind kind, const PairState& pair, btPersistentManifold* manifold);
    void DeliverEvents();

    bool RefreshHearing(ColliderProxy& p);
    void Reinsert(ColliderProxy& p);
    void CarryOverContacts(ColliderProxy& p);
    void SyncHearing();
    unsigned long long seenComponentsStamp = 0, seenLineageChanges = 0;  // as SyncHearing last saw them
    std::vector<ColliderProxy*> gainedHearing;  // this sync's colliders that began to hear more
    void SendExit(const PairState& pair);
    ContactTargets TargetsOf(Collider& c);
    bool LayersTouch(int a, int b) const { return (owner.LayerCollisionMask(a) >> b) & 1u; }
    glm::vec3 VelocityOf(const ColliderProxy& p) const;
};

// Behaviours that hear about a collider's contacts: on its object and on its body's object.
void CollectContactTargets(Collider& c, Rigidbody* body, std::vector<ContactTarget>& out);
bool ShouldHear(const GameObject& obj);
// A capsule or sphere whose core line passes through a box's core (the box less its margin) is
// inside it for certain; the narrowphase would only work out how deep, which a trigger or an
// overlap query never asks.
bool CertainlyInsideBox(const btCollisionObject* round, const btCollisionObject* box);

}  // namespace Engine

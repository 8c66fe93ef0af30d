#pragma once
// The physics system of a runtime, on Bullet. Each fixed step (after the scripts' FixedUpdate) it
// pushes moved transforms into the world, steps rigid bodies, writes their poses back and reports
// the contacts that began, lasted or ended, from the change in touching pairs since the last step,
// in pair order (lower collider creation order first). A pair where neither side moved is not
// re-tested: it keeps its last answer.
//
// Scene settings (optional): "physics": { "gravity": [0, -9.81, 0], "layers": { "Player": 8 },
//                                         "ignoreLayerCollisions": [[8, 9]],
//                                         "pairRestingColliders": false }
// (each scene load sets pairRestingColliders, true when the scene does not name it).
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/system.h"
#include "engine/physics/physics.h"

namespace Engine {

class Collider;
class Rigidbody;
class CharacterController;

// Told when a collider joins the world (enabled) and just before it leaves (disabled or destroyed,
// still alive): the navigation mesh carves the static solids out of the ground.
class ColliderObserver {
public:
    virtual void OnColliderAdded(Collider& c) = 0;
    virtual void OnColliderRemoved(Collider& c) = 0;

protected:
    ~ColliderObserver() = default;
};

class PhysicsWorld final : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    // The current runtime's world (created on first use).
    static PhysicsWorld& Get();

    int Order() const override { return -100; }
    void OnFixedStep(float dt) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloading(Scene& scene) override;

    // Settings.
    glm::vec3 gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& g);
    bool queriesHitTriggers = true;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    // A collider rests while it has not moved since it joined the world, moves with no rigidbody and
    // is no character controller: a level piece. With this off, two resting colliders never pair up
    // (a zone laid on the ground hears nothing of the ground, nor of the zone beside it, every step);
    // a resting collider still meets everything that moves, and the first time it moves itself it
    // meets the resting ones it touches, with an enter. On by default: where two resting pieces must
    // hear each other, leave it on.
    void SetPairRestingColliders(bool pair);
    bool pairRestingColliders() const;
    bool GetIgnoreLayerCollision(int a, int b) const;
    unsigned LayerCollisionMask(int layer) const;
    int NameToLayer(std::string_view name) const;
    std::string LayerToName(int layer) const;
    void SetLayerName(int layer, std::string name);

    // Queries.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    // Box (halfExtents) or sphere (radius in x) overlap, sorted by creation order.
    void Overlap(bool box, const glm::vec3& center, const glm::vec3& extents, const glm::quat& orientation,
                 int layerMask, QueryTriggerInteraction triggers, std::vector<Collider*>& out);
    void SyncTransforms();

    // Counters for benches and tests.
    size_t colliderCount() const;
    size_t touchingPairCount() const;
    size_t bodyCount() const;
    size_t broadphasePairCount() const;  // overlapping bounds the broadphase keeps

    // Component plumbing.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void OnBodySettingsChanged(Rigidbody& rb);
    void AddObserver(ColliderObserver& o) { _observers.push_back(&o); }
    void RemoveObserver(ColliderObserver& o) { std::erase(_observers, &o); }
    // Character controller sweeps; returns what was hit.
    int MoveCharacter(CharacterController& cc, const glm::vec3& motion);

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
    std::vector<ColliderObserver*> _observers;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    unsigned _layerMatrix[32];
    std::string _layerNames[32];
};

}  // namespace Engine

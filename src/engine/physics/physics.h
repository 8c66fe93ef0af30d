#pragma once
// Queries against the physics world and its settings, as game code calls them:
//
//   Collider* hits[5];
//   int n = Engine::Physics::OverlapBoxNonAlloc(center, {3, 4, 7}, hits, rotation, _vehicleMask);
//
// Queries see every collider where its transform is now (moved objects are synced first). Results
// come in a stable order: by collider creation order for overlaps, by distance for rays.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class Collider;
class Rigidbody;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;
};

namespace LayerMask {
// Every layer but "Ignore Raycast" (2), the default of rays and overlaps.
constexpr int DefaultRaycastLayers = ~(1 << 2);
constexpr int AllLayers = ~0;
// Layer names: the built-in ones plus those a scene names in settings.physics.layers.
int NameToLayer(std::string_view name);  // -1 when unknown
std::string LayerToName(int layer);      // "" when unnamed
int GetMask(std::initializer_list<std::string_view> names);
}  // namespace LayerMask

namespace Physics {
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance = 1e30f,
             int layerMask = LayerMask::DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = 1e30f,
             int layerMask = LayerMask::DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = 1e30f,
                                   int layerMask = LayerMask::DefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                  const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                  int layerMask = LayerMask::AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
// Fills results with at most results.size() colliders; returns how many it wrote.
int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, std::span<Collider*> results,
                       const glm::quat& orientation = glm::quat(1, 0, 0, 0), int layerMask = LayerMask::AllLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = LayerMask::AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
int OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                          int layerMask = LayerMask::AllLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool CheckBox(const glm::vec3& center, const glm::vec3& halfExtents,
              const glm::quat& orientation = glm::quat(1, 0, 0, 0), int layerMask = LayerMask::AllLayers,
              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
bool CheckSphere(const glm::vec3& center, float radius, int layerMask = LayerMask::AllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

// The layer collision matrix: pairs of ignored layers never touch, trigger or solid.
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);
// The layers that touch layer (bit i set: layer i touches it).
int GetLayerCollisionMask(int layer);

glm::vec3 gravity();
void SetGravity(const glm::vec3& g);
bool queriesHitTriggers();
void SetQueriesHitTriggers(bool value);
// Pushes moved transforms into the world now (queries and steps do it themselves).
void SyncTransforms();
}  // namespace Physics

}  // namespace Engine

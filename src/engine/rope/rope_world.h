#pragma once
// Steps every enabled rope on the fixed step and pins their ends after the late update, so the
// drawn hose always ends exactly at its attachments.
//
// Rope colliders are culled by bounds: their world boxes are taken once a step, and each rope tests
// its points only against the colliders whose box meets its own, so a car parked across the site
// costs a hose one box test a step.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/system.h"

namespace Engine {

class Rope;
class RopeCollider;

class RopeWorld final : public System {
public:
    static RopeWorld& Current();

    int Order() const override { return 150; }
    void OnFixedStep(float dt) override;
    void OnLateUpdate() override;

    void Add(Rope& rope);
    void Remove(Rope& rope);
    void Add(RopeCollider& collider);
    void Remove(RopeCollider& collider);
    const std::vector<RopeCollider*>& colliders() const { return _colliders; }

    // A collider's world box as this step sees it. A rope's margin grows the shape in its own space:
    // marginScale is how much larger that margin is in the world.
    struct ColliderBounds {
        const RopeCollider* collider;
        glm::vec3 min, max;
        float marginScale;
        bool Meets(const glm::vec3& otherMin, const glm::vec3& otherMax, float margin) const {
            const glm::vec3 grow(margin * marginScale);
            return glm::all(glm::lessThanEqual(min - grow, otherMax)) && glm::all(glm::lessThanEqual(otherMin, max + grow));
        }
    };
    // The colliders whose box, grown by margin, meets [min, max], into out (cleared first).
    void CollidersNear(const glm::vec3& min, const glm::vec3& max, float margin, std::vector<ColliderBounds>& out);

private:
    void RefreshBounds();

    std::vector<Rope*> _ropes;
    std::vector<RopeCollider*> _colliders;
    std::vector<ColliderBounds> _bounds;
    bool _boundsFresh = false;  // true while this step's ropes run: the colliders stand still meanwhile
};

}  // namespace Engine

#pragma once
// Steps every enabled rope on the fixed step and pins their ends after the late update, so the
// drawn hose always ends exactly at its attachments.
#include <vector>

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

private:
    std::vector<Rope*> _ropes;
    std::vector<RopeCollider*> _colliders;
};

}  // namespace Engine

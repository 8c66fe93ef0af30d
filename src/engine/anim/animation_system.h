#pragma once
// Advances every enabled animator once per frame, after the scripts' Update (so parameters set
// in Update take effect in the same frame, and LateUpdate sees the new state).
#include <vector>

#include "engine/core/system.h"

namespace Engine {

class Animator;

class AnimationSystem final : public System {
public:
    static AnimationSystem& Current();
    int Order() const override { return 50; }
    void OnUpdate() override;
    void Add(Animator& a);
    void Remove(Animator& a);

private:
    std::vector<Animator*> _animators;
};

}  // namespace Engine

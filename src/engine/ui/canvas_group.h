#pragma once
// Opacity, interactability and raycast blocking for a whole subtree; groups multiply down the
// tree unless a group ignores its parents.
#include "engine/core/behaviour.h"

namespace Engine {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Fields(FieldVisitor& v) override;
};

struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
// The combined effect of the groups on and above an object.
GroupState EffectiveGroupState(const GameObject& obj);

}  // namespace Engine

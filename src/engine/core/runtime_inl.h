/*
 * Searches the scene roots depth first, each object before its children, for components of a type;
 * both finders share Collect, one of them stopping at its first match.
 */
#pragma once
// Template members of Runtime that need the full GameObject.
#include "engine/core/game_object.h"

namespace Engine {

template <class T>
void Runtime::Collect(GameObject& obj, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
    if (obj.IsDestroyPending()) return;
    // Returning here drops the whole subtree, so testing activeSelf alone is enough: an active
    // child under an inactive parent is not reached.
    if (!includeInactive && !obj.activeSelf()) return;
    for (T* c : obj.GetComponents<T>()) {
        out.push_back(c);
        if (firstOnly) return;
    }
    for (Transform* child : obj.transform().children()) {
        Collect<T>(child->gameObject(), includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* root : AllRoots()) {
        Collect<T>(*root, includeInactive, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* root : AllRoots()) Collect<T>(*root, includeInactive, out, false);
    return out;
}

}  // namespace Engine

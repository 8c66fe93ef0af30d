#pragma once
// Delivery of one event kind to the handlers on an object (enabled behaviours only).
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace Engine {

template <class H>
bool HasHandler(const GameObject& obj) {
    for (const auto& c : obj.components()) {
        auto* h = dynamic_cast<H*>(c.get());
        if (!h) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->isActiveAndEnabled()) return true;
    }
    return false;
}

// Calls f on each live handler of the object; true when there was one.
template <class H, class F>
bool Execute(GameObject* obj, F&& f) {
    if (!obj || !obj->activeInHierarchy()) return false;
    std::vector<H*> handlers;
    for (const auto& c : obj->components()) {
        auto* h = dynamic_cast<H*>(c.get());
        if (!h) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->isActiveAndEnabled()) handlers.push_back(h);
    }
    // Collected first: a handler may add components or deactivate the object.
    for (H* h : handlers) f(*h);
    return !handlers.empty();
}

// The nearest object, from start up through its parents, that handles H.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        if (HasHandler<H>(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

// Delivers to the nearest handler up the hierarchy; the object that took it, or nullptr.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& f) {
    GameObject* target = GetEventHandler<H>(start);
    if (target) Execute<H>(target, f);
    return target;
}

}  // namespace Engine

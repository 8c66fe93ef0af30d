#pragma once
// What the scripted player looks over on each decision: the instances of a kind out on the site
// (active in a loaded scene, not being destroyed), in the scene's order (roots in order, each
// object before those below it), the order a walk of the scene gives, so that ties are broken
// as before. Read from the kind's registry: walking the whole scene for each kind on every
// decision was a quarter of a frame of the bought-out station.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/live_instances.h"

namespace PebblewickGames::Game::Bot {

// Where a component stands in the scene's order: its root's place among the loaded scenes'
// roots, then each object's place among its siblings on the way down.
std::vector<int> ScenePlace(const Engine::Component& component, const std::vector<Engine::GameObject*>& roots);
std::vector<Engine::GameObject*> SceneRoots();

// Whether a component is in a loaded scene and not on its way out, shown or not.
bool InLoadedScene(const Engine::Component& component, const std::vector<Engine::GameObject*>& roots);

// The registry keeps them as made; a scene's objects are made in its file's order, which is not
// its hierarchy's. Same places (two on one object) keep the order they were added in.
template <class T>
void PutInSceneOrder(std::vector<T*>& out, const std::vector<Engine::GameObject*>& roots) {
    if (out.size() < 2) return;
    std::vector<std::pair<std::vector<int>, T*>> placed;
    placed.reserve(out.size());
    for (T* item : out) placed.emplace_back(ScenePlace(*item, roots), item);
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < out.size(); ++i) out[i] = placed[i].second;
}

template <class T>
std::vector<T*> OutOnSite() {
    std::vector<T*> out;
    Engine::LiveInstances<T>::ForEach([&](T& item) {
        if (Engine::IsFindable(item)) out.push_back(&item);
    });
    if (out.size() > 1) PutInSceneOrder(out, SceneRoots());
    return out;
}

// Every one in the loaded scenes, out or hidden (pooled), in the scene's order.
template <class T>
std::vector<T*> OnSiteShownOrHidden() {
    const std::vector<Engine::GameObject*> roots = SceneRoots();
    std::vector<T*> out;
    Engine::LiveInstances<T>::ForEach([&](T& item) {
        if (InLoadedScene(item, roots)) out.push_back(&item);
    });
    PutInSceneOrder(out, roots);
    return out;
}

}  // namespace PebblewickGames::Game::Bot

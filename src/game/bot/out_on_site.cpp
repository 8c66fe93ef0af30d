/*
 * Gives a component a sortable place in the scene tree and tells whether it still belongs to a
 * loaded scene. One root list is fetched per search and handed in, so the places being compared
 * are counted against the same list.
 */
#include "game/bot/out_on_site.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace PebblewickGames::Game::Bot {

std::vector<Engine::GameObject*> SceneRoots() { return Engine::Runtime::Current().AllRoots(); }

// Climbs to the root, so a component under a parent being destroyed is refused too. Active state
// is not looked at.
bool InLoadedScene(const Engine::Component& component, const std::vector<Engine::GameObject*>& roots) {
    if (!component.IsAlive() || component.IsDestroyPending()) return false;
    const Engine::Transform* at = &component.transform();
    for (; at->parent(); at = at->parent())
        if (at->gameObject().IsDestroyPending()) return false;
    const Engine::GameObject* root = &at->gameObject();
    return !root->IsDestroyPending() && std::find(roots.begin(), roots.end(), root) != roots.end();
}

std::vector<int> ScenePlace(const Engine::Component& component, const std::vector<Engine::GameObject*>& roots) {
    std::vector<int> place;
    const Engine::Transform* at = &component.transform();
    for (const Engine::Transform* parent = at->parent(); parent; at = parent, parent = parent->parent()) {
        const auto& siblings = parent->children();
        place.push_back(static_cast<int>(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
    }
    place.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), &at->gameObject()) - roots.begin()));
    // Gathered from the bottom up, so turned round to compare from the root down: the third child
    // of the second root gives {1, 2}, which sorts after its parent's {1}.
    std::reverse(place.begin(), place.end());
    return place;
}

}  // namespace PebblewickGames::Game::Bot

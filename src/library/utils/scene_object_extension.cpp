/*
 * Recursive layer assignment over a transform subtree.
 */
#include "library/utils/scene_object_extension.h"

namespace PebblewickGames::Library::Utils {

void PWUtils::SetLayer(Engine::GameObject& parent, int layer, bool includeChildren) {
    parent.SetLayer(layer);
    if (!includeChildren) return;
    // Passing true reaches grandchildren too; a childless object ends the recursion.
    for (Engine::Transform* child : parent.transform().children()) SetLayer(child->gameObject(), layer, true);
}

}  // namespace PebblewickGames::Library::Utils

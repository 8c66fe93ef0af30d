/*
 * Ties the library's component classes to text names in the registry it is given, one entry per
 * concrete class, so a new component needs its own line here.
 */
#include "library/utils/library_utils_components.h"

#include "engine/core/component_registry.h"
#include "library/utils/contact_notifiers.h"
#include "library/utils/derived_poolables.h"
#include "library/utils/level_shared_manager.h"
#include "library/utils/notifiers.h"
#include "library/utils/object_pool.h"
#include "library/utils/poolable_object.h"
#include "library/utils/scene_event_listener.h"
#include "library/utils/simple_object_pooler.h"

namespace PebblewickGames::Library::Utils {

void RegisterLibraryUtilsComponents(Engine::ComponentRegistry& registry) {
    // The string is independent of the class name: renaming the class leaves it as it was.
    registry.Add<SceneEventListener>("SceneEventListener");
    registry.Add<PoolableObject>("PoolableObject");
    // GetPoolableCharacter returns null for a pooled object that lacks this component.
    registry.Add<CharacterPoolable>("CharacterPoolable");
    registry.Add<MoneyPoolable>("MoneyPoolable");
    registry.Add<ParticlePoolableObject>("ParticlePoolableObject");
    registry.Add<ObjectPool>("ObjectPool");
    registry.Add<SimpleObjectPooler>("SimpleObjectPooler");
    registry.Add<LevelSharedManager>("LevelSharedManager");
    registry.Add<TriggerNotifier>("TriggerNotifier");
    registry.Add<CollisionNotifier>("CollisionNotifier");
    registry.Add<AnimationNotifier>("AnimationNotifier");
    registry.Add<ParticleSystemCallback>("ParticleSystemCallback");
    // The system that times this component and the next is added by their own Awake, so it has no
    // entry here.
    registry.Add<FastestExecutable>("FastestExecutable");
    registry.Add<SlowestExecutable>("SlowestExecutable");
}

}  // namespace PebblewickGames::Library::Utils

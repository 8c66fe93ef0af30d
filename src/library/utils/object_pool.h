#pragma once
// Sits on a waiting-pool object and lists every object that poolers put under it (poolers that
// share a waiting pool take these over).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "library/utils/poolable_object.h"

namespace PebblewickGames::Library::Utils {

class ObjectPool : public Engine::Component {
public:
    std::vector<Engine::Ref<PoolableObject>> PooledObjects;
};

}  // namespace PebblewickGames::Library::Utils

#pragma once
// The shop's doors and the forecourt's edges between which walking store customers come and go.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace Engine {
class Transform;
}

namespace PebblewickGames::Game::Core {

class Store : public Engine::Behaviour {
public:
    // A uniformly random point of each list; nullptr when the list is empty.
    Engine::Transform* GetSpawnPoint() const;
    Engine::Transform* GetExitPoint() const;

    void Fields(Engine::FieldVisitor& v) override;

private:
    std::vector<Engine::Ref<Engine::Transform>> _spawnPoints;
    std::vector<Engine::Ref<Engine::Transform>> _exitPoints;
};

}  // namespace PebblewickGames::Game::Core

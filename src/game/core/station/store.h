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
    // A uniformly random point of each list; nullptr when the list is empty. The exit is one of those
    // that can be walked to from the shop's door (a bought building may cut an exit's walkway off),
    // any of them when none can or there is no walkable ground to tell.
    Engine::Transform* GetSpawnPoint() const;
    Engine::Transform* GetExitPoint() const;
    // Where a walkway that ends closer than this to an exit counts as reaching it.
    static constexpr float ExitReach = 1.0f;

    void Fields(Engine::FieldVisitor& v) override;

private:
    std::vector<Engine::Ref<Engine::Transform>> _spawnPoints;
    std::vector<Engine::Ref<Engine::Transform>> _exitPoints;
};

}  // namespace PebblewickGames::Game::Core

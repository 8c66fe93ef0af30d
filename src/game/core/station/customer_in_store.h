#pragma once
// A pedestrian who walks between the shop's doors and the forecourt's edge, then goes back to its
// pool. Coming out of the shop it carries one of its bags. It takes no part in the economy, but
// cars stop for it like for anyone on their lane.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "game/core/characters/character.h"

namespace Engine {
class Transform;
}

namespace PebblewickGames::Game::Core {

class CustomerInStore : public CharacterAI {
public:
    // Arriving closer than this to its goal ends the walk.
    static constexpr float ArrivalDistance = 3.0f;

    CharacterType Type() const override { return CharacterType::CustomerInStore; }
    // 0 idle, 1 walking to its goal.
    int CurrentAction = 0;
    const std::vector<Engine::Ref<Engine::Transform>>& StoreBags() const { return _storeBags; }

    void Initialize(Engine::Transform& spawnPoint, bool spawnedInStore);
    void GoOut(const glm::vec3& destination);

    void ResetPoolable() override;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnDestinationReached() override;

private:
    std::vector<Engine::Ref<Engine::Transform>> _storeBags;
};

}  // namespace PebblewickGames::Game::Core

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
    // A walker that lost its path on the way looks again for the way to its goal at most this often.
    static constexpr float ReaimInterval = 1.0f;

    CharacterType Type() const override { return CharacterType::CustomerInStore; }
    // 0 idle, 1 walking to its goal.
    int CurrentAction = 0;
    const std::vector<Engine::Ref<Engine::Transform>>& StoreBags() const { return _storeBags; }

    void Initialize(Engine::Transform& spawnPoint, bool spawnedInStore);
    void GoOut(const glm::vec3& destination);

    void ResetPoolable() override;
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void CharacterLateUpdate() override;
    void OnDestinationReached() override;

private:
    // Sets off for where the walkway towards _goal ends now.
    void AimAtWalkwayEnd();
    // A building bought since the walk began may have cut its walkway: aim again where it ends now.
    void ReaimIfWalkwayMoved();

    std::vector<Engine::Ref<Engine::Transform>> _storeBags;
    glm::vec3 _goal{0.0f};  // the door or exit it was sent to (Destination is where its walkway ends)
    double _lastReaim = -1e9;
};

}  // namespace PebblewickGames::Game::Core

#include "game/core/station/store.h"

#include "engine/core/field_visitor.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"

namespace PebblewickGames::Game::Core {

namespace {
Engine::Transform* AnyOf(const std::vector<Engine::Ref<Engine::Transform>>& points) {
    if (points.empty()) return nullptr;
    return points[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(points.size())))].Get();
}
}  // namespace

Engine::Transform* Store::GetSpawnPoint() const { return AnyOf(_spawnPoints); }
Engine::Transform* Store::GetExitPoint() const { return AnyOf(_exitPoints); }

void Store::Fields(Engine::FieldVisitor& v) {
    v("_spawnPoints", _spawnPoints);
    v("_exitPoints", _exitPoints);
}

}  // namespace PebblewickGames::Game::Core

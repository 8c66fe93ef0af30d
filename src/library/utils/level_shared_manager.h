#pragma once
// Holds every pooler of the game for the whole run and finds the right one by kind.
//
// Scene files give the record lists as parallel arrays, one entry per record:
//   "CharacterPooler.Type": [4, 16], "CharacterPooler.Pooler": [31, 32]
//   "ItemStackPoolers.Type": [0, 1], "ItemStackPoolers.Pooler": [33, 34]
//   "TruckPooler.Station": [0, 1],   "TruckPooler.Pooler": [35, 36]
#include <vector>

#include "engine/core/object.h"
#include "library/utils/derived_poolables.h"
#include "library/utils/game_types.h"
#include "library/utils/simple_object_pooler.h"
#include "library/utils/singleton.h"

namespace PebblewickGames::Library::Utils {

struct CharacterPooler {
    Game::Core::CharacterType Type = Game::Core::CharacterType::None;  // a set of bits
    Engine::Ref<SimpleObjectPooler> Pooler;
};

struct ItemStackPooler {
    Game::Core::ItemStackType Type = Game::Core::ItemStackType::Box;
    Engine::Ref<SimpleObjectPooler> Pooler;
};

struct TruckPooler {
    Game::Core::StationType Station = Game::Core::StationType::Gas;
    Engine::Ref<SimpleObjectPooler> Pooler;
};

class LevelSharedManager : public PersistentSingleton<LevelSharedManager> {
public:
    // The first record whose type holds every bit of `type` (0 matches any), then a free object of
    // its pooler that carries a CharacterPoolable; T of that object, or nullptr.
    template <class T>
    T* GetPoolableCharacter(Game::Core::CharacterType type) {
        SimpleObjectPooler* pooler = FindCharacterPooler(type);
        PoolableObject* obj = pooler ? pooler->GetPooledObject() : nullptr;
        if (!obj || !obj->GetComponent<CharacterPoolable>()) return nullptr;
        return obj->GetComponent<T>();
    }
    template <class T>
    T* GetPoolableStackItem(Game::Core::ItemStackType type) {
        SimpleObjectPooler* pooler = FindStackPooler(type);
        PoolableObject* obj = pooler ? pooler->GetPooledObject() : nullptr;
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    PoolableObject* GetPoolableTruck(Game::Core::StationType type);

    SimpleObjectPooler* FindCharacterPooler(Game::Core::CharacterType type) const;
    SimpleObjectPooler* FindStackPooler(Game::Core::ItemStackType type) const;
    SimpleObjectPooler* FindTruckPooler(Game::Core::StationType type) const;

    void Fields(Engine::FieldVisitor& v) override;

    Engine::Ref<SimpleObjectPooler> GoldItemParticlePooler;
    Engine::Ref<SimpleObjectPooler> MoneyItemParticlePooler;
    Engine::Ref<SimpleObjectPooler> MoneyPooler;
    Engine::Ref<SimpleObjectPooler> MoneyModelPooler;
    Engine::Ref<SimpleObjectPooler> MoneyUIPooler;
    Engine::Ref<SimpleObjectPooler> StarUIPooler;
    Engine::Ref<SimpleObjectPooler> GasPumpMovingObjPooler;
    Engine::Ref<SimpleObjectPooler> UILineRendererPooler;
    Engine::Ref<SimpleObjectPooler> UICirclePooler;
    Engine::Ref<SimpleObjectPooler> FloatingMoneyPooler;
    Engine::Ref<SimpleObjectPooler> FoodCartPooler;
    Engine::Ref<SimpleObjectPooler> AchievementPooler;
    std::vector<Utils::CharacterPooler> CharacterPooler;
    std::vector<Utils::ItemStackPooler> ItemStackPoolers;
    std::vector<Utils::TruckPooler> TruckPooler;
};

}  // namespace PebblewickGames::Library::Utils

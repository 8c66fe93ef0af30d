/*
 * Finds a pooler for a requested kind by scanning record lists in their stored order, and exposes
 * those lists and the single poolers to the field visitor. The three Find methods share one
 * bit-mask search, so order decides between several matches; GetPoolableTruck and the header's
 * templates then draw an object from the pooler found.
 */
#include "library/utils/level_shared_manager.h"

#include <algorithm>

#include "engine/core/field_json.h"
#include "engine/core/field_visitor.h"

namespace PebblewickGames::Library::Utils {

namespace {

// A record of 20 (4 | 16) serves a request for 4, since 20 & 4 is 4; a record of 4 does not serve
// a request for 20.
bool HasEveryBit(int recordValue, int requested) { return (recordValue & requested) == requested; }

template <class Record, class Key>
SimpleObjectPooler* FirstMatching(const std::vector<Record>& records, Key Record::*key, int requested) {
    for (const Record& r : records) {
        // The first match ends the search even if its pooler reference is empty; later records are
        // not tried.
        if (HasEveryBit(static_cast<int>(r.*key), requested)) return r.Pooler.Get();
    }
    return nullptr;
}

// Visits a record list as two parallel arrays: the keys (integers) and the poolers (references).
template <class Record, class Key>
void VisitRecords(Engine::FieldVisitor& v, const char* keyName, const char* poolerName, std::vector<Record>& records,
                  Key Record::*key) {
    std::vector<int> keys;
    std::vector<Engine::Ref<SimpleObjectPooler>> poolers;
    for (const Record& r : records) {
        keys.push_back(static_cast<int>(r.*key));
        poolers.push_back(r.Pooler);
    }
    v(keyName, keys);
    v(poolerName, poolers);
    // The visitor may have changed either array's length. The longer one sets the record count: 2
    // keys with 3 poolers give 3 records, the last keeping its default key.
    records.assign(std::max(keys.size(), poolers.size()), Record{});
    for (size_t i = 0; i < records.size(); ++i) {
        if (i < keys.size()) records[i].*key = static_cast<Key>(keys[i]);
        if (i < poolers.size()) records[i].Pooler = poolers[i];
    }
}

}  // namespace

SimpleObjectPooler* LevelSharedManager::FindCharacterPooler(Game::Core::CharacterType type) const {
    return FirstMatching(CharacterPooler, &Utils::CharacterPooler::Type, static_cast<int>(type));
}

// Box is 0 and so matches whichever record comes first; the Box record has to precede the Bottle
// one.
SimpleObjectPooler* LevelSharedManager::FindStackPooler(Game::Core::ItemStackType type) const {
    return FirstMatching(ItemStackPoolers, &Utils::ItemStackPooler::Type, static_cast<int>(type));
}

// Gas is 0 too, so the same order rule holds: its record goes before the Electric one.
SimpleObjectPooler* LevelSharedManager::FindTruckPooler(Game::Core::StationType type) const {
    return FirstMatching(TruckPooler, &Utils::TruckPooler::Station, static_cast<int>(type));
}

PoolableObject* LevelSharedManager::GetPoolableTruck(Game::Core::StationType type) {
    SimpleObjectPooler* pooler = FindTruckPooler(type);
    return pooler ? pooler->GetPooledObject() : nullptr;
}

void LevelSharedManager::Fields(Engine::FieldVisitor& v) {
    v("GoldItemParticlePooler", GoldItemParticlePooler);
    v("MoneyItemParticlePooler", MoneyItemParticlePooler);
    v("MoneyPooler", MoneyPooler);
    v("MoneyModelPooler", MoneyModelPooler);
    v("MoneyUIPooler", MoneyUIPooler);
    v("StarUIPooler", StarUIPooler);
    v("GasPumpMovingObjPooler", GasPumpMovingObjPooler);
    v("UILineRendererPooler", UILineRendererPooler);
    v("UICirclePooler", UICirclePooler);
    v("FloatingMoneyPooler", FloatingMoneyPooler);
    v("FoodCartPooler", FoodCartPooler);
    v("AchievementPooler", AchievementPooler);
    // These dotted names are the keys used in scene files, so they must stay as they are even if a
    // member is renamed.
    VisitRecords(v, "CharacterPooler.Type", "CharacterPooler.Pooler", CharacterPooler, &Utils::CharacterPooler::Type);
    VisitRecords(v, "ItemStackPoolers.Type", "ItemStackPoolers.Pooler", ItemStackPoolers,
                 &Utils::ItemStackPooler::Type);
    VisitRecords(v, "TruckPooler.Station", "TruckPooler.Pooler", TruckPooler, &Utils::TruckPooler::Station);
}

}  // namespace PebblewickGames::Library::Utils

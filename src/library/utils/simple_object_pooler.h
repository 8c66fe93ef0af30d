#pragma once
// The pooler of one template: PoolSize copies made at creation, more on demand when PoolCanExpand.
// Finding a free object is a scan for the first inactive one.
#include <string>
#include <vector>

#include "library/utils/object_pooler.h"

namespace PebblewickGames::Library::Utils {

class SimpleObjectPooler : public ObjectPooler {
public:
    std::vector<Engine::Ref<PoolableObject>>& GetPoolObjects() override { return _pooledObjects; }
    std::string DetermineObjectPoolName() const override;
    void FillObjectPool() override;
    PoolableObject* GetPooledObject() override;
    // A new inactive copy of the template, named "<template>-<n>"; nullptr (and a warning) without one.
    virtual PoolableObject* AddOneObjectToThePool();

    void Fields(Engine::FieldVisitor& v) override;

    Engine::Ref<PoolableObject> ObjectToPool;
    int PoolSize = 20;
    bool PoolCanExpand = true;

protected:
    std::vector<Engine::Ref<PoolableObject>> _pooledObjects;
};

}  // namespace PebblewickGames::Library::Utils

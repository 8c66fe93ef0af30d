#pragma once
// Base of the poolers: one pool of pre-built, inactive copies of one template. A pooler that lives
// across scene loads takes every object back when SceneEvent(Unloaded) says a level is going away.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "library/utils/event_manager.h"
#include "library/utils/library_events.h"
#include "library/utils/object_pool.h"
#include "library/utils/poolable_object.h"

namespace PebblewickGames::Library::Utils {

class ObjectPooler : public Engine::Behaviour, public EventListener<SceneEvent> {
public:
    // The most recently created pooler.
    static ObjectPooler* Instance() { return _instance.Get(); }

    void OnPWEvent(SceneEvent e) override;

    // Sets up the waiting pool that holds this pooler's objects (see NestWaitingPool and friends).
    virtual void CreateWaitingPool();
    virtual std::vector<Engine::Ref<PoolableObject>>& GetPoolObjects() = 0;
    virtual std::string DetermineObjectPoolName() const;
    virtual void FillObjectPool() {}
    // An inactive object ready to be set up and activated, or nullptr.
    virtual PoolableObject* GetPooledObject() { return nullptr; }
    virtual void DestroyObjectPool();
    virtual void ObjectAdded(PoolableObject& poolableObj);

    Engine::GameObject* WaitingPool() const { return _waitingPool.Get(); }

    void Fields(Engine::FieldVisitor& v) override;

    bool MutualizeWaitingPools = false;  // poolers of the same name share one waiting pool
    bool NestWaitingPool = true;         // keep the objects under a waiting-pool object
    bool NestCurrentGameobject = false;  // ... which is the pooler's own object
    bool IsDontDestroyOnLoadObject = true;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Engine::Ref<Engine::GameObject> _waitingPool;
    Engine::Ref<ObjectPool> _objectPool;

private:
    bool _ownsWaitingPool = false;  // made by this pooler for itself alone (not shared, adopted or its own object)
    inline static Engine::Ref<ObjectPooler> _instance;
};

}  // namespace PebblewickGames::Library::Utils

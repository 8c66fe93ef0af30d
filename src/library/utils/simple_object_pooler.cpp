#include "library/utils/simple_object_pooler.h"

#include <string>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace PebblewickGames::Library::Utils {

std::string SimpleObjectPooler::DetermineObjectPoolName() const {
    return "[SimpleObjectPooler] " + gameObject().name();
}

void SimpleObjectPooler::FillObjectPool() {
    if (!ObjectToPool) return;
    CreateWaitingPool();
    _pooledObjects.clear();
    int toCreate = PoolSize;
    if (_objectPool) {
        // Objects already in a shared waiting pool are taken over.
        _pooledObjects = _objectPool->PooledObjects;
        toCreate -= static_cast<int>(_pooledObjects.size());
    }
    for (int i = 0; i < toCreate; ++i) AddOneObjectToThePool();
}

PoolableObject* SimpleObjectPooler::AddOneObjectToThePool() {
    if (!ObjectToPool) {
        Engine::Log::Warning("{} is supposed to pool objects, but has no template defined", gameObject().name());
        return nullptr;
    }
    Engine::GameObject* copy = Engine::Instantiate(ObjectToPool->gameObject());
    copy->SetActive(false);
    if (_waitingPool) {
        copy->transform().SetParent(&_waitingPool->transform(), false);
    } else if (IsDontDestroyOnLoadObject) {
        Engine::DontDestroyOnLoad(copy);  // no waiting pool: the copies are roots that must survive loads
    }
    copy->SetName(ObjectToPool->gameObject().name() + "-" + std::to_string(_pooledObjects.size()));
    auto* poolable = copy->GetComponent<PoolableObject>();
    if (!poolable) {
        // The template's own poolable was not copied (an unregistered type): nothing usable to hand out.
        Engine::Log::Error("{}: the copy of '{}' carries no registered PoolableObject", gameObject().name(),
                           ObjectToPool->gameObject().name());
        Engine::DestroyImmediate(copy);
        return nullptr;
    }
    _pooledObjects.emplace_back(poolable);
    if (_objectPool) _objectPool->PooledObjects.emplace_back(poolable);
    ObjectAdded(*poolable);
    return poolable;
}

PoolableObject* SimpleObjectPooler::GetPooledObject() {
    // Free means switched off (Destroy() does that): a taken object inside a hidden panel is still
    // taken, though it is not active in the hierarchy.
    for (const auto& obj : _pooledObjects) {
        if (obj && !obj->gameObject().activeSelf()) return obj.Get();
    }
    if (PoolCanExpand) return AddOneObjectToThePool();
    return nullptr;
}

void SimpleObjectPooler::Fields(Engine::FieldVisitor& v) {
    ObjectPooler::Fields(v);
    v("ObjectToPool", ObjectToPool);
    v("PoolSize", PoolSize);
    v("PoolCanExpand", PoolCanExpand);
}

}  // namespace PebblewickGames::Library::Utils

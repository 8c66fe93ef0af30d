#include "library/utils/object_pooler.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace PebblewickGames::Library::Utils {

void ObjectPooler::Awake() {
    _instance = this;
    // A root pooler keeps itself across loads; one below another object lives as long as that
    // object does (the shared manager keeps its poolers that way) and must not drag its root along.
    if (IsDontDestroyOnLoadObject && !transform().parent()) Engine::DontDestroyOnLoad(&gameObject());
    FillObjectPool();
}

void ObjectPooler::OnEnable() {
    if (IsDontDestroyOnLoadObject) EventRegister::EventStartListening<SceneEvent>(this);
}

void ObjectPooler::OnDisable() { EventRegister::EventStopListening<SceneEvent>(this); }

void ObjectPooler::OnDestroy() {
    // A pooler going away (a persistent copy removing itself, say) takes its own waiting pool along,
    // so no stray pool of inactive objects is left behind; a shared one stays for the others.
    if (_ownsWaitingPool) DestroyObjectPool();
}

void ObjectPooler::OnPWEvent(SceneEvent e) {
    if (e.EventType != SceneEventType::Unloaded) return;
    // A copy of the list: giving an object back must not disturb the walk.
    const auto objects = GetPoolObjects();
    for (const auto& obj : objects) {
        if (obj) obj->Destroy();
    }
}

void ObjectPooler::CreateWaitingPool() {
    if (!NestWaitingPool) return;
    if (NestCurrentGameobject) {
        _waitingPool = &gameObject();
    } else {
        const std::string poolName = DetermineObjectPoolName();
        if (MutualizeWaitingPools) {
            if (Engine::GameObject* existing = Engine::GameObject::Find(poolName)) {
                _waitingPool = existing;
                _objectPool = existing->GetComponent<ObjectPool>();
                if (!_objectPool) _objectPool = existing->AddComponent<ObjectPool>();
                return;
            }
        }
        _waitingPool = Engine::GameObject::Create(poolName);
        // A mutualised pool may be adopted by other poolers later, so it is nobody's to take down.
        _ownsWaitingPool = !MutualizeWaitingPools;
        if (IsDontDestroyOnLoadObject) Engine::DontDestroyOnLoad(_waitingPool.Get());
    }
    _objectPool = _waitingPool->AddComponent<ObjectPool>();
}

std::string ObjectPooler::DetermineObjectPoolName() const { return "[ObjectPooler] " + gameObject().name(); }

void ObjectPooler::DestroyObjectPool() {
    if (_waitingPool) Engine::Destroy(_waitingPool.Get());
}

void ObjectPooler::ObjectAdded(PoolableObject& poolableObj) {
    Engine::Transform& t = poolableObj.transform();
    poolableObj.InitialLocalScale = t.localScale();
    poolableObj.InitialScale = t.lossyScale();
    poolableObj.InitialParent = t.parent() ? &t.parent()->gameObject() : nullptr;
}

void ObjectPooler::Fields(Engine::FieldVisitor& v) {
    v("MutualizeWaitingPools", MutualizeWaitingPools);
    v("NestWaitingPool", NestWaitingPool);
    v("NestCurrentGameobject", NestCurrentGameobject);
    v("IsDontDestroyOnLoadObject", IsDontDestroyOnLoadObject);
}

}  // namespace PebblewickGames::Library::Utils

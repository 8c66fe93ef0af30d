/*
 * Handles a pooled object's return and its optional timer. Enabling the object schedules Destroy
 * when LifeTime is positive, and Destroy deactivates the object instead of deleting it, so it can
 * be used again.
 */
#include "library/utils/poolable_object.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/method_visitor.h"

namespace PebblewickGames::Library::Utils {

void PoolableObject::Destroy() {
    transform().SetLocalScale(InitialLocalScale);
    // Without a recorded parent the object stays under its current one.
    if (InitialParent) transform().SetParent(&InitialParent->transform(), false);
    gameObject().SetActive(false);
}

void PoolableObject::TriggerOnSpawnComplete() {
    if (OnSpawnComplete.GetPersistentEventCount() > 0 || OnSpawnComplete.ListenerCount() > 0) OnSpawnComplete.Invoke();
}

void PoolableObject::Fields(Engine::FieldVisitor& v) {
    v("OnSpawnComplete", OnSpawnComplete);
    v("LifeTime", LifeTime);
}

void PoolableObject::Methods(Engine::MethodVisitor& m) {
    m("Destroy", [this] { Destroy(); });
    m("Execute", [this] { Execute(); });
    m("TriggerOnSpawnComplete", [this] { TriggerOnSpawnComplete(); });
}

void PoolableObject::OnEnable() {
    if (LifeTime > 0) Invoke("Destroy", LifeTime);
}

// Drops a pending timed Destroy, which could otherwise cut short the object's next use.
void PoolableObject::OnDisable() { CancelInvoke(); }

}  // namespace PebblewickGames::Library::Utils

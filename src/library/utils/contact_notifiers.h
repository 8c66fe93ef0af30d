#pragma once
// Relays of the physics contacts of this object's colliders to scene-wired callback lists.
#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/live_instances.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace PebblewickGames::Library::Utils {

using TriggerEvent = Engine::CallbackList<Engine::Collider*>;
using CollisionEvent = Engine::CallbackList<const Engine::Collision&>;

// Relays trigger contacts whose other collider's layer is in TriggerLayer. With TriggerOnce it is
// spent after the first relayed enter: nothing more is relayed, not even that collider's exit.
class TriggerNotifier : public Engine::Behaviour {
public:
    // Kept in a registry: a scripted player maps the volumes wired to what it looks for.
    TriggerNotifier() { Engine::LiveInstances<TriggerNotifier>::Add(this); }
    ~TriggerNotifier() override { Engine::LiveInstances<TriggerNotifier>::Remove(this); }

    // Disarms a one-shot notifier from outside (a scene wire may call it).
    void OnTrigger() { _triggeredBefore = true; }
    bool Spent() const { return TriggerOnce && _triggeredBefore; }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

    int TriggerLayer = ~0;  // a layer mask: all layers
    bool TriggerOnce = false;
    TriggerEvent OnEnterEvent;
    TriggerEvent OnStayEvent;
    TriggerEvent OnExitEvent;
    bool _triggeredBefore = false;

private:
    bool Relays(Engine::Collider& other) const;
};

// Relays the start and end of collisions, unfiltered.
class CollisionNotifier : public Engine::Behaviour {
public:
    void OnCollisionEnter(const Engine::Collision& collision) override { OnEnterEvent.Invoke(collision); }
    void OnCollisionExit(const Engine::Collision& collision) override { OnExitEvent.Invoke(collision); }

    void Fields(Engine::FieldVisitor& v) override;

    CollisionEvent OnEnterEvent;
    CollisionEvent OnExitEvent;
};

}  // namespace PebblewickGames::Library::Utils

#pragma once
// The pooled unit: taken from a pooler, set up, Execute()d, activated; given back with Destroy().
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/object.h"

namespace PebblewickGames::Library::Utils {

class PoolableObject : public Engine::Behaviour {
public:
    // Gives the object back: initial scale and parent again, then inactive (that is what "free" means).
    virtual void Destroy();
    // Called by the taker just before it activates the object.
    virtual void Execute() {}
    virtual void TriggerOnSpawnComplete();

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

    Engine::CallbackList<> OnSpawnComplete;
    // When positive, the object gives itself back this many game seconds after each activation.
    float LifeTime = 0;
    // Recorded when the object joins a pool.
    Engine::Ref<Engine::GameObject> InitialParent;
    glm::vec3 InitialLocalScale{1.0f};
    glm::vec3 InitialScale{1.0f};

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace PebblewickGames::Library::Utils

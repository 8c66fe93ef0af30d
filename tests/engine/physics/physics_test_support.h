/*
 * Sets up a small engine world for a test and keeps a record of the contacts heard in it. A
 * Listener turns each contact callback into an entry of the ContactLog it points at, stamped with
 * the step number that StepCounter advances, and the test reads the log back by the listening
 * object's name. World owns both runtime and log and hands the log's address to the components it
 * creates, so a World has to stay where it was built.
 */
#pragma once
// Small pieces shared by the physics tests: a behaviour that writes down every contact it hears,
// and one that moves its object a fixed amount each physics step.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/rigidbody.h"

namespace PhysicsTesting {

struct ContactLog {
    struct Entry {
        std::string who;    // the listening object
        std::string what;   // "TriggerEnter", "CollisionStay", ...
        std::string other;  // the other collider's object
        int step;
        // Default-constructed for trigger entries, which carry no contact data.
        Engine::Collision collision;
    };
    std::vector<Entry> entries;
    int step = 0;  // advanced by a StepCounter each physics step
    std::vector<std::string> Lines(const std::string& who) const {
        std::vector<std::string> out;
        for (const auto& e : entries) {
            // Kept in the order heard, in the form "TriggerEnter:Walker", so a test can compare a
            // whole history at once.
            if (e.who == who) out.push_back(e.what + ":" + e.other);
        }
        return out;
    }
    int Count(const std::string& who, const std::string& what) const {
        int n = 0;
        // The comparison adds 1 or 0 to the count.
        for (const auto& e : entries) n += (e.who == who && e.what == what);
        return n;
    }
    // Returns null when nothing matches. The pointer leads into entries, so a later contact or a
    // clear can leave it dangling.
    const Entry* First(const std::string& who, const std::string& what) const {
        for (const auto& e : entries) {
            if (e.who == who && e.what == what) return &e;
        }
        return nullptr;
    }
};

class Listener : public Engine::Behaviour {
public:
    ContactLog* log = nullptr;
    void OnTriggerEnter(Engine::Collider& c) override { Add("TriggerEnter", c); }
    void OnTriggerStay(Engine::Collider& c) override { Add("TriggerStay", c); }
    void OnTriggerExit(Engine::Collider& c) override { Add("TriggerExit", c); }
    void OnCollisionEnter(const Engine::Collision& c) override { Add("CollisionEnter", *c.collider, &c); }
    void OnCollisionStay(const Engine::Collision& c) override { Add("CollisionStay", *c.collider, &c); }
    void OnCollisionExit(const Engine::Collision& c) override { Add("CollisionExit", *c.collider, &c); }

private:
    void Add(const char* what, Engine::Collider& other, const Engine::Collision* c = nullptr) {
        // A listener without a log stays silent, as one loaded from a scene does until the test
        // sets its log.
        if (!log) return;
        log->entries.push_back({name(), what, other.name(), log->step, c ? *c : Engine::Collision{}});
    }
};

// Counts physics steps; created first, so its FixedUpdate runs before the movers'.
class StepCounter : public Engine::Behaviour {
public:
    ContactLog* log = nullptr;
    // Uses log unchecked, so it must be set before the first step; World's constructor does that.
    void FixedUpdate() override { ++log->step; }
};

class Mover : public Engine::Behaviour {
public:
    glm::vec3 perStep{0.0f};
    // When set, it replaces the perStep translation instead of adding to it.
    std::function<void(Mover&)> move;  // default: translate the transform
    void FixedUpdate() override {
        if (move) move(*this);
        else transform().Translate(perStep);
    }
};

struct World {
    Engine::Runtime rt;
    ContactLog log;
    World() {
        Engine::RegisterEnginePhysicsComponents(rt.registry());
        auto* counter = Engine::GameObject::Create("Counter")->AddComponent<StepCounter>();
        counter->log = &log;
    }
    // One physics step per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) rt.Step(Engine::Time::fixedDeltaTime());
    }
    // The position is set before the caller adds a collider, so the collider starts at its place
    // and is not moved there afterwards.
    Engine::GameObject* Object(const std::string& name, glm::vec3 pos, bool listen = true) {
        auto* go = Engine::GameObject::Create(name);
        go->transform().SetPosition(pos);
        if (listen) go->AddComponent<Listener>()->log = &log;
        return go;
    }
    // T needs SetSize and SetIsTrigger; size holds full edge lengths, not halves.
    template <class T>
    T* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger, bool listen = true) {
        auto* c = Object(name, pos, listen)->AddComponent<T>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return c;
    }
};

}  // namespace PhysicsTesting

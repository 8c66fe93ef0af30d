#pragma once
// Poolables that reset something of their own when given back.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "library/utils/poolable_object.h"

namespace PebblewickGames::Library::Utils {

// What a pooled character does to be reusable; the game's character base implements it.
class IPoolResettable {
public:
    virtual ~IPoolResettable() = default;
    virtual void ResetPoolable() = 0;
};

// For every pooled character: resets the character (found on the same object) when given back.
class CharacterPoolable : public PoolableObject {
public:
    void Destroy() override;
    // The character of this object, looked up on first use; nullptr when it has none.
    IPoolResettable* Character();

private:
    IPoolResettable* _character = nullptr;
    Engine::Ref<Engine::Component> _characterComponent;  // tells whether _character still lives
};

// A money item: worth Money until it is given back.
class MoneyPoolable : public PoolableObject {
public:
    void Destroy() override;
    void Fields(Engine::FieldVisitor& v) override;

    int Money = 0;
};

// A particle burst. Execute plays the ParticleSystem on _particleSystem's object (this object when
// unset) through its "Play" method; the burst gives itself back when a particle system of its object
// reports its stop with the "OnParticleSystemStopped" call (stop action Callback).
class ParticlePoolableObject : public PoolableObject {
public:
    void Execute() override;
    void OnParticleSystemStopped();
    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

    Engine::Ref<Engine::GameObject> _particleSystem;

protected:
    void OnEnable() override;

private:
    void Play();
    // Takers call Execute() before activating the object, and an inactive system does not play.
    bool _playOnEnable = false;
};

}  // namespace PebblewickGames::Library::Utils

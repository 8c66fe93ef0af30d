/*
 * Extends PoolableObject for characters, money and particle bursts. The two simple resets run
 * after the base Destroy, while a burst may hold its play back until the object is enabled.
 */
#include "library/utils/derived_poolables.h"

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/method_visitor.h"

namespace PebblewickGames::Library::Utils {

IPoolResettable* CharacterPoolable::Character() {
    // The plain pointer cannot tell that its component is gone, so the Ref decides whether to
    // search again. The first match in component order wins; without one, each call searches anew.
    if (!_characterComponent) {
        _character = nullptr;
        for (const auto& c : gameObject().components()) {
            if (auto* r = dynamic_cast<IPoolResettable*>(c.get())) {
                _character = r;
                _characterComponent = c.get();
                break;
            }
        }
    }
    return _characterComponent ? _character : nullptr;
}

void CharacterPoolable::Destroy() {
    PoolableObject::Destroy();
    if (IPoolResettable* character = Character()) character->ResetPoolable();
}

void MoneyPoolable::Destroy() {
    PoolableObject::Destroy();
    Money = 0;
}

void MoneyPoolable::Fields(Engine::FieldVisitor& v) {
    PoolableObject::Fields(v);
    v("Money", Money);
}

void ParticlePoolableObject::Execute() {
    if (gameObject().activeInHierarchy()) Play();
    else _playOnEnable = true;
}

void ParticlePoolableObject::OnEnable() {
    PoolableObject::OnEnable();
    // Enabling without a pending Execute plays nothing. The flag is cleared before playing, so
    // several calls made while inactive give one play.
    if (!_playOnEnable) return;
    _playOnEnable = false;
    Play();
}

void ParticlePoolableObject::Play() {
    Engine::GameObject* target = _particleSystem ? _particleSystem.Get() : &gameObject();
    for (const auto& c : target->components()) {
        // A component that does not accept the message is passed over, and the search goes on to
        // the next one.
        if (c->typeName() == "ParticleSystem" && c->SendMessage("Play")) return;
    }
    Engine::Log::Warning("{}: no particle system to play on '{}'", gameObject().name(), target->name());
}

void ParticlePoolableObject::OnParticleSystemStopped() { Destroy(); }

void ParticlePoolableObject::Fields(Engine::FieldVisitor& v) {
    PoolableObject::Fields(v);
    v("_particleSystem", _particleSystem);
}

void ParticlePoolableObject::Methods(Engine::MethodVisitor& m) {
    PoolableObject::Methods(m);
    m("OnParticleSystemStopped", [this] { OnParticleSystemStopped(); });
}

}  // namespace PebblewickGames::Library::Utils

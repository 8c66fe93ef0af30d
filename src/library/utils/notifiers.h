#pragma once
// Components that relay engine callbacks to scene-wired callback lists, so a zone can react to what
// happens on a child object without code of its own there. An empty list invokes nothing.
#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"

namespace PebblewickGames::Library::Utils {

// Called by events placed in animation clips, by these method names.
class AnimationNotifier : public Engine::Behaviour {
public:
    void OnAnimationEvent1Triggered() { OnAnimationEvent1.Invoke(); }
    void OnAnimationEvent2Triggered() { OnAnimationEvent2.Invoke(); }
    void OnAnimationEvent3Triggered() { OnAnimationEvent3.Invoke(); }

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

    Engine::CallbackList<> OnAnimationEvent1;
    Engine::CallbackList<> OnAnimationEvent2;
    Engine::CallbackList<> OnAnimationEvent3;
};

// A particle system of the same object reports its stop through the "OnParticleSystemStopped"
// message (sent to every component of its object).
class ParticleSystemCallback : public Engine::Behaviour {
public:
    void OnParticleSystemStopped() { OnParticleStopped.Invoke(); }

    void Fields(Engine::FieldVisitor& v) override;
    void Methods(Engine::MethodVisitor& m) override;

    Engine::CallbackList<> OnParticleStopped;
};

// Runs its callbacks before those of the other components: _onAwake in its Awake (place it first in
// its scene), _onStart at the beginning of the frame in which the other components start.
class FastestExecutable : public Engine::Behaviour {
public:
    void Fields(Engine::FieldVisitor& v) override;

    Engine::CallbackList<> _onAwake;
    Engine::CallbackList<> _onStart;

    // For the order system.
    void RunStart();
    bool started() const { return _started; }

protected:
    void Awake() override;

private:
    bool _started = false;
};

// Runs its callbacks after those of the other components: _onAwake once its whole scene is awake,
// _onStart once every component started in that frame has run its Start.
class SlowestExecutable : public Engine::Behaviour {
public:
    void Fields(Engine::FieldVisitor& v) override;

    Engine::CallbackList<> _onAwake;
    Engine::CallbackList<> _onStart;

    // For the order system.
    void RunAwake();
    bool awakeDone() const { return _awakeDone; }

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override { RunStartOnce(); }
    void Update() override { RunStartOnce(); }

private:
    void RunStartOnce();
    bool _awakeDone = false;
    bool _startDue = false;
    bool _startDone = false;
};

}  // namespace PebblewickGames::Library::Utils

#include "library/utils/notifiers.h"

#include <algorithm>
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/method_visitor.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/system.h"

namespace PebblewickGames::Library::Utils {

namespace {

// Finds the moments around the other components' Awake and Start that the engine has no hook for:
// the end of a scene's wake-up and the beginning of a frame (before the frame's Starts).
class ExecutionOrderSystem final : public Engine::System {
public:
    int Order() const override { return -1000; }
    void Add(FastestExecutable* f) { _fastest.emplace_back(f); }
    void Add(SlowestExecutable* s) { _slowest.emplace_back(s); }

    void OnSceneLoaded(Engine::Scene&) override { RunAwakes(); }
    void OnFrameBegin() override {
        RunAwakes();  // objects made outside a scene load: after their frame's creations
        auto fastest = _fastest;
        for (auto& f : fastest) {
            if (f && !f->started() && f->isActiveAndEnabled()) f->RunStart();
        }
        std::erase_if(_fastest, [](const Engine::Ref<FastestExecutable>& f) { return !f || f->started(); });
    }

private:
    void RunAwakes() {
        auto slowest = std::move(_slowest);
        _slowest.clear();
        for (auto& s : slowest) {
            if (s && !s->awakeDone()) s->RunAwake();
        }
    }

    std::vector<Engine::Ref<FastestExecutable>> _fastest;
    std::vector<Engine::Ref<SlowestExecutable>> _slowest;
};

}  // namespace

void AnimationNotifier::Fields(Engine::FieldVisitor& v) {
    v("OnAnimationEvent1", OnAnimationEvent1);
    v("OnAnimationEvent2", OnAnimationEvent2);
    v("OnAnimationEvent3", OnAnimationEvent3);
}

void AnimationNotifier::Methods(Engine::MethodVisitor& m) {
    m("OnAnimationEvent1Triggered", [this] { OnAnimationEvent1Triggered(); });
    m("OnAnimationEvent2Triggered", [this] { OnAnimationEvent2Triggered(); });
    m("OnAnimationEvent3Triggered", [this] { OnAnimationEvent3Triggered(); });
}

void ParticleSystemCallback::Fields(Engine::FieldVisitor& v) { v("OnParticleStopped", OnParticleStopped); }

void ParticleSystemCallback::Methods(Engine::MethodVisitor& m) {
    m("OnParticleSystemStopped", [this] { OnParticleSystemStopped(); });
}

void FastestExecutable::Fields(Engine::FieldVisitor& v) {
    v("_onAwake", _onAwake);
    v("_onStart", _onStart);
}

void FastestExecutable::Awake() {
    _onAwake.Invoke();
    Engine::Runtime::Current().GetOrAddSystem<ExecutionOrderSystem>().Add(this);
}

void FastestExecutable::RunStart() {
    _started = true;
    _onStart.Invoke();
}

void SlowestExecutable::Fields(Engine::FieldVisitor& v) {
    v("_onAwake", _onAwake);
    v("_onStart", _onStart);
}

void SlowestExecutable::Awake() { Engine::Runtime::Current().GetOrAddSystem<ExecutionOrderSystem>().Add(this); }

void SlowestExecutable::RunAwake() {
    _awakeDone = true;
    _onAwake.Invoke();
}

void SlowestExecutable::Start() { _startDue = true; }

// The frame's Starts all run before its first FixedUpdate and Update, so the first of those after our
// own Start sees every other component started.
void SlowestExecutable::RunStartOnce() {
    if (!_startDue || _startDone) return;
    if (!_awakeDone) RunAwake();
    _startDone = true;
    _onStart.Invoke();
}

}  // namespace PebblewickGames::Library::Utils

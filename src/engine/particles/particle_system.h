#pragma once
// A pooled CPU particle system: emission over time and in bursts, lifetime, speed, gravity, colour
// and size over life. Play and Stop reach the child systems too; when a system has stopped and
// its last particle died it reports it (OnParticleSystemStopped) and applies its stop action.
// The live particles are packed at the front of particles() for the renderer.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/core/random.h"

namespace Engine {

class ComponentRegistry;

struct Particle {
    glm::vec3 position{0.0f};  // in the system's simulation space
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float size = 1;
    float age = 0;
    float lifetime = 1;
    glm::vec4 startColor{1.0f};
    float startSize = 1;
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 10;
};

enum class ParticleShape { Cone = 0, Sphere = 1, Point = 2 };
enum class ParticleSpace { Local = 0, World = 1 };
// Callback: calls "OnParticleSystemStopped" by name on the object's other components.
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
enum class ParticleStopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };

class ParticleSystem : public Behaviour {
public:
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits now, whether or not the system plays.
    void Emit(int count);

    // True from Play until emission ended and the last particle died.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    bool isStopped() const { return !_playing && _particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    glm::vec3 WorldPosition(const Particle& p) const;
    float time() const { return _time; }

    // Raised once per stop (after the last particle), for scene wiring and code.
    CallbackList<>& OnParticleSystemStopped() { return _onStopped; }

    // Tunables, also set from scene files.
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    glm::vec2 startLifetime{5, 5};  // min, max seconds
    glm::vec2 startSpeed{5, 5};
    glm::vec2 startSize{1, 1};
    glm::vec4 startColor{1, 1, 1, 1};
    glm::vec4 colorOverLifetimeStart{1, 1, 1, 1};  // multiplies the start colour, blended over life
    glm::vec4 colorOverLifetimeEnd{1, 1, 1, 1};
    glm::vec2 sizeOverLifetime{1, 1};              // size multiplier at birth and death
    float gravityModifier = 0;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;   // cone half angle, degrees, around local +Y
    float shapeRadius = 0;   // emission radius
    ParticleSpace simulationSpace = ParticleSpace::Local;
    bool useUnscaledTime = false;
    ParticleStopAction stopAction = ParticleStopAction::None;

    void Fields(FieldVisitor& v) override;
    void Methods(MethodVisitor& m) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // One simulation step (Update calls it with the frame time).
    void Simulate(float dt);

private:
    void PlayOwn();
    void StopOwn(ParticleStopBehavior behavior);
    void EmitOne();
    void FinishStop();

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    float _time = 0;  // since Play
    float _emitCarry = 0;
    int _cycle = 0;
    std::vector<bool> _burstDone;
    CallbackList<> _onStopped;
    RandomSource _random;
};

void RegisterEngineParticlesComponents(ComponentRegistry& registry);

}  // namespace Engine

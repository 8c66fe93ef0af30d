#pragma once
// A car's sounds: its engine loop while it moves, and one horn when the car in front has held it
// still for a while. A queue at the pumps is normal waiting, so the horn comes only after a long
// hold (_hornAfterHeldSeconds, once per hold) and never sooner than _hornSpacingSeconds after any
// other car's horn, so a long queue does not honk in chorus.
#include "engine/audio/audio_components.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace PebblewickGames::Game::Core {

class VehicleSplineMover;

class VehicleSounds : public Engine::Behaviour {
public:
    static constexpr const char* HornSound = "car_horn";
    // Below this speed (units per second) the car counts as standing: no engine loop.
    static constexpr float MovingSpeed = 0.1f;

    float HeldSeconds() const { return _heldSeconds; }
    bool IsEngineRunning() const { return _engine && _engine->IsPlaying(); }

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;  // after the speed tweens and spawns of the frame

private:
    bool IsHeldByCarInFront(const VehicleSplineMover& mover) const;
    void Honk();

    Engine::Ref<VehicleSplineMover> _mover;
    Engine::Ref<Engine::LoopingSound> _engine;
    float _hornAfterHeldSeconds = 8;
    float _hornSpacingSeconds = 4;
    float _hornVolume = 0.7f;
    float _hornMaxDistance = 35;  // silent (not sent) beyond this distance from the listener

    float _heldSeconds = 0;
    bool _honkedThisHold = false;
};

}  // namespace PebblewickGames::Game::Core

/*
 * Drives a car's engine loop and horn from the state of its VehicleSplineMover. Each LateUpdate
 * compares the speed with MovingSpeed, switches the loop on a change, and counts how long another
 * car has blocked this one. The time of the last horn is shared by all cars, which is what spaces
 * the horns out.
 */
#include "game/core/station/vehicle_sounds.h"

#include <algorithm>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/core/station/vehicle_spline_mover.h"

namespace PebblewickGames::Game::Core {

namespace {
// Game time of the last horn anywhere on the station; a new runtime's clock starts below it.
double lastHornTime = -1e9;
}  // namespace

void VehicleSounds::Awake() {
    _mover = GetComponent<VehicleSplineMover>();
    _engine = GetComponent<Engine::LoopingSound>();
}

// Clears the hold as well, so a car reused later does not start with waiting time from its
// previous visit.
void VehicleSounds::OnDisable() {
    if (_engine) _engine->Stop();
    _heldSeconds = 0;
    _honkedThisHold = false;
}

bool VehicleSounds::IsHeldByCarInFront(const VehicleSplineMover& mover) const {
    if (!mover.Stoppers().empty()) return false;  // standing for service, not for traffic
    const auto& hits = mover.Hits();
    return std::any_of(hits.begin(), hits.end(),
                       [](Engine::Collider* hit) { return hit && VehicleSplineMover::GetFromCollider(*hit); });
}

void VehicleSounds::LateUpdate() {
    VehicleSplineMover* mover = _mover.Get();
    if (!mover) return;
    const bool moving = mover->CurrentVehicleSpeed() > MovingSpeed;
    // Acts only when the wanted state differs from the playing one, so the loop is not restarted
    // every frame.
    if (Engine::LoopingSound* engine = _engine.Get(); engine && moving != engine->IsPlaying()) {
        if (moving) engine->Play();
        else engine->Stop();
    }
    if (moving || !IsHeldByCarInFront(*mover)) {
        _heldSeconds = 0;
        _honkedThisHold = false;
        return;
    }
    _heldSeconds += Engine::Time::deltaTime();
    if (_honkedThisHold || _heldSeconds < _hornAfterHeldSeconds) return;
    const double now = Engine::Time::timeAsDouble();
    // A car turned away here is not marked as honked and tries again each frame: after a horn at
    // 100 s, one due at 102 s sounds at about 104 s if still held. The first test lets a clock
    // that has restarted below lastHornTime pass.
    if (now >= lastHornTime && now - lastHornTime < _hornSpacingSeconds) return;  // another car just honked
    _honkedThisHold = true;
    lastHornTime = now;
    Honk();
}

void VehicleSounds::Honk() {
    Engine::Audio& audio = Engine::Audio::Current();
    const float distance = glm::length(transform().position() - audio.listenerPosition());
    // Linear fade: at distance 14 of 35 it is 0.6, so a volume of 0.7 plays at 0.42. The 0.001
    // floor prevents a division by zero.
    const float fade = 1.0f - std::clamp(distance / std::max(_hornMaxDistance, 0.001f), 0.0f, 1.0f);
    if (fade <= 0) return;
    audio.PlayEffect(HornSound, {.volume = _hornVolume * fade});
}

void VehicleSounds::Fields(Engine::FieldVisitor& v) {
    v("_hornAfterHeldSeconds", _hornAfterHeldSeconds);
    v("_hornSpacingSeconds", _hornSpacingSeconds);
    v("_hornVolume", _hornVolume);
    v("_hornMaxDistance", _hornMaxDistance);
}

}  // namespace PebblewickGames::Game::Core

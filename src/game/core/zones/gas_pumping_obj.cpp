/*
 * Moves a blob along a simulated rope by arc length and tells the hose when it nears the end.
 * StartMoving binds it to a hose, LateUpdate advances it each frame, and ResetPoolable undoes the
 * binding, progress and scale before the next use.
 */
#include "game/core/zones/gas_pumping_obj.h"

#include <algorithm>

#include "engine/core/field_visitor.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/rope/rope.h"
#include "game/core/zones/gas_tank_hose.h"

namespace PebblewickGames::Game::Core {

void GasPumpingObj::Awake() { _localScale = transform().localScale(); }

void GasPumpingObj::StartMoving(GasTankHoseController& gasHoseController, StationType stationType) {
    _gasHoseController = &gasHoseController;
    _isActive = true;
    if (_electrictContainer) _electrictContainer->gameObject().SetActive(stationType == StationType::Electric);
    SetPosition(StartDistance);
}

void GasPumpingObj::LateUpdate() {
    GasTankHoseController* hose = _gasHoseController.Get();
    if (!_isActive || !hose) return;
    SetPosition(_distanceOnGasHose + hose->GasPumpingSpeed() * Engine::Time::deltaTime());
    const float length = hose->Hose() ? hose->Hose()->GasHoseLength() : 0.0f;
    // The end lies one unit before the rope's end: with a length of 6, a blob starting at 2 with
    // speed 3 arrives after one second. The 0.01 floor keeps the limit positive for short or
    // missing hoses.
    if (_distanceOnGasHose >= std::max(length - 1.0f, 0.01f)) hose->OnGasPumpingObjReachedEnd(*this);
}

void GasPumpingObj::SetPosition(float distance) {
    _distanceOnGasHose = distance;
    GasTankHoseController* hose = _gasHoseController.Get();
    const Engine::Rope* rope = hose && hose->Hose() ? hose->Hose()->GasHose() : nullptr;
    if (!rope || !rope->isSimulated()) return;
    const auto& points = rope->Points();
    float walked = 0;
    // Walks the segments until one contains the distance. For points at 0, 1 and 3 on a line and a
    // distance of 2, the second segment gives t = 0.5.
    for (size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 a = points[i - 1], b = points[i];
        const float segment = glm::distance(a, b);
        if (walked + segment >= distance) {
            const float t = segment > 0 ? (distance - walked) / segment : 0.0f;
            Engine::Transform& self = transform();
            self.SetPosition(a + (b - a) * t);
            if (segment > 1e-5f) self.SetRotation(Engine::LookRotation((b - a) / segment));
            return;
        }
        walked += segment;
    }
}

void GasPumpingObj::Shrink(float duration) {
    if (_shrinkTweener.IsActive()) _shrinkTweener.Kill();
    _shrinkTweener = Engine::Tween::Scale(transform(), 0.01f, duration);
    _shrinkTweener.SetTarget(&gameObject());
}

void GasPumpingObj::ResetPoolable() {
    _gasHoseController.Reset();
    _isActive = false;
    _distanceOnGasHose = 0;
    // Stopped before the scale is restored, or the tween could go on shrinking the reused blob.
    if (_shrinkTweener.IsActive()) _shrinkTweener.Kill();
    _shrinkTweener = Engine::Tween();
    transform().SetLocalScale(_localScale);
}

void GasPumpingObj::Fields(Engine::FieldVisitor& v) { v("_electrictContainer", _electrictContainer); }

}  // namespace PebblewickGames::Game::Core

/*
 * Moves an object along a spline by arc-length share, raising events for marks and ends on the
 * way. Update turns speed and frame time into a distance, Move splits that distance at the path
 * ends and applies the wrap mode, and ApplyPose writes the final place to the transform. Marks
 * from the scene and marks added at run time go through the same test in FireWhere. Listeners run
 * in the middle of a move, before the object itself has been placed.
 */
#include "engine/spline/spline_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_json.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/spline/spline.h"

namespace Engine {

void to_json(nlohmann::ordered_json& j, const SplineTrigger& t) {
    j = nlohmann::ordered_json{{"percent", t.percent}, {"name", t.name}};
}
void from_json(const nlohmann::ordered_json& j, SplineTrigger& t) {
    // The percent is required, as at() throws without it, and is clamped to the path; the name may
    // be left out.
    t.percent = std::clamp(j.at("percent").get<double>(), 0.0, 1.0);
    t.name = j.value("name", std::string());
}

void SplineFollower::SetSpline(Spline* spline) {
    _spline = spline;
    // Forgets the reported end, so arriving at an end of the new path raises its event again.
    _atEnd = false;
    ApplyPose();
}

void SplineFollower::SetPercent(double percent) {
    _percent = std::clamp(percent, 0.0, 1.0);
    _atEnd = false;
    ApplyPose();
}

// Spline::path() finds changes by itself, so applying the pose again is enough to pick up an
// edited spline.
void SplineFollower::RebuildImmediate() { ApplyPose(); }

int SplineFollower::AddTrigger(double percent, std::function<void()> callback) {
    // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer mark.
    _runtimeTriggers.push_back({++_nextTriggerId, std::clamp(percent, 0.0, 1.0), std::move(callback)});
    return _nextTriggerId;
}

void SplineFollower::RemoveTrigger(int id) {
    std::erase_if(_runtimeTriggers, [id](const RuntimeTrigger& t) { return t.id == id; });
}

void SplineFollower::Start() { ApplyPose(); }

void SplineFollower::Update() {
    if (!_follow || !_spline) return;
    const float dt = _useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // A paused clock gives no movement. A negative speed passes a negative distance, which Move
    // treats as backing up.
    if (_followSpeed != 0 && dt > 0) Move(static_cast<double>(_followSpeed) * dt);
}

void SplineFollower::Move(double distance) {
    Spline* s = _spline.Get();
    if (!s) return;
    const double length = s->CalculateLength();
    // A path without length would divide by zero below, so the object is only placed.
    if (length <= 0) {
        ApplyPose();
        return;
    }
    // Travel in pieces: each piece ends at the target or at an end of the path.
    double remaining = std::abs(distance) / length;
    // Flipped for the walk and flipped again before the final ApplyPose, so an object backing up
    // keeps facing its own direction.
    if (distance < 0) _direction = _direction == SplineDirection::Forward ? SplineDirection::Backward : SplineDirection::Forward;
    int guard = 0;
    // Example for Loop: length 10, percent 0.9, distance 3 gives remaining 0.3 and room 0.1. The
    // first piece ends at 1.0, the jump goes to 0, and the second piece stops at 0.2. The guard
    // ends a huge move on a tiny path after 64 pieces and drops the rest.
    while (remaining > 0 && guard++ < 64) {
        const bool forward = _direction == SplineDirection::Forward;
        const double room = forward ? 1.0 - _percent : _percent;
        // Strictly less: a move that lands exactly on an end takes the branch below and raises the
        // end event.
        if (remaining < room) {
            const double next = forward ? _percent + remaining : _percent - remaining;
            // Marks fire before _percent changes, so a callback that reads percent() gets the
            // start of this piece.
            FirePassed(_percent, next);
            _percent = next;
            _atEnd = false;
            break;
        }
        const double end = forward ? 1.0 : 0.0;
        FirePassed(_percent, end);
        remaining -= room;
        _percent = end;
        if (_wrapMode == SplineWrapMode::Clamp) {
            // A follower held at the end comes back here on each Update with no room left; the
            // flag keeps the event to one per arrival.
            if (!_atEnd) {
                _atEnd = true;
                if (forward) _onEndReached.Invoke();
                else _onBeginningReached.Invoke();
            }
            break;
        }
        if (forward) _onEndReached.Invoke();
        else _onBeginningReached.Invoke();
        if (!_spline) return;  // a listener may have taken the path away
        if (_wrapMode == SplineWrapMode::Loop) {
            _percent = forward ? 0.0 : 1.0;
            // Needed because FirePassed leaves out its starting point, so the next piece would
            // skip a mark at exactly 0 when going forward.
            FireAt(_percent);  // a mark at the far end of the jump is passed too
        } else {
            // PingPong turns round and spends the rest of the distance going the other way.
            _direction = forward ? SplineDirection::Backward : SplineDirection::Forward;
        }
    }
    if (distance < 0) _direction = _direction == SplineDirection::Forward ? SplineDirection::Backward : SplineDirection::Forward;
    ApplyPose();
}

void SplineFollower::FirePassed(double from, double to) {
    if (from == to) return;
    const bool up = to > from;
    // Leaving out the start keeps a mark from firing twice: moves from 0.2 to 0.5 and on to 0.7
    // fire a mark at 0.5 only in the first.
    FireWhere([&](double p) { return up ? (p > from && p <= to) : (p < from && p >= to); });
}

void SplineFollower::FireAt(double percent) {
    // Exact comparison works because Move passes exactly 0.0 or 1.0, and marks beyond the path
    // were clamped to those same values.
    FireWhere([percent](double p) { return p == percent; });
}

void SplineFollower::FireWhere(const std::function<bool(double)>& hit) {
    for (const SplineTrigger& t : _triggers) {
        if (hit(t.percent)) _onTrigger.Invoke(t.name);
    }
    auto runtime = _runtimeTriggers;  // a callback may add or remove triggers
    // Because this runs over the copy, a mark removed by an earlier callback in the same pass
    // still fires, and a new one waits for a later pass.
    for (const RuntimeTrigger& t : runtime) {
        if (hit(t.percent) && t.callback) t.callback();
    }
}

void SplineFollower::ApplyPose() {
    Spline* s = _spline.Get();
    // With no spline or an empty path, both the transform and the last result stay unchanged.
    if (!s || s->path().empty()) return;
    _result = s->Evaluate(_percent);
    // The curve's direction points towards rising percent, so it is reversed to face the way of
    // travel.
    if (_direction == SplineDirection::Backward) _result.direction = -_result.direction;
    Transform& t = transform();
    if (_applyPosition && _applyRotation) t.SetPositionAndRotation(_result.position, LookRotation(_result.direction));
    else if (_applyPosition) t.SetPosition(_result.position);
    else if (_applyRotation) t.SetRotation(LookRotation(_result.direction));
}

void SplineFollower::Fields(FieldVisitor& v) {
    v("spline", _spline);
    v("followSpeed", _followSpeed);
    v("follow", _follow);
    v("percent", _percent);
    v("direction", _direction);
    v("wrapMode", _wrapMode);
    v("applyPosition", _applyPosition);
    v("applyRotation", _applyRotation);
    v("useUnscaledTime", _useUnscaledTime);
    v("triggers", _triggers);
    v("OnEndReached", _onEndReached);
    v("OnBeginningReached", _onBeginningReached);
    v("OnTrigger", _onTrigger);
    // A percent loaded from outside 0..1 would break the room calculation in Move.
    _percent = std::clamp(_percent, 0.0, 1.0);
}

}  // namespace Engine

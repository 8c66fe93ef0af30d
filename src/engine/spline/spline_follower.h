#pragma once
// Moves its object along a spline at a speed in units per second (vehicles on their lanes).
// Percent is a share of the arc length. Ends behave by the wrap mode; passing a trigger percent or
// reaching an end raises events.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/callback_list.h"
#include "engine/spline/spline_path.h"

namespace Engine {

class Spline;

enum class SplineDirection { Forward = 0, Backward = 1 };
enum class SplineWrapMode { Clamp = 0, Loop = 1, PingPong = 2 };

// A named mark on the path; passing it in either direction of travel raises OnTrigger(name).
struct SplineTrigger {
    double percent = 0;
    std::string name;
};

class SplineFollower : public Behaviour {
public:
    void SetSpline(Spline* spline);
    Spline* spline() const { return _spline.Get(); }

    double percent() const { return _percent; }
    // Jumps to a percent (no events) and places the object there at once.
    void SetPercent(double percent);
    float followSpeed() const { return _followSpeed; }
    void SetFollowSpeed(float unitsPerSecond) { _followSpeed = unitsPerSecond; }
    bool follow() const { return _follow; }
    void SetFollow(bool follow) { _follow = follow; }
    SplineDirection direction() const { return _direction; }
    void SetDirection(SplineDirection d) { _direction = d; }
    SplineWrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(SplineWrapMode m) { _wrapMode = m; }

    // Re-reads the spline now and places the object at its percent.
    void RebuildImmediate();
    // Travels a distance along the path in the current direction, with wrap and events.
    void Move(double distance);
    // Where the follower stands: position, travel direction, percent.
    SplineSample result() const { return _result; }

    // Run-time marks: the callback runs whenever the follower passes the percent. Returns an id.
    int AddTrigger(double percent, std::function<void()> callback);
    void RemoveTrigger(int id);

    CallbackList<>& OnEndReached() { return _onEndReached; }
    CallbackList<>& OnBeginningReached() { return _onBeginningReached; }
    CallbackList<std::string>& OnTrigger() { return _onTrigger; }

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    struct RuntimeTrigger {
        int id;
        double percent;
        std::function<void()> callback;
    };
    void ApplyPose();
    void FirePassed(double from, double to);  // triggers strictly after from, up to and with to
    void FireAt(double percent);              // triggers exactly at percent
    void FireWhere(const std::function<bool(double)>& hit);

    Ref<Spline> _spline;
    float _followSpeed = 0;
    bool _follow = true;
    double _percent = 0;
    SplineDirection _direction = SplineDirection::Forward;
    SplineWrapMode _wrapMode = SplineWrapMode::Clamp;
    bool _applyPosition = true;
    bool _applyRotation = true;
    bool _useUnscaledTime = false;
    std::vector<SplineTrigger> _triggers;
    CallbackList<> _onEndReached;
    CallbackList<> _onBeginningReached;
    CallbackList<std::string> _onTrigger;

    std::vector<RuntimeTrigger> _runtimeTriggers;
    int _nextTriggerId = 0;
    bool _atEnd = false;  // already reported the end it stands at (clamp mode)
    SplineSample _result;
};

}  // namespace Engine

/*
 * Turns local control points into a cached world-space path and places objects at a percent of it.
 * Setters on Spline only store values; the next query through path() notices the difference and
 * rebuilds. SplinePositioner places its object at Start and when its spline or percent is set, so
 * after the spline itself moves, Apply has to be called again.
 */
#include "engine/spline/spline.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_json.h"
#include "engine/core/transform.h"
#include "engine/spline/spline_follower.h"

namespace Engine {

void Spline::SetPoints(std::vector<glm::vec3> localPoints) { _points = std::move(localPoints); }

const SplinePath& Spline::path() const {
    const Transform& t = transform();
    const unsigned long long version = t.version();
    // The inputs are compared with copies from the last build. _builtResolution starts at 0 while
    // _resolution is at least 1, so the first call always builds.
    if (version != _builtVersion || _points != _builtFrom || _type != _builtType || _closed != _builtClosed ||
        _resolution != _builtResolution) {
        std::vector<glm::vec3> world;
        world.reserve(_points.size());
        for (const glm::vec3& p : _points) world.push_back(t.TransformPoint(p));
        _path.Set(std::move(world), _type, _closed, _resolution);
        _builtFrom = _points;
        _builtVersion = version;
        _builtType = _type;
        _builtClosed = _closed;
        _builtResolution = _resolution;
    }
    return _path;
}

void Spline::Fields(FieldVisitor& v) {
    v("points", _points);
    v("type", _type);
    v("closed", _closed);
    v("resolution", _resolution);
    // Corrects a zero or negative value right after the visit, before path() can use it.
    if (_resolution < 1) _resolution = 1;
}

void SplinePositioner::SetSpline(Spline* spline) {
    _spline = spline;
    Apply();
}

void SplinePositioner::SetPercent(double percent) {
    _percent = std::clamp(percent, 0.0, 1.0);
    Apply();
}

void SplinePositioner::Apply() {
    Spline* s = _spline.Get();
    // Without a spline or any path the object stays where it is.
    if (!s || s->path().empty()) return;
    const SplineSample sample = s->Evaluate(_percent);
    if (_applyRotation) transform().SetPositionAndRotation(sample.position, LookRotation(sample.direction));
    else transform().SetPosition(sample.position);
}

void SplinePositioner::Fields(FieldVisitor& v) {
    v("spline", _spline);
    v("percent", _percent);
    v("applyRotation", _applyRotation);
}

void RegisterEngineSplineComponents(ComponentRegistry& registry) {
    registry.Add<Spline>("Spline");
    registry.Add<SplineFollower>("SplineFollower");
    registry.Add<SplinePositioner>("SplinePositioner");
}

}  // namespace Engine

/*
 * Turns control points into a curve that can be sampled at constant speed. Set stores the points
 * and runs Build, which walks the raw curve in small steps and tabulates the length covered so
 * far. Distance queries invert that table to find a curve parameter and then evaluate the curve
 * there; percent queries scale by the total length first. The table is filled only from Set, so
 * points, type and resolution must change together through it.
 */
#include "engine/spline/spline_path.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// At t = 0 this yields p1 and at t = 1 it yields p2; p0 and p3 only shape the bend between them.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Derivative of CatmullRom by t, not normalized: at t = 0 it is half of p2 - p0.
glm::vec3 CatmullRomTangent(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                            float t) {
    return 0.5f * ((-p0 + p2) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                   3.0f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t * t);
}

}  // namespace

SplinePath::SplinePath(std::vector<glm::vec3> points, SplineType type, bool closed, int resolution) {
    Set(std::move(points), type, closed, resolution);
}

void SplinePath::Set(std::vector<glm::vec3> points, SplineType type, bool closed, int resolution) {
    _points = std::move(points);
    _type = type;
    // Two points cannot form a loop, so the flag is dropped and the path stays a single open
    // section.
    _closed = closed && _points.size() >= 3;
    // Build divides by the resolution, so it must be at least 1.
    _resolution = std::max(1, resolution);
    Build();
}

int SplinePath::sectionCount() const {
    const int n = static_cast<int>(_points.size());
    if (n < 2) return 0;
    // A closed path has one extra section from the last point back to the first: 4 points give 4
    // sections, or 3 when open.
    return _closed ? n : n - 1;
}

// Control point i, with the ends of an open path extended by mirroring so the curve still passes
// through the first and last points.
glm::vec3 SplinePath::Control(int i) const {
    const int n = static_cast<int>(_points.size());
    // The second modulo handles negative indices, since % keeps the sign: i = -1 with n = 4 gives
    // 3.
    if (_closed) return _points[static_cast<size_t>(((i % n) + n) % n)];
    if (i < 0) return 2.0f * _points[0] - _points[1];
    if (i >= n) return 2.0f * _points[static_cast<size_t>(n - 1)] - _points[static_cast<size_t>(n - 2)];
    return _points[static_cast<size_t>(i)];
}

glm::vec3 SplinePath::PointAtParameter(double u) const {
    if (_points.empty()) return glm::vec3(0.0f);
    const int sections = sectionCount();
    if (sections == 0) return _points[0];
    u = std::clamp(u, 0.0, static_cast<double>(sections));
    // At the very end floor(u) would name a section past the last one. With 3 sections, u = 3
    // becomes section 2 with t = 1.
    int i = std::min(static_cast<int>(std::floor(u)), sections - 1);
    const float t = static_cast<float>(u - i);
    if (_type == SplineType::Linear) return glm::mix(Control(i), Control(i + 1), t);
    return CatmullRom(Control(i - 1), Control(i), Control(i + 1), Control(i + 2), t);
}

void SplinePath::Build() {
    _samplesU.clear();
    _samplesLength.clear();
    _length = 0;
    const int sections = sectionCount();
    if (sections == 0) return;
    const int steps = sections * _resolution;
    _samplesU.reserve(static_cast<size_t>(steps + 1));
    _samplesLength.reserve(static_cast<size_t>(steps + 1));
    glm::vec3 previous = PointAtParameter(0);
    _samplesU.push_back(0);
    _samplesLength.push_back(0);
    for (int k = 1; k <= steps; ++k) {
        // Computed from k instead of accumulated, so that entry i * _resolution falls on control
        // point i, which PercentOfPoint relies on.
        const double u = static_cast<double>(k) / _resolution;
        const glm::vec3 p = PointAtParameter(u);
        _length += glm::length(p - previous);
        previous = p;
        _samplesU.push_back(u);
        _samplesLength.push_back(_length);
    }
}

double SplinePath::ParameterAtDistance(double distance) const {
    if (_samplesU.empty()) return 0;
    if (distance <= 0) return 0;
    if (distance >= _length) return _samplesU.back();
    // The guards above keep hi between 1 and the last index. For lengths 0, 2, 5 and distance 3,
    // hi is 2, lo is 1 and f is 1/3.
    auto it = std::upper_bound(_samplesLength.begin(), _samplesLength.end(), distance);
    const size_t hi = static_cast<size_t>(it - _samplesLength.begin());
    const size_t lo = hi - 1;
    const double span = _samplesLength[hi] - _samplesLength[lo];
    const double f = span > 0 ? (distance - _samplesLength[lo]) / span : 0;
    return _samplesU[lo] + (_samplesU[hi] - _samplesU[lo]) * f;
}

SplineSample SplinePath::EvaluateAtDistance(double distance) const {
    SplineSample s;
    if (_points.empty()) return s;
    distance = std::clamp(distance, 0.0, _length);
    s.percent = _length > 0 ? distance / _length : 0;
    const int sections = sectionCount();
    if (sections == 0) {
        s.position = _points[0];
        return s;
    }
    const double u = ParameterAtDistance(distance);
    s.position = PointAtParameter(u);
    const int i = std::min(static_cast<int>(std::floor(u)), sections - 1);
    const float t = static_cast<float>(u - i);
    glm::vec3 d = _type == SplineType::Linear
                      ? Control(i + 1) - Control(i)
                      : CatmullRomTangent(Control(i - 1), Control(i), Control(i + 1), Control(i + 2), t);
    // The dot product is a squared length, so this catches tangents shorter than about 1e-6.
    if (glm::dot(d, d) < 1e-12f) {
        // Repeated control points give a zero tangent: look along the chord around this spot.
        const double eps = std::max(1e-4, _length * 1e-3);
        d = PointAtParameter(ParameterAtDistance(std::min(distance + eps, _length))) -
            PointAtParameter(ParameterAtDistance(std::max(distance - eps, 0.0)));
    }
    // If the chord vanishes too, the sample keeps its default direction.
    if (glm::dot(d, d) > 1e-12f) s.direction = glm::normalize(d);
    return s;
}

SplineSample SplinePath::Evaluate(double percent) const {
    percent = std::clamp(percent, 0.0, 1.0);
    SplineSample s = EvaluateAtDistance(percent * _length);
    // A path of zero length reports 0 from EvaluateAtDistance, so the requested share is put back.
    s.percent = percent;
    return s;
}

double SplinePath::PercentOfPoint(int i) const {
    if (_length <= 0 || _samplesU.empty()) return 0;
    // With resolution 24, point 2 is entry 48. On a closed path, i = sectionCount() gives 1, the
    // return to the start.
    const size_t k = static_cast<size_t>(std::clamp(i, 0, sectionCount())) * static_cast<size_t>(_resolution);
    return _samplesLength[std::min(k, _samplesLength.size() - 1)] / _length;
}

double SplinePath::Project(const glm::vec3& p) const {
    if (_samplesU.empty() || _length <= 0) return 0;
    size_t best = 0;
    float bestDistance = INFINITY;
    for (size_t k = 0; k < _samplesU.size(); ++k) {
        const glm::vec3 q = PointAtParameter(_samplesU[k]);
        const float d = glm::dot(q - p, q - p);
        // Squared distances are enough for comparing. The strict test keeps the earliest sample on
        // a tie, so the seam of a closed path tends to give 0, not 1.
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return _samplesLength[best] / _length;
}

}  // namespace Engine

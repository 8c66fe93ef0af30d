#pragma once
// A curve through control points, sampled by arc length so that "percent" means a share of the
// distance along the path (a follower at constant speed covers equal lengths in equal times).
//
// Plain math, no scene: the Spline component, the path tweens and the vehicles' followers share it.
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

enum class SplineType { CatmullRom = 0, Linear = 1 };

struct SplineSample {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit tangent in the direction of growing percent
    double percent = 0;
};

class SplinePath {
public:
    SplinePath() = default;
    // resolution: sampling steps per section between two control points (arc-length table).
    SplinePath(std::vector<glm::vec3> points, SplineType type = SplineType::CatmullRom, bool closed = false,
               int resolution = 24);

    void Set(std::vector<glm::vec3> points, SplineType type = SplineType::CatmullRom, bool closed = false,
             int resolution = 24);

    // Sample at a share of the arc length, clamped to [0, 1].
    SplineSample Evaluate(double percent) const;
    glm::vec3 EvaluatePosition(double percent) const { return Evaluate(percent).position; }
    // Sample at a distance from the start along the path, clamped to [0, Length()].
    SplineSample EvaluateAtDistance(double distance) const;
    // The percent of the point on the path nearest to p (by the sampling table).
    double Project(const glm::vec3& p) const;

    double Length() const { return _length; }
    bool empty() const { return _points.empty(); }
    const std::vector<glm::vec3>& points() const { return _points; }
    SplineType type() const { return _type; }
    bool closed() const { return _closed; }
    int sectionCount() const;
    // Percent at which control point i lies (the curve passes through every control point).
    double PercentOfPoint(int i) const;

    // Raw curve at parameter u in [0, sectionCount()] (section index + local t), not arc-length based.
    glm::vec3 PointAtParameter(double u) const;

private:
    void Build();
    double ParameterAtDistance(double distance) const;
    glm::vec3 Control(int i) const;

    std::vector<glm::vec3> _points;
    SplineType _type = SplineType::CatmullRom;
    bool _closed = false;
    int _resolution = 24;
    // Arc-length table: _samplesU[k] is a curve parameter, _samplesLength[k] the length up to it.
    std::vector<double> _samplesU;
    std::vector<double> _samplesLength;
    double _length = 0;
};

}  // namespace Engine

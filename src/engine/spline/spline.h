#pragma once
// A path laid out in the scene: control points in the object's local space, joined by a
// Catmull-Rom (or straight) curve. Vehicles' followers and positioners read it in world space.
//
//   { "type": "Spline", "fields": { "points": [[0,0,0], [0,0,10], [5,0,15]], "type": 0, "closed": false } }
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/spline/spline_path.h"

namespace Engine {

class ComponentRegistry;

class Spline : public Behaviour {
public:
    void SetPoints(std::vector<glm::vec3> localPoints);
    const std::vector<glm::vec3>& points() const { return _points; }
    void SetType(SplineType type) { _type = type; }
    void SetClosed(bool closed) { _closed = closed; }

    // The world-space curve; rebuilt when the points, the settings or the transform changed.
    const SplinePath& path() const;
    SplineSample Evaluate(double percent) const { return path().Evaluate(percent); }
    glm::vec3 EvaluatePosition(double percent) const { return path().EvaluatePosition(percent); }
    double CalculateLength() const { return path().Length(); }
    double Project(const glm::vec3& worldPoint) const { return path().Project(worldPoint); }

    void Fields(FieldVisitor& v) override;

private:
    std::vector<glm::vec3> _points;
    SplineType _type = SplineType::CatmullRom;
    bool _closed = false;
    int _resolution = 24;

    mutable SplinePath _path;
    mutable std::vector<glm::vec3> _builtFrom;
    mutable unsigned long long _builtVersion = 0;
    mutable SplineType _builtType = SplineType::CatmullRom;
    mutable bool _builtClosed = false;
    mutable int _builtResolution = 0;
};

// Places its object at a percent of a spline (spawn and exit marks of a service path).
class SplinePositioner : public Behaviour {
public:
    void SetSpline(Spline* spline);
    Spline* spline() const { return _spline.Get(); }
    void SetPercent(double percent);
    double percent() const { return _percent; }
    // Puts the object at its place now.
    void Apply();

    void Fields(FieldVisitor& v) override;
    void Start() override { Apply(); }

private:
    Ref<Spline> _spline;
    double _percent = 0;
    bool _applyRotation = true;
};

void RegisterEngineSplineComponents(ComponentRegistry& registry);

}  // namespace Engine

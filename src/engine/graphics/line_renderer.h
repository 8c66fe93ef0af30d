#pragma once
// A round tube through a list of points: hoses along their rope, cables, paths. The points are in
// world space, or in the object's space with useWorldSpace off.
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/renderer.h"

namespace Engine {

class LineRenderer : public Renderer {
public:
    const std::vector<glm::vec3>& positions() const { return _positions; }
    int positionCount() const { return static_cast<int>(_positions.size()); }
    void SetPositions(std::vector<glm::vec3> points) { _positions = std::move(points); }
    void SetPosition(int index, const glm::vec3& p);  // out-of-range indices are ignored
    glm::vec3 GetPosition(int index) const;            // (0, 0, 0) when out of range
    bool useWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool w) { _useWorldSpace = w; }
    float width() const { return _width; }  // the tube's diameter
    void SetWidth(float w) { _width = w; }
    int sides() const { return _sides; }

    // The points in world space.
    virtual std::vector<glm::vec3> WorldPositions() const;

    std::vector<Material*> materials() override { return {&_material}; }
    void Fields(FieldVisitor& v) override;

private:
    std::vector<glm::vec3> _positions;
    bool _useWorldSpace = true;
    float _width = 0.12f;
    int _sides = 8;
    Material _material{glm::vec4(0.2f, 0.21f, 0.24f, 1.0f)};
};

}  // namespace Engine

/*
 * Holds the points of a line, hands them out in world space and exchanges them with JSON. Fields()
 * lends _positions to a FunctionSlot, which calls ReadPoints or WritePoints when the visitor reads
 * or writes it. WorldPositions() returns a copy and converts the points only when they are in the
 * object's space.
 */
#include "engine/graphics/line_renderer.h"

#include <nlohmann/json.hpp>

#include "engine/core/field_visitor.h"
#include "engine/core/transform.h"
#include "engine/graphics/json_slots.h"

namespace Engine {

using json = nlohmann::ordered_json;

namespace {
void ReadPoints(const json& j, std::vector<glm::vec3>& out) {
    if (!j.is_array()) throw json::type_error::create(302, "positions must be a list of [x, y, z]", &j);
    // Points gather in a local list, so a bad entry halfway through throws while out is still
    // unchanged.
    std::vector<glm::vec3> points;
    for (const json& p : j) {
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number()) {
            throw json::type_error::create(302, "a position must be [x, y, z]: " + p.dump(), &p);
        }
        points.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    }
    out = std::move(points);
}
void WritePoints(json& j, const std::vector<glm::vec3>& points) {
    j = json::array();
    for (const glm::vec3& p : points) j.push_back(json::array({p.x, p.y, p.z}));
}
}  // namespace

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < positionCount()) _positions[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return (index >= 0 && index < positionCount()) ? _positions[static_cast<size_t>(index)] : glm::vec3(0.0f);
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    if (_useWorldSpace) return _positions;
    std::vector<glm::vec3> out;
    out.reserve(_positions.size());
    for (const glm::vec3& p : _positions) out.push_back(transform().TransformPoint(p));
    return out;
}

void LineRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    // The slot refers to _positions and lives only until this method returns, so a visitor has to
    // finish with it inside Visit.
    FunctionSlot<std::vector<glm::vec3>> points(_positions, ReadPoints, WritePoints);
    v.Visit("_positions", static_cast<JsonSlot&>(points));
    v("_useWorldSpace", _useWorldSpace);
    v("_width", _width);
    v("_sides", _sides);
    VisitMaterial(v, "_material", _material);
}

}  // namespace Engine

/*
 * Turns a JSON list of primitive parts into the parts of a model and back, and works out each
 * part's matrix. ReadModelParts replaces the whole list, and a part starts from defaults, not from
 * its earlier values. Fields() only fills in the paint value; Awake() then applies it to the
 * marked parts. Pointers from materials(), FindPart() and PartMaterial() point into the part list
 * and go stale when it is replaced or reallocated.
 */
#include "engine/graphics/model.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/transform.h"
#include "engine/graphics/json_slots.h"

namespace Engine {

using json = nlohmann::ordered_json;

namespace {

glm::vec3 ReadVec3(const json& j, const char* what) {
    // A single number fills all three axes: 2 becomes (2, 2, 2).
    if (j.is_number()) return glm::vec3(j.get<float>());
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
        throw json::type_error::create(302, std::string(what) + " must be [x, y, z] or a number: " + j.dump(), &j);
    }
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

json Vec3Json(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

ModelPart ReadPart(const json& j) {
    if (!j.is_object()) throw json::type_error::create(302, "a part must be an object: " + j.dump(), &j);
    ModelPart p;
    if (j.contains("name")) p.name = j["name"].get<std::string>();
    if (j.contains("shape")) {
        const std::string shape = j["shape"].get<std::string>();
        auto parsed = ParsePrimitiveShape(shape);
        if (!parsed) {
            throw json::type_error::create(
                302, "unknown shape '" + shape + "' (box, cylinder, sphere, capsule, cone, plane)", &j);
        }
        p.shape = *parsed;
    }
    if (j.contains("position")) p.position = ReadVec3(j["position"], "position");
    if (j.contains("rotation")) p.rotation = ReadVec3(j["rotation"], "rotation");
    if (j.contains("scale")) p.scale = ReadVec3(j["scale"], "scale");
    if (j.contains("paint")) p.paint = j["paint"].get<bool>();
    // The nested object is read first, so a material member written directly in the part wins over
    // the same one inside "material".
    if (j.contains("material")) ReadMaterialMembers(j["material"], p.material);
    ReadMaterialMembers(j, p.material);
    return p;
}

}  // namespace

glm::mat4 ModelPart::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(QuaternionEuler(rotation)) *
                  glm::scale(glm::mat4(1.0f), scale);
    const float fill = material.fill();
    // Squashes the shape in its own space, before scale and rotation, and moves it down so its
    // bottom stays put. A box with fill 0.4 has half = 0.5: scaling gives y from -0.2 to 0.2, and
    // the shift of -0.5 * 0.6 = -0.3 makes that -0.5 to -0.1.
    if (fill < 1.0f) {
        const float half = PrimitiveHalfExtents(shape).y;
        m = m * glm::translate(glm::mat4(1.0f), glm::vec3(0, -half * (1.0f - fill), 0)) *
            glm::scale(glm::mat4(1.0f), glm::vec3(1, fill, 1));
    }
    return m;
}

std::vector<Material*> Model::materials() {
    std::vector<Material*> out;
    out.reserve(_parts.size());
    for (ModelPart& p : _parts) out.push_back(&p.material);
    return out;
}

// The first part wins when several share a name.
ModelPart* Model::FindPart(std::string_view name) {
    for (ModelPart& p : _parts) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

Material* Model::PartMaterial(std::string_view name) {
    ModelPart* p = FindPart(name);
    return p ? &p->material : nullptr;
}

void Model::SetPaint(const glm::vec4& color) {
    _paint = color;
    // Without paint the value is still stored, and the parts keep the colours they have now, even
    // those from an earlier paint.
    if (color.a <= 0.0f) return;
    for (ModelPart& p : _parts) {
        if (p.paint) p.material.color = glm::vec4(glm::vec3(color), p.material.color.a);
    }
}

void Model::Awake() { SetPaint(_paint); }

void Model::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    FunctionSlot<std::vector<ModelPart>> slot(_parts, ReadModelParts, WriteModelParts);
    v.Visit("_parts", static_cast<JsonSlot&>(slot));
    VisitColor(v, "_paint", _paint);
}

void ReadModelParts(const json& j, std::vector<ModelPart>& parts) {
    if (!j.is_array()) throw json::type_error::create(302, "parts must be a list: " + j.dump(), &j);
    std::vector<ModelPart> out;
    for (const json& e : j) out.push_back(ReadPart(e));
    parts = std::move(out);
}

void WriteModelParts(json& j, const std::vector<ModelPart>& parts) {
    j = json::array();
    for (const ModelPart& p : parts) {
        json e = json::object();
        if (!p.name.empty()) e["name"] = p.name;
        e["shape"] = std::string(PrimitiveShapeName(p.shape));
        e["position"] = Vec3Json(p.position);
        e["rotation"] = Vec3Json(p.rotation);
        e["scale"] = Vec3Json(p.scale);
        if (p.paint) e["paint"] = true;
        json m;
        WriteMaterial(m, p.material);
        // The material's members are copied up into the part object, where ReadPart reads them
        // back with its last call.
        for (auto& [k, value] : m.items()) e[k] = value;
        j.push_back(std::move(e));
    }
}

}  // namespace Engine

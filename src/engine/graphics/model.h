#pragma once
// A model built from primitive parts, each with its own offset, turn, size and material: a car is a
// body, a cabin and windows on one object (its wheels are child objects so they can spin).
//
// "_parts": [ { "name": "body", "shape": "box", "position": [0, 0.5, 0], "rotation": [0, 0, 0],
//               "scale": [1.8, 0.6, 4], "color": "car_red", "emission": ..., "fillProperty": ...,
//               "paint": true } ],
// "_paint": "car_blue"
// (shape names: box, cylinder, sphere, capsule, cone, plane; the material members sit in the part)
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/primitive_mesh.h"
#include "engine/graphics/renderer.h"

namespace Engine {

struct ModelPart {
    std::string name;
    PrimitiveShape shape = PrimitiveShape::Box;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler degrees, as transforms take them
    glm::vec3 scale{1.0f};
    Material material;
    bool paint = false;  // takes the model's paint colour when one is set

    // Part space to model space, with the material's fill applied (the part shrinks from the top).
    glm::mat4 LocalMatrix() const;
};

class Model : public Renderer {
public:
    std::vector<Material*> materials() override;
    const std::vector<ModelPart>& parts() const { return _parts; }
    std::vector<ModelPart>& parts() { return _parts; }
    ModelPart* FindPart(std::string_view name);
    // The material of the named part (nullptr when there is no such part).
    Material* PartMaterial(std::string_view name);
    // Recolours the parts marked "paint" (a car's body and doors), keeping their alpha; one prefab
    // then serves every colour of car. The scene sets it as "_paint".
    void SetPaint(const glm::vec4& color);
    const glm::vec4& paint() const { return _paint; }

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    std::vector<ModelPart> _parts;
    glm::vec4 _paint{0.0f};  // alpha 0: no paint
};

void ReadModelParts(const nlohmann::ordered_json& j, std::vector<ModelPart>& parts);
void WriteModelParts(nlohmann::ordered_json& j, const std::vector<ModelPart>& parts);

}  // namespace Engine

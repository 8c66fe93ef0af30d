#pragma once
// A flat picture in the world: particles, money icons, markers. By default it turns to face the
// camera (a billboard); otherwise it lies in its object's XY plane. The pictures are simple shapes
// the renderer draws itself, tinted by the material colour.
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/graphics/renderer.h"

namespace Engine {

enum class SpriteShape { Circle, Soft, Ring, Coin, Cash, Star, Square, Drop };
constexpr int kSpriteShapeCount = 8;
std::optional<SpriteShape> ParseSpriteShape(std::string_view name);
std::string_view SpriteShapeName(SpriteShape shape);

class SpriteRenderer : public Renderer {
public:
    SpriteShape shape() const { return _shapeValue; }
    void SetShape(SpriteShape s);
    // World size (before the object's scale).
    const glm::vec2& size() const { return _size; }
    void SetSize(const glm::vec2& s) { _size = s; }
    const glm::vec4& color() const { return _material.color; }
    void SetColor(const glm::vec4& c) { _material.color = c; }
    bool billboard() const { return _billboard; }
    void SetBillboard(bool b) { _billboard = b; }

    std::vector<Material*> materials() override { return {&_material}; }
    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    std::string _shape = "circle";
    SpriteShape _shapeValue = SpriteShape::Circle;
    glm::vec2 _size{1.0f, 1.0f};
    Material _material;
    bool _billboard = true;
};

}  // namespace Engine

/*
 * Keeps a sprite's shape both as the name that is loaded and as the enum that is drawn. Fields
 * fills the name, and Awake turns it into the enum, so a name changed later has no effect until it
 * is parsed again.
 */
#include "engine/graphics/sprite_renderer.h"

#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/graphics/json_slots.h"

namespace Engine {

namespace {
// Must follow the order of SpriteShape, because both conversions use the enum value as the index.
constexpr std::string_view kNames[kSpriteShapeCount] = {"circle", "soft", "ring", "coin",
                                                        "cash",   "star", "square", "drop"};
}

std::optional<SpriteShape> ParseSpriteShape(std::string_view name) {
    for (int i = 0; i < kSpriteShapeCount; ++i) {
        if (kNames[i] == name) return static_cast<SpriteShape>(i);
    }
    return std::nullopt;
}

std::string_view SpriteShapeName(SpriteShape shape) { return kNames[static_cast<int>(shape)]; }

void SpriteRenderer::SetShape(SpriteShape s) {
    _shapeValue = s;
    _shape = std::string(SpriteShapeName(s));
}

void SpriteRenderer::Awake() {
    if (auto s = ParseSpriteShape(_shape)) {
        _shapeValue = *s;
    } else {
        Log::Error("SpriteRenderer on '{}': unknown shape '{}' (circle, soft, ring, coin, cash, star, square, drop); "
                   "drawing a circle",
                   name(), _shape);
        // Goes through SetShape so that the bad name is replaced along with the value.
        SetShape(SpriteShape::Circle);
    }
}

void SpriteRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v("_shape", _shape);
    v("_size", _size);
    VisitMaterial(v, "_material", _material);
    v("_billboard", _billboard);
}

}  // namespace Engine

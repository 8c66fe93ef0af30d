/*
 * Keeps the sprite shape both as the text that fields load and as the enum that shape() returns.
 */
#include "engine/graphics/particle_renderer.h"

#include "engine/core/field_visitor.h"
#include "engine/core/log.h"
#include "engine/graphics/json_slots.h"
#include "engine/particles/particle_system.h"

namespace Engine {

void ParticleRenderer::SetShape(SpriteShape s) {
    // Sets both forms together, so the text the fields expose matches what shape() returns.
    _shapeValue = s;
    _shape = std::string(SpriteShapeName(s));
}

ParticleSystem* ParticleRenderer::particleSystem() const { return GetComponent<ParticleSystem>(); }

void ParticleRenderer::Awake() {
    // Fields() changes only the text, so the enum is brought up to date here; an unknown name
    // resets both to soft.
    if (auto s = ParseSpriteShape(_shape)) {
        _shapeValue = *s;
    } else {
        Log::Error("ParticleRenderer on '{}': unknown shape '{}'; drawing soft puffs", name(), _shape);
        SetShape(SpriteShape::Soft);
    }
}

void ParticleRenderer::Fields(FieldVisitor& v) {
    Renderer::Fields(v);
    v("_shape", _shape);
    VisitMaterial(v, "_material", _material);
}

}  // namespace Engine

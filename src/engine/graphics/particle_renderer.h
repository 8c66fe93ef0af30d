#pragma once
// Draws the live particles of the ParticleSystem on the same object as camera-facing sprites:
// each particle's size and colour, tinted by the material colour, in the chosen picture
// ("soft" puffs by default; "star" for confetti, "coin" for money bursts).
#include <string>

#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite_renderer.h"

namespace Engine {

class ParticleSystem;

class ParticleRenderer : public Renderer {
public:
    SpriteShape shape() const { return _shapeValue; }
    void SetShape(SpriteShape s);
    ParticleSystem* particleSystem() const;

    std::vector<Material*> materials() override { return {&_material}; }
    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    std::string _shape = "soft";
    SpriteShape _shapeValue = SpriteShape::Soft;
    Material _material;
};

}  // namespace Engine

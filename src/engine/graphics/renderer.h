#pragma once
// Base of everything that draws: models, sprites, texts and lines. A renderer draws while it is
// enabled and its object is active; game code reaches its materials to tint, fade or fill it.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/graphics/material.h"

namespace Engine {

class Renderer : public Behaviour {
public:
    // Every material of the renderer (one per part of a model). May be empty.
    virtual std::vector<Material*> materials() = 0;
    // The first material; renderers always have at least one except an empty model.
    Material* material();

    // A soft round shadow on the ground under the object (for things that move about).
    bool blobShadow() const { return _blobShadow; }
    void SetBlobShadow(bool value) { _blobShadow = value; }
    // World radius of that shadow; 0 sizes it from the object's footprint.
    float shadowRadius() const { return _shadowRadius; }
    void SetShadowRadius(float r) { _shadowRadius = r; }

    // Every enabled renderer on an active object of the current runtime (prefab templates excluded).
    static const std::vector<Renderer*>& ActiveRenderers();

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _blobShadow = false;
    float _shadowRadius = 0;
};

}  // namespace Engine

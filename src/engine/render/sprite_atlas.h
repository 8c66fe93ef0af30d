#pragma once
// The pictures of SpriteRenderer, drawn once into one texture row: a square cell per shape.
#include "engine/graphics/sprite_renderer.h"
#include "engine/render/gl.h"

namespace Engine::Render {

class SpriteAtlas {
public:
    SpriteAtlas() = default;
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    void Build();
    GLuint texture() const { return _texture; }
    // Horizontal range of the shape's cell in texture coordinates.
    static glm::vec2 CellRange(SpriteShape shape);

private:
    GLuint _texture = 0;
};

}  // namespace Engine::Render

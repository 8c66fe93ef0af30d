#pragma once
// Draws the loaded scenes through every enabled camera into the current GL framebuffer: a sky
// that fades into the fog at the horizon, lit primitives, tubes, blob shadows, see-through parts,
// sprites and world texts. Needs a current GL 3.3 core context from Init to destruction.
#include <array>
#include <memory>
#include <string>

#include "engine/graphics/draw_batches.h"
#include "engine/graphics/render_frame.h"
#include "engine/render/font_atlas.h"
#include "engine/render/gl_shader.h"
#include "engine/render/gpu_mesh.h"
#include "engine/render/sprite_atlas.h"

namespace Engine::Render {

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds shaders, meshes and atlases. False (logged) when the shaders do not build; a missing
    // font only costs the world texts.
    bool Init(const std::string& fontPath);

    // One frame of the current runtime at the framebuffer size (pixels). Without a camera the
    // screen shows the plain sky colour.
    void Render(int framebufferWidth, int framebufferHeight);

    // Draws one prepared frame (tests and tools that build frames themselves).
    void Draw(const RenderFrame& frame);

private:
    void DrawSky(const RenderFrame& frame);
    // Opaque parts, instanced in runs of one shape; see-through ones one by one, far to near.
    void DrawOpaque(const RenderFrame& frame);
    void DrawMeshes(const RenderFrame& frame, const std::vector<MeshItem>& items, bool transparent);
    void DrawTubes(const RenderFrame& frame);
    void DrawShadows(const RenderFrame& frame);
    void DrawSprites(const RenderFrame& frame);
    void DrawTexts(const RenderFrame& frame);
    void SetFrameUniforms(Shader& s, const RenderFrame& frame);

    bool _ready = false;
    Shader _lit, _litInstanced, _sky, _shadow, _sprite, _text;
    std::array<GpuMesh, kPrimitiveShapeCount> _primitives;
    GpuMesh _tube;
    GLuint _quadVao = 0, _quadVbo = 0;  // streamed quads: shadows, sprites, glyphs
    GLuint _emptyVao = 0;               // the sky's full-screen triangle needs no vertices
    GLuint _instanceVbo = 0;            // this frame's part instances
    DrawBatches _batches;
    FontAtlas _font;
    SpriteAtlas _sprites;
};

}  // namespace Engine::Render

/*
 * Draws the scene once per camera: Render clears the framebuffer, builds a RenderFrame for each
 * camera and passes it to Draw, which runs the passes in a fixed order. Sky, opaque meshes and
 * tubes come first; shadows, transparent meshes, texts and sprites are then blended over them
 * without writing depth. Init must succeed beforehand, or Render does no more than clear. Meshes
 * reuse primitives uploaded once, while shadows, texts and sprites share one streamed quad buffer.
 * Passes rely on the state Draw sets, so one that changes culling or depth writes puts it back.
 */
#include "engine/render/scene_renderer.h"

#include <vector>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/log.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"

namespace Engine::Render {

namespace {

// ---- shaders ----

constexpr const char* kFogGlsl = R"(
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end; off when end <= start
vec3 ApplyFog(vec3 c, vec3 world) {
    if (uFog.y <= uFog.x) return c;
    float f = smoothstep(uFog.x, uFog.y, length(world - uEye));
    return mix(c, uFogColor, f);
}
)";

// Vertex stage for meshes drawn one at a time. Normals have their own matrix because a non-uniform
// scale in the model matrix would tilt them off the surface.
constexpr const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProj * w;
}
)";

// The same lighting for parts drawn many at once: placement and colours per instance.
constexpr const char* kLitInstancedVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec3 iEmission;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;
flat out vec3 vEmission;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = transpose(inverse(mat3(iModel))) * aNormal;
    vColor = iColor;
    vEmission = iEmission;
    gl_Position = uViewProj * w;
}
)";

// The two defines map the uniform names used in kLitFsBody to per-instance inputs, so both lit
// shaders share one body. The inputs are flat because they are constant across an instance.
constexpr const char* kLitInstancedFsHead = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec3 vEmission;
#define uColor vColor
#define uEmission vEmission
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec4 fragColor;
)";

// Head for single draws. Together with kFogGlsl it must declare each name that kLitFsBody reads.
constexpr const char* kLitFsHead = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDir;    // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec4 fragColor;
)";

constexpr const char* kLitFsBody = R"(
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 c = uColor.rgb * (ambient + uLightColor * diffuse) + uEmission;
    // Gentle shoulder instead of a hard clip on sunlit pale surfaces.
    c = c / (1.0 + max(c - vec3(0.85), vec3(0.0)) * 0.9);
    fragColor = vec4(ApplyFog(c, vWorld), uColor.a);
}
)";

// Makes one triangle from the vertex number alone, with corners (-1,-1), (3,-1) and (-1,3), which
// covers the whole screen. The depth lies just short of the far plane, so the triangle is neither
// clipped nor rejected after the depth clear.
constexpr const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.999999, 1.0);
}
)";

// Unprojects the pixel on the near and far planes and takes the direction between them as the view
// ray. Its height picks the colour: fog up to -0.02, an even mix at 0.24 and full sky from 0.5,
// which is 30 degrees above the horizon.
constexpr const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSkyColor;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float t = smoothstep(-0.02, 0.5, dir.y);
    fragColor = vec4(mix(uFogColor, uSkyColor, t), 1.0);
}
)";

// Corners arrive in world space already, so there is no model matrix and many quads can share one
// draw.
constexpr const char* kQuadVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

constexpr const char* kQuadFsHead = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
)";

// The uv runs from -1 to 1, so its length is the distance from the centre: full strength to 0.25,
// half at 0.625, nothing from 1 outward. That leaves the quad's corners clear and the shadow
// round.
constexpr const char* kShadowFsBody = R"(
void main() {
    float r = length(vUv);
    float a = vColor.a * (1.0 - smoothstep(0.25, 1.0, r));
    fragColor = vec4(vColor.rgb, a);
}
)";

// Fog has to be mixed into straight colour, so the alpha is divided out and multiplied back in.
// Fogging the premultiplied value would add fog colour to nearly clear texels. The cut-off of
// 0.003 is below one step of an 8-bit channel.
constexpr const char* kSpriteFsBody = R"(
void main() {
    vec4 t = texture(uTexture, vUv);  // premultiplied
    vec4 c = t * vColor;
    if (c.a < 0.003) discard;
    vec3 rgb = ApplyFog(c.rgb / max(c.a, 1e-4), vWorld);
    fragColor = vec4(rgb * c.a, c.a);
}
)";

// The ramp turns a coverage of 0.5 into 0.7, drops anything up to 0.0625 and is solid from 0.6875.
constexpr const char* kTextFsBody = R"(
void main() {
    // The atlas is sampled far smaller than it was baked: lift the soft edge to keep letters crisp.
    float t = texture(uTexture, vUv).r;
    float a = clamp(t * 1.6 - 0.1, 0.0, 1.0) * vColor.a;
    if (a < 0.003) discard;
    fragColor = vec4(ApplyFog(vColor.rgb, vWorld), a);
}
)";

// Order matters: the head carries the #version line, which GLSL wants first, and the fog function
// must precede the body that calls it.
std::string Join(std::initializer_list<const char*> parts) {
    std::string s;
    for (const char* p : parts) s += p;
    return s;
}

// One corner as laid out in the quad buffer; Init describes these fields to GL through offsetof,
// so a new field also needs an attribute there.
struct QuadVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Corners must be listed in order around the edge, not row by row, or the two triangles would not
// form the quad. Each uv belongs to the corner with the same index.
void PushQuad(std::vector<QuadVertex>& out, const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color) {
    // Two triangles: 0 1 2, 0 2 3.
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({corners[i], uvs[i], color});
}

// Streams this frame's quads into the shared quad buffer and draws them with the bound shader.
void DrawStreamedQuads(GLuint vao, GLuint vbo, const std::vector<QuadVertex>& verts) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Giving the buffer new storage on each call lets the driver keep the old data for draws still
    // in flight.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(QuadVertex)), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
}

// The same with one texture on unit 0.
void DrawStreamedQuads(GLuint vao, GLuint vbo, Shader& shader, GLuint texture, const std::vector<QuadVertex>& verts) {
    // Sets a uniform, so the shader must already be in use; callers run SetFrameUniforms first.
    shader.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    DrawStreamedQuads(vao, vbo, verts);
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

// The GL context that owns these objects must still be current here.
SceneRenderer::~SceneRenderer() {
    if (_instanceVbo) glDeleteBuffers(1, &_instanceVbo);
    if (_quadVbo) glDeleteBuffers(1, &_quadVbo);
    if (_quadVao) glDeleteVertexArrays(1, &_quadVao);
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
}

bool SceneRenderer::Init(const std::string& fontPath) {
    const std::string litFs = Join({kLitFsHead, kFogGlsl, kLitFsBody});
    const std::string litInstancedFs = Join({kLitInstancedFsHead, kFogGlsl, kLitFsBody});
    const std::string shadowFs = Join({kQuadFsHead, kShadowFsBody});
    const std::string spriteFs = Join({kQuadFsHead, kFogGlsl, kSpriteFsBody});
    const std::string textFs = Join({kQuadFsHead, kFogGlsl, kTextFsBody});
    bool ok = _lit.Build("lit", kLitVs, litFs.c_str());
    // Build stands before && so that it runs even after an earlier failure, and one start logs the
    // errors of all shaders.
    ok = _litInstanced.Build("lit instanced", kLitInstancedVs, litInstancedFs.c_str()) && ok;
    ok = _sky.Build("sky", kSkyVs, kSkyFs) && ok;
    ok = _shadow.Build("shadow", kQuadVs, shadowFs.c_str()) && ok;
    ok = _sprite.Build("sprite", kQuadVs, spriteFs.c_str()) && ok;
    ok = _text.Build("text", kQuadVs, textFs.c_str()) && ok;
    // Stops before any buffer is made and without setting _ready, which limits Render to clearing.
    if (!ok) return false;

    for (int i = 0; i < kPrimitiveShapeCount; ++i) {
        // Slots are indexed by the shape's enum value, and the draw passes look them up the same
        // way.
        _primitives[static_cast<size_t>(i)].Upload(BuildPrimitive(static_cast<PrimitiveShape>(i)));
    }
    glGenBuffers(1, &_instanceVbo);
    // The core profile needs a vertex array bound for any draw, even the sky's, which reads no
    // attributes.
    glGenVertexArrays(1, &_emptyVao);
    glGenVertexArrays(1, &_quadVao);
    glGenBuffers(1, &_quadVbo);
    glBindVertexArray(_quadVao);
    // The quad buffer must be bound before the pointers are set, since they record it. Later draws
    // only bind the vertex array and refill the buffer.
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glBindVertexArray(0);

    _sprites.Build();
    // A missing font does not fail Init, because DrawTexts checks loaded() and skips its pass.
    if (!_font.Load(fontPath)) Log::Warning("renderer: world texts are not drawn without a font");
    _ready = true;
    return true;
}

void SceneRenderer::Render(int framebufferWidth, int framebufferHeight) {
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    // glClear obeys the scissor box and the depth mask, so leftovers from earlier drawing would
    // make the clear below partial.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const std::vector<Camera*> cameras = Camera::allCameras();
    const RenderFrame defaults;  // no camera yet (a scene still loading): its plain sky
    // This colour shows wherever no camera's viewport reaches; the first camera in the list
    // supplies it.
    const glm::vec3 sky = cameras.empty() ? defaults.skyColor : glm::vec3(cameras.front()->fogColor());
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!_ready) return;
    // Cameras draw in list order, so where viewports overlap the later one covers the earlier.
    for (const Camera* camera : cameras) Draw(BuildRenderFrame(*camera));
    glBindVertexArray(0);
    glUseProgram(0);
}

void SceneRenderer::Draw(const RenderFrame& frame) {
    const glm::ivec4 vp(frame.viewport);
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    // The viewport does not limit glClear but the scissor does, so the depth clear below touches
    // this camera's rectangle only.
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Our world is left-handed (+Z forward) and the view flips Z, so outward faces turn clockwise.
    glFrontFace(GL_CW);

    // The sky goes before culling is enabled: its triangle runs counter-clockwise, which counts as
    // a back face under GL_CW, and would vanish otherwise.
    DrawSky(frame);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    DrawOpaque(frame);
    DrawTubes(frame);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended items are still hidden by solid ones through the depth test, but without depth
    // writes they do not cut holes in each other.
    glDepthMask(GL_FALSE);
    DrawShadows(frame);
    DrawMeshes(frame, frame.transparent, true);
    // Text and sprite quads can face either way, so both sides are drawn from here on.
    glDisable(GL_CULL_FACE);
    DrawTexts(frame);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // sprites are premultiplied
    DrawSprites(frame);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CCW);
}

void SceneRenderer::SetFrameUniforms(Shader& s, const RenderFrame& frame) {
    s.Use();
    // Read from right to left: the view is applied to a point first, then the projection. Fog
    // names are absent from the shadow shader, where setting them has no effect.
    s.Set("uViewProj", frame.projection * frame.view);
    s.Set("uEye", frame.cameraPosition);
    s.Set("uFogColor", frame.fogColor);
    s.Set("uFog", glm::vec2(frame.fogStart, frame.fogEnd));
}

void SceneRenderer::DrawSky(const RenderFrame& frame) {
    _sky.Use();
    _sky.Set("uInvViewProj", glm::inverse(frame.projection * frame.view));
    _sky.Set("uSkyColor", frame.skyColor);
    _sky.Set("uFogColor", frame.fogColor);
    // The sky is background only, so it leaves the cleared depth untouched for the passes that
    // follow.
    glDepthMask(GL_FALSE);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawOpaque(const RenderFrame& frame) {
    if (frame.opaque.empty()) return;
    BatchMeshes(frame.opaque, _batches);
    SetFrameUniforms(_litInstanced, frame);
    _litInstanced.Set("uLightDir", frame.light.direction);
    _litInstanced.Set("uLightColor", frame.light.color);
    _litInstanced.Set("uSkyAmbient", frame.light.skyAmbient);
    _litInstanced.Set("uGroundAmbient", frame.light.groundAmbient);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // All instances are uploaded once, and each batch then draws its own run: a batch with first
    // 10 starts 10 * sizeof(MeshInstance) bytes into the buffer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_batches.instances.size() * sizeof(MeshInstance)),
                 _batches.instances.data(), GL_STREAM_DRAW);
    for (const DrawBatch& b : _batches.batches) {
        if (b.shape == PrimitiveShape::Plane) glDisable(GL_CULL_FACE);  // seen from below too
        _primitives[static_cast<size_t>(b.shape)].DrawInstanced(_instanceVbo, static_cast<size_t>(b.first) * sizeof(MeshInstance),
                                                                 b.count);
        if (b.shape == PrimitiveShape::Plane) glEnable(GL_CULL_FACE);
    }
}

void SceneRenderer::DrawMeshes(const RenderFrame& frame, const std::vector<MeshItem>& items, bool transparent) {
    if (items.empty()) return;
    SetFrameUniforms(_lit, frame);
    _lit.Set("uLightDir", frame.light.direction);
    _lit.Set("uLightColor", frame.light.color);
    _lit.Set("uSkyAmbient", frame.light.skyAmbient);
    _lit.Set("uGroundAmbient", frame.light.groundAmbient);
    auto drawItem = [&](const MeshItem& item) {
        _lit.Set("uModel", item.model);
        // The inverse transpose keeps normals perpendicular under uneven scale: a scale of 2 along
        // x halves the normal's x. The fragment shader restores unit length.
        _lit.Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(item.model)));
        _lit.Set("uColor", item.color);
        _lit.Set("uEmission", item.emission);
        _primitives[static_cast<size_t>(item.shape)].Draw();
    };
    // Items are drawn in the order given, which affects the result when they are blended.
    for (const MeshItem& item : items) {
        if (item.shape == PrimitiveShape::Plane) glDisable(GL_CULL_FACE);  // seen from below too
        // Planes are left out because culling is off for them: a single draw shows both sides, and
        // a second would blend them twice.
        if (transparent && item.shape != PrimitiveShape::Plane) {
            // Inside faces first, then the near ones, so a glass shell shows its far wall.
            glCullFace(GL_FRONT);
            drawItem(item);
            glCullFace(GL_BACK);
        }
        drawItem(item);
        if (item.shape == PrimitiveShape::Plane) glEnable(GL_CULL_FACE);
    }
}

void SceneRenderer::DrawTubes(const RenderFrame& frame) {
    if (frame.tubes.empty()) return;
    SetFrameUniforms(_lit, frame);
    _lit.Set("uLightDir", frame.light.direction);
    _lit.Set("uLightColor", frame.light.color);
    _lit.Set("uSkyAmbient", frame.light.skyAmbient);
    _lit.Set("uGroundAmbient", frame.light.groundAmbient);
    // Tube vertices are used as world positions, hence the identity matrices.
    _lit.Set("uModel", glm::mat4(1.0f));
    _lit.Set("uNormalMatrix", glm::mat3(1.0f));
    for (const TubeItem& tube : frame.tubes) {
        // Tubes belong to the solid passes, so the alpha is fixed at 1 whatever the item's colour
        // holds.
        _lit.Set("uColor", glm::vec4(glm::vec3(tube.color), 1.0f));
        _lit.Set("uEmission", tube.emission);
        // One GpuMesh serves all tubes, and each upload replaces the previous contents, so the
        // draw must follow before the next tube.
        _tube.Upload(tube.mesh, true);
        _tube.Draw();
    }
}

void SceneRenderer::DrawShadows(const RenderFrame& frame) {
    if (frame.shadows.empty()) return;
    std::vector<QuadVertex> verts;
    // These run from -1 to 1 rather than 0 to 1 because the shadow shader measures distance from
    // the quad's centre.
    const glm::vec2 uvs[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    const glm::vec4 shade(0.12f, 0.14f, 0.22f, 1.0f);
    for (const ShadowItem& s : frame.shadows) {
        const float y = s.center.y + 0.06f;  // above the ground, its paving and painted lines
        const glm::vec3 c[4] = {{s.center.x - s.radius, y, s.center.z - s.radius},
                                {s.center.x - s.radius, y, s.center.z + s.radius},
                                {s.center.x + s.radius, y, s.center.z + s.radius},
                                {s.center.x + s.radius, y, s.center.z - s.radius}};
        PushQuad(verts, c, uvs, glm::vec4(glm::vec3(shade), s.alpha));
    }
    SetFrameUniforms(_shadow, frame);
    glDisable(GL_CULL_FACE);
    DrawStreamedQuads(_quadVao, _quadVbo, verts);
    // The transparent meshes drawn next depend on culling being on again.
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::DrawSprites(const RenderFrame& frame) {
    if (frame.sprites.empty()) return;
    std::vector<QuadVertex> verts;
    for (const SpriteItem& s : frame.sprites) {
        const glm::vec2 cell = SpriteAtlas::CellRange(s.shape);
        // The right and up vectors act as half extents, so the quad is twice as long as each of
        // them.
        const glm::vec3 c[4] = {s.center - s.right - s.up, s.center - s.right + s.up, s.center + s.right + s.up,
                                s.center + s.right - s.up};
        // The cell gives a horizontal range of the atlas, left edge in x and right edge in y;
        // vertically the full height is used.
        const glm::vec2 uvs[4] = {{cell.x, 0}, {cell.x, 1}, {cell.y, 1}, {cell.y, 0}};
        PushQuad(verts, c, uvs, s.color);
    }
    SetFrameUniforms(_sprite, frame);
    DrawStreamedQuads(_quadVao, _quadVbo, _sprite, _sprites.texture(), verts);
}

void SceneRenderer::DrawTexts(const RenderFrame& frame) {
    if (frame.texts.empty() || !_font.loaded()) return;
    std::vector<QuadVertex> verts;
    for (const TextItem& t : frame.texts) {
        // The layout is computed once per text and reused for the outline copies.
        const std::vector<GlyphQuad> glyphs = _font.Layout(t.text, t.anchor);
        auto emit = [&](const glm::vec2& offset, const glm::vec4& color, float lift) {
            for (const GlyphQuad& g : glyphs) {
                // The offset is added in text space before the model matrix, so the outline scales
                // and turns with the text.
                const glm::vec2 lo = g.min + offset, hi = g.max + offset;
                const glm::vec3 c[4] = {glm::vec3(t.model * glm::vec4(lo.x, lo.y, lift, 1)),
                                        glm::vec3(t.model * glm::vec4(lo.x, hi.y, lift, 1)),
                                        glm::vec3(t.model * glm::vec4(hi.x, hi.y, lift, 1)),
                                        glm::vec3(t.model * glm::vec4(hi.x, lo.y, lift, 1))};
                const glm::vec2 uvs[4] = {{g.uvMin.x, g.uvMin.y}, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMax.y},
                                          {g.uvMax.x, g.uvMin.y}};
                PushQuad(verts, c, uvs, color);
            }
        };
        if (t.outline) {
            // The outline's alpha follows the text's, so both fade together: 0.5 gives 0.275.
            const glm::vec4 dark(0.12f, 0.13f, 0.17f, t.color.a * 0.55f);
            for (const glm::vec2 o : {glm::vec2(0.035f, -0.035f), glm::vec2(-0.03f, -0.03f), glm::vec2(0.03f, 0.03f),
                                      glm::vec2(-0.03f, 0.03f)}) {
                emit(o, dark, 0.002f);
            }
        }
        // The main letters are added after the dark copies. Quads blend in buffer order and write
        // no depth, so the letters end up on top.
        emit(glm::vec2(0.0f), t.color, 0.0f);
    }
    SetFrameUniforms(_text, frame);
    DrawStreamedQuads(_quadVao, _quadVbo, _text, _font.texture(), verts);
}

}  // namespace Engine::Render

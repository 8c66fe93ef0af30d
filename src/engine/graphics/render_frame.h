#pragma once
// One frame of the world as the renderer needs it, seen through one camera: plain lists of lit
// primitives, tubes, blob shadows, sprites and texts with their world placement and colours.
// Building it needs no GL, so tests check what would be drawn.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/primitive_mesh.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/text_mesh.h"

namespace Engine {

class Camera;

struct MeshItem {
    PrimitiveShape shape;
    glm::mat4 model;
    glm::vec4 color;
    glm::vec3 emission;
    float distance;  // from the camera, for sorting see-through items
};

struct TubeItem {
    MeshData mesh;  // world space
    glm::vec4 color;
    glm::vec3 emission;
};

struct ShadowItem {
    glm::vec3 center;  // on the ground
    float radius;
    float alpha;
};

struct SpriteItem {
    SpriteShape shape;
    glm::vec3 center;
    glm::vec3 right;  // half the width, world units
    glm::vec3 up;     // half the height
    glm::vec4 color;
    float distance;
};

struct TextItem {
    std::string text;
    glm::mat4 model;  // text space (x right, y up, one unit = one line height) to world
    glm::vec4 color;
    TextMeshAnchor anchor;
    bool outline;
    float distance;
};

struct LightState {
    // Without a Light in the scene: the default Light's sun, from the upper left behind the viewer.
    glm::vec3 direction{0.413f, -0.766f, 0.492f};
    glm::vec3 color{0.8f, 0.776f, 0.72f};
    glm::vec3 skyAmbient{0.31f, 0.36f, 0.425f};
    glm::vec3 groundAmbient{0.275f, 0.25f, 0.21f};
    float groundHeight = 0;
    float shadowStrength = 0.35f;
};

struct RenderFrame {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec4 viewport{0, 0, 1, 1};  // pixels: x, y, width, height
    glm::vec3 skyColor{0.47f, 0.72f, 0.92f};
    glm::vec3 fogColor{0.8f, 0.89f, 0.95f};
    float fogStart = 40;
    float fogEnd = 140;
    LightState light;
    std::vector<MeshItem> opaque;
    std::vector<MeshItem> transparent;  // far to near
    std::vector<TubeItem> tubes;
    std::vector<ShadowItem> shadows;
    std::vector<SpriteItem> sprites;  // far to near
    std::vector<TextItem> texts;      // far to near
};

// What the enabled renderers of the current runtime look like through camera.
RenderFrame BuildRenderFrame(const Camera& camera);

}  // namespace Engine

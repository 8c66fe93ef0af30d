/*
 * Paints the sprite shapes by formula into one RGBA texture, side by side in a single row, and
 * tells callers which strip of it holds a given shape. Build walks the pixels of each cell, asks
 * Shade for colour and coverage at the pixel's centre, and uploads the result. The enum value is
 * the cell index both in Build and in CellRange, so the shapes must run from 0 without gaps. Build
 * and the destructor need a current GL context.
 */
#include "engine/render/sprite_atlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace Engine::Render {

namespace {

constexpr int kCell = 128;

// Turns a distance into antialiased alpha across one pixel: 1 from half a pixel inside, 0.5 on the
// outline, 0 from half a pixel outside.
float Coverage(float sdf, float px) { return std::clamp(0.5f - sdf / px, 0.0f, 1.0f); }  // sdf < 0 inside

// half is the full half-size with the rounding included: the box shrinks by r before the distance
// is taken and grows back by r at the end.
float RoundBox(glm::vec2 p, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Star(glm::vec2 p, float outer, float inner) {
    // Distance-ish: compare the radius with the star's outline at this angle.
    const float a = std::atan2(p.x, p.y);
    const float seg = glm::two_pi<float>() / 5.0f;
    // The four added turns keep fmod's input positive, as atan2 gives -pi to pi. Straight up is
    // angle 0, so one spike points up.
    float t = std::fmod(a + glm::two_pi<float>() * 4, seg) / seg;  // 0..1 within a spike
    t = std::abs(t - 0.5f) * 2.0f;                                 // 1 at a spike, 0 between
    const float edge = inner + (outer - inner) * std::pow(t, 1.6f);
    return glm::length(p) - edge;
}

// RGBA of one shape at p in [-1, 1]² (y up); px is one pixel in those units.
glm::vec4 Shade(SpriteShape shape, glm::vec2 p, float px) {
    const float r = glm::length(p);
    switch (shape) {
        // The radius 0.95 leaves about three clear pixels to the cell's edge, since a pixel is
        // 2/128 wide.
        case SpriteShape::Circle: return {1, 1, 1, Coverage(r - 0.95f, px)};
        case SpriteShape::Soft: {
            // The factor 1 - r brings the glow to exactly zero at r = 1, inside the cell. The
            // centre reaches 1.4 and is clamped to a small solid core; r = 0.5 gives about 0.31.
            const float a = std::exp(-r * r * 3.2f) * std::clamp(1.0f - r, 0.0f, 1.0f) * 1.4f;
            return {1, 1, 1, std::clamp(a, 0.0f, 1.0f)};
        }
        case SpriteShape::Ring: return {1, 1, 1, Coverage(std::abs(r - 0.78f) - 0.15f, px)};
        case SpriteShape::Coin: {
            const glm::vec3 gold(0.96f, 0.77f, 0.26f), rim(0.82f, 0.58f, 0.14f), shine(1.0f, 0.9f, 0.55f);
            // Later tests overwrite earlier ones, so the glint covers the inner ring where they
            // overlap.
            glm::vec3 c = r > 0.78f ? rim : gold;
            if (std::abs(r - 0.55f) < 0.06f) c = rim;                        // the inner ring
            if (glm::length(p - glm::vec2(-0.3f, 0.32f)) < 0.16f) c = shine;  // a glint
            return {c, Coverage(r - 0.95f, px)};
        }
        case SpriteShape::Cash: {
            const glm::vec3 green(0.47f, 0.76f, 0.42f), dark(0.30f, 0.56f, 0.30f), light(0.72f, 0.89f, 0.62f);
            const float outer = RoundBox(p, {0.95f, 0.55f}, 0.12f);
            const float border = RoundBox(p, {0.8f, 0.41f}, 0.06f);
            glm::vec3 c = border > 0 ? dark : green;
            const float oval = glm::length(p / glm::vec2(0.32f, 0.3f));
            if (oval < 1.0f) c = light;
            if (std::abs(p.x) > 0.55f && std::abs(p.x) < 0.65f && std::abs(p.y) < 0.2f) c = dark;
            return {c, Coverage(outer, px)};
        }
        case SpriteShape::Star: return {1, 1, 1, Coverage(Star(p, 0.97f, 0.42f), px)};
        case SpriteShape::Square: return {1, 1, 1, Coverage(RoundBox(p, {0.9f, 0.9f}, 0.22f), px)};
        case SpriteShape::Drop: {
            // A circle below with a point above.
            const float circle = glm::length(p - glm::vec2(0, -0.3f)) - 0.6f;
            // k runs from 0 at the circle's centre height to 1 at the tip, y = 0.95. The
            // half-width starts at the circle's 0.6, so the sides join without a step, and ends at
            // 0.
            const float k = std::clamp((p.y + 0.3f) / 1.25f, 0.0f, 1.0f);
            const float cone = std::abs(p.x) - 0.6f * (1.0f - k) * std::sqrt(std::max(0.0f, 1.0f - k * 0.2f));
            const float d = p.y > -0.3f ? std::max(cone, p.y - 0.95f) : circle;
            return {1, 1, 1, Coverage(std::min(d, circle), px)};
        }
    }
    return {1, 1, 1, 1};
}

}  // namespace

SpriteAtlas::~SpriteAtlas() {
    if (_texture) glDeleteTextures(1, &_texture);
}

glm::vec2 SpriteAtlas::CellRange(SpriteShape shape) {
    const float w = 1.0f / static_cast<float>(kSpriteShapeCount);
    const float i = static_cast<float>(static_cast<int>(shape));
    // Half a texel inside the cell so neighbours never bleed in.
    const float inset = 0.5f / static_cast<float>(kCell * kSpriteShapeCount);
    return {i * w + inset, (i + 1) * w - inset};
}

void SpriteAtlas::Build() {
    const int width = kCell * kSpriteShapeCount;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * kCell * 4);
    const float px = 2.0f / static_cast<float>(kCell);
    for (int s = 0; s < kSpriteShapeCount; ++s) {
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                // Samples pixel centres: x = 0 gives -0.992 and x = 127 gives 0.992. Row 0 is the
                // bottom of the picture, which matches GL's upward v axis.
                const glm::vec2 p((static_cast<float>(x) + 0.5f) * px - 1.0f, (static_cast<float>(y) + 0.5f) * px - 1.0f);
                const glm::vec4 c = glm::clamp(Shade(static_cast<SpriteShape>(s), p, px), 0.0f, 1.0f);
                // Premultiplied, so filtering at the edges never shows a dark fringe.
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) +
                                  static_cast<size_t>(s * kCell + x)) * 4;
                pixels[i + 0] = static_cast<unsigned char>(c.r * c.a * 255.0f + 0.5f);
                pixels[i + 1] = static_cast<unsigned char>(c.g * c.a * 255.0f + 0.5f);
                pixels[i + 2] = static_cast<unsigned char>(c.b * c.a * 255.0f + 0.5f);
                pixels[i + 3] = static_cast<unsigned char>(c.a * 255.0f + 0.5f);
            }
        }
    }
    // A repeated Build refills the same texture name, so a name already handed out stays valid.
    if (!_texture) glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, kCell, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    MipmapClampedTexture();
}

}  // namespace Engine::Render

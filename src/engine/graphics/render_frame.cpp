/*
 * Gathers what one camera sees from the enabled renderers into the plain lists of a RenderFrame.
 * Camera and light values are copied first, since the frustum is built from the frame's matrices
 * and AddShadow reads the ground height and shadow strength from it. Each renderer is then sorted
 * by KindOf into a branch that skips what cannot show and appends the rest in world space. Shadows
 * are culled and the blended lists ordered only after that walk, when the lists are complete.
 */
#include "engine/graphics/render_frame.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/graphics/figure_pose.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/model.h"
#include "engine/graphics/particle_renderer.h"
#include "engine/particles/particle_system.h"

namespace Engine {

namespace {

// Infinities are refused as well as NaN; one bad element is enough.
bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(m[c][r])) return false;
        }
    }
    return true;
}

// Half the footprint of a model on the ground: the larger horizontal half-extent of its parts.
float Footprint(const Model& model) {
    // Measured from LocalMatrix, not the animator's pose, so a walk cycle does not make the shadow
    // pulse. Rotation counts: a unit box turned 45 degrees about Y gives about 0.71 instead of
    // 0.5.
    const glm::mat4& world = model.transform().localToWorldMatrix();
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const ModelPart& p : model.parts()) {
        const glm::mat4 m = world * p.LocalMatrix();
        const glm::vec3 h = PrimitiveHalfExtents(p.shape);
        // The three low bits of i pick the signs: i = 5 (binary 101) is the corner +x, -y, +z.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
            const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
            lo = glm::min(lo, glm::vec2(w.x, w.z));
            hi = glm::max(hi, glm::vec2(w.x, w.z));
        }
    }
    // With no parts the bounds are still inverted; the 0 returned makes AddShadow skip the object
    // unless it has its own shadow radius.
    if (lo.x > hi.x) return 0;
    const glm::vec2 half = (hi - lo) * 0.5f;
    return std::max(half.x, half.y);
}

// The six planes of the view volume (normals inwards, normalised), from the view-projection matrix.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm stores columns, so after transposing t[i] is row i. A point is inside when -w <= x
        // <= w in clip space, which gives row 3 plus or minus row 0; y and z follow the same way.
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // Unit normals make the plane equation a distance in world units, which Sees compares with
        // a radius.
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool Sees(const glm::vec3& center, float radius) const {
        // Only a sphere wholly behind one plane is refused, so one just outside a corner of the
        // view may still pass.
        for (const glm::vec4& p : planes) {
            if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
        }
        return true;
    }
};

// Radius of a sphere around a primitive placed by m.
float BoundingRadius(const glm::mat4& m, PrimitiveShape shape) {
    // The column lengths of m are its axis scales, so rotation has no effect. A box scaled 2, 1, 1
    // has half sizes 1, 0.5, 0.5 and a radius of about 1.22.
    const glm::vec3 h = PrimitiveHalfExtents(shape);
    return glm::length(glm::vec3(glm::length(glm::vec3(m[0])) * h.x, glm::length(glm::vec3(m[1])) * h.y,
                                 glm::length(glm::vec3(m[2])) * h.z));
}

void AddShadow(RenderFrame& frame, const Renderer& r, float footprint) {
    const float radius = r.shadowRadius() > 0 ? r.shadowRadius() : footprint * 1.15f;
    // Written as a negation so that a NaN radius is dropped too.
    if (!(radius > 0)) return;
    const glm::vec3 p = r.transform().position();
    const float height = p.y - frame.light.groundHeight;
    if (height < -0.05f) return;  // below the ground: nothing to fall on
    // Higher things cast a wider, fainter shadow.
    const float fade = std::clamp(1.0f - std::max(0.0f, height) / (radius * 6.0f + 2.0f), 0.0f, 1.0f);
    // Fade runs out at a height of radius * 6 + 2: a shadow of radius 0.5 is gone at 5 units.
    if (fade <= 0) return;
    // Radius 0.5 at height 1 has a fade of 0.8, so it is drawn with radius 0.575 and, at a
    // strength of 0.35, alpha 0.28.
    frame.shadows.push_back({{p.x, frame.light.groundHeight, p.z},
                             radius * (1.0f + 0.15f * std::max(0.0f, height)),
                             frame.light.shadowStrength * fade});
}

// Other has no branch in BuildRenderFrame, so such a renderer adds nothing to the frame.
enum class RendererKind { Model, Line, Sprite, Particles, Text, Other };

// What a renderer is, found once per renderer type: the frame asks for every renderer, and a chain
// of casts each time cost more than drawing a money note.
RendererKind KindOf(Renderer& r) {
    // Shared by all calls without a lock, so KindOf has to stay on one thread.
    static std::unordered_map<const std::type_info*, RendererKind> kinds;
    const std::type_info* type = &typeid(r);
    if (auto it = kinds.find(type); it != kinds.end()) return it->second;
    RendererKind kind = RendererKind::Other;
    // The casts accept subclasses: a RopeRenderer is filed under Line.
    if (dynamic_cast<Model*>(&r)) kind = RendererKind::Model;
    else if (dynamic_cast<LineRenderer*>(&r)) kind = RendererKind::Line;
    else if (dynamic_cast<SpriteRenderer*>(&r)) kind = RendererKind::Sprite;
    else if (dynamic_cast<ParticleRenderer*>(&r)) kind = RendererKind::Particles;
    else if (dynamic_cast<TextMesh*>(&r)) kind = RendererKind::Text;
    kinds.emplace(type, kind);
    return kind;
}

}  // namespace

RenderFrame BuildRenderFrame(const Camera& camera) {
    RenderFrame frame;
    frame.view = camera.worldToCameraMatrix();
    frame.projection = camera.projectionMatrix();
    frame.cameraPosition = camera.transform().position();
    frame.viewport = {camera.pixelX(), camera.pixelY(), camera.pixelWidth(), camera.pixelHeight()};
    frame.skyColor = glm::vec3(camera.backgroundColor());
    frame.fogColor = glm::vec3(camera.fogColor());
    frame.fogStart = camera.fogStart();
    frame.fogEnd = camera.fogEnd();
    if (const Light* sun = Light::main()) {
        const float ai = sun->ambientIntensity();
        frame.light.direction = sun->direction();
        frame.light.color = glm::vec3(sun->color()) * sun->intensity();
        frame.light.skyAmbient = glm::vec3(sun->ambientColor()) * ai;
        frame.light.groundAmbient = glm::vec3(sun->groundColor()) * ai;
        frame.light.groundHeight = sun->groundHeight();
        frame.light.shadowStrength = sun->shadowStrength();
    }
    // Applies to the default direction too, which is only roughly unit length.
    frame.light.direction = glm::normalize(frame.light.direction);

    const glm::vec3 eye = frame.cameraPosition;
    const glm::vec3 camRight = camera.transform().right();
    const glm::vec3 camUp = camera.transform().up();
    const glm::quat camRotation = camera.transform().rotation();
    // Projection times view takes world points to clip space, so the planes are in world space,
    // like the centres tested below.
    const Frustum frustum(frame.projection * frame.view);

    for (Renderer* r : Renderer::ActiveRenderers()) {
        const glm::mat4& world = r->transform().localToWorldMatrix();
        if (!Finite(world)) continue;  // a NaN pose would draw garbage across the screen
        const RendererKind kind = KindOf(*r);
        if (kind == RendererKind::Model) {
            const auto* model = static_cast<const Model*>(r);
            // A figure with an animator is drawn in its pose (walk cycle, carrying, lying down).
            const Animator* animator = model->GetComponent<Animator>();
            // A disabled animator leaves the parts at their own local matrices.
            const bool posed = animator && animator->isActiveAndEnabled();
            const glm::mat4 figure = posed ? world * PoseFigureMatrix(animator->pose()) : world;
            for (const ModelPart& part : model->parts()) {
                const Material& m = part.material;
                if (m.color.a <= 0.0f || m.fill() <= 0.0f) continue;
                const glm::mat4 mm = posed ? figure * PosePartMatrix(part, animator->pose()) : world * part.LocalMatrix();
                // The shapes are centred on their origin, so the translation column is the part's
                // centre.
                if (!frustum.Sees(glm::vec3(mm[3]), BoundingRadius(mm, part.shape))) continue;
                const float d = glm::distance(eye, glm::vec3(mm[3]));
                MeshItem item{part.shape, mm, m.color, m.emission, d};
                (m.transparent() ? frame.transparent : frame.opaque).push_back(item);
            }
            // Outside the part loop on purpose: the shadow can be in view when every part is
            // culled.
            if (r->blobShadow()) AddShadow(frame, *r, Footprint(*model));
        } else if (kind == RendererKind::Line) {
            auto* line = static_cast<LineRenderer*>(r);
            const Material& m = *line->materials().front();
            if (m.color.a <= 0.0f) continue;
            TubeItem tube{{}, m.color, m.emission};
            // WorldPositions is virtual, which is how a rope's simulated points get here. The tube
            // wants a radius, hence half the width.
            AppendTube(tube.mesh, line->WorldPositions(), line->width() * 0.5f, line->sides());
            // Fewer than two distinct points give no indices, and the tube is dropped.
            if (!tube.mesh.indices.empty()) frame.tubes.push_back(std::move(tube));
        } else if (kind == RendererKind::Sprite) {
            const auto* sprite = static_cast<const SpriteRenderer*>(r);
            if (sprite->color().a <= 0.0f) continue;
            const glm::vec3 center = r->transform().position();
            const glm::vec3 scale = r->transform().lossyScale();
            const glm::vec2 half = sprite->size() * 0.5f * glm::vec2(scale.x, scale.y);
            glm::vec3 right, up;
            if (sprite->billboard()) {
                right = camRight * half.x;
                up = camUp * half.y;
            } else {
                right = r->transform().right() * half.x;
                up = r->transform().up() * half.y;
            }
            // Comes before the frustum test because a sprite out of view can still have its shadow
            // in view.
            if (r->blobShadow()) AddShadow(frame, *r, std::max(half.x, half.y));
            // right and up are perpendicular, so the length of their sum is the half diagonal, the
            // radius around the quad.
            if (!frustum.Sees(center, glm::length(right + up))) continue;
            frame.sprites.push_back({sprite->shape(), center, right, up, sprite->color(), glm::distance(eye, center)});
        } else if (kind == RendererKind::Particles) {
            auto* particles = static_cast<ParticleRenderer*>(r);
            const ParticleSystem* system = particles->particleSystem();
            if (!system) continue;
            const glm::vec4 tint = particles->materials().front()->color;
            const float scale = r->transform().lossyScale().x;
            for (const Particle& p : system->particles()) {
                const glm::vec4 color = p.color * tint;
                if (color.a <= 0.0f || !(p.size > 0)) continue;
                const glm::vec3 center = system->WorldPosition(p);
                // The object's scale applies only to particles simulated in local space, and only
                // its x component is used.
                const float half = p.size * 0.5f * (system->simulationSpace == ParticleSpace::Local ? scale : 1.0f);
                // 1.5 is a little over the square root of 2, so the sphere covers the corners of
                // the square.
                if (!frustum.Sees(center, half * 1.5f)) continue;
                frame.sprites.push_back(
                    {particles->shape(), center, camRight * half, camUp * half, color, glm::distance(eye, center)});
            }
        } else if (kind == RendererKind::Text) {
            const auto* text = static_cast<const TextMesh*>(r);
            if (text->text().empty() || text->color().a <= 0.0f) continue;
            glm::mat4 m = world;
            if (text->faceCamera()) {
                const glm::vec3 s = r->transform().lossyScale();
                // Rebuilds the matrix with the camera's rotation in place of the object's, keeping
                // position and scale.
                m = glm::translate(glm::mat4(1.0f), r->transform().position()) * glm::mat4_cast(camRotation) *
                    glm::scale(glm::mat4(1.0f), s);
            }
            m = m * glm::scale(glm::mat4(1.0f), glm::vec3(text->size()));
            frame.texts.push_back({text->text(), m, text->color(), text->anchor(), text->outline(),
                                   glm::distance(eye, glm::vec3(m[3]))});
        }
    }

    // Needs its own pass because AddShadow does no culling.
    std::erase_if(frame.shadows, [&](const ShadowItem& sh) { return !frustum.Sees(sh.center, sh.radius); });

    auto farFirst = [](const auto& a, const auto& b) { return a.distance > b.distance; };
    // A stable sort keeps items at equal distance in list order, so they do not swap places
    // between frames.
    std::stable_sort(frame.transparent.begin(), frame.transparent.end(), farFirst);
    std::stable_sort(frame.sprites.begin(), frame.sprites.end(), farFirst);
    std::stable_sort(frame.texts.begin(), frame.texts.end(), farFirst);
    return frame;
}

}  // namespace Engine

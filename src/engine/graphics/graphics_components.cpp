/*
 * Ties each graphics component type to a text name in the registry it is given. The names are
 * separate string literals, so renaming a class does not change its registered name, and a new
 * component type needs its own entry here.
 */
#include "engine/graphics/graphics_components.h"

#include "engine/core/component_registry.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/model.h"
#include "engine/graphics/particle_renderer.h"
#include "engine/graphics/rope_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/text_mesh.h"

namespace Engine {

void RegisterGraphicsComponents(ComponentRegistry& registry) {
    registry.Add<Camera>("Camera");
    registry.Add<Light>("Light");
    registry.Add<Model>("Model");
    registry.Add<SpriteRenderer>("SpriteRenderer");
    registry.Add<TextMesh>("TextMesh");
    registry.Add<LineRenderer>("LineRenderer");
    registry.Add<RopeRenderer>("RopeRenderer");
    registry.Add<ParticleRenderer>("ParticleRenderer");
}

}  // namespace Engine

#pragma once
namespace Engine {
class ComponentRegistry;

// Camera, Light, Model, SpriteRenderer, TextMesh, LineRenderer, RopeRenderer,
// ParticleRenderer.
void RegisterGraphicsComponents(ComponentRegistry& registry);
}  // namespace Engine

#pragma once
namespace Engine {
class ComponentRegistry;

// Camera, Light, Model, SpriteRenderer, TextMesh, LineRenderer, RopeRenderer.
void RegisterGraphicsComponents(ComponentRegistry& registry);
}  // namespace Engine

#pragma once
namespace Engine {
class ComponentRegistry;

// Camera, Light, Model, SpriteRenderer, TextMesh, LineRenderer.
void RegisterGraphicsComponents(ComponentRegistry& registry);
}  // namespace Engine

#pragma once
namespace Engine {
class ComponentRegistry;

// Canvas, RectTransform, CanvasGroup, Image, Text, Button, Mask, UILineRenderer.
void RegisterEngineUiComponents(ComponentRegistry& registry);
}  // namespace Engine

/*
 * Makes the UI components known to the registry by name, each under its own class name.
 */
#include "engine/ui/engine_ui_components.h"

#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_line_renderer.h"

namespace Engine {

// Graphic is left out, being only the shared base of Image, Text and UILineRenderer. Changing a
// string here changes the name the registry is given, not the class.
void RegisterEngineUiComponents(ComponentRegistry& registry) {
    registry.Add<Canvas>("Canvas");
    registry.Add<RectTransform>("RectTransform");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<Image>("Image");
    registry.Add<Text>("Text");
    registry.Add<Button>("Button");
    registry.Add<Mask>("Mask");
    registry.Add<UILineRenderer>("UILineRenderer");
}

}  // namespace Engine

#pragma once
namespace Engine {
class ComponentRegistry;
}

namespace PebblewickGames::Library::Control {

// The touch surface, joysticks, touch button, axis, swipe zone and the control-layer switch.
void RegisterLibraryControlComponents(Engine::ComponentRegistry& registry);

}  // namespace PebblewickGames::Library::Control

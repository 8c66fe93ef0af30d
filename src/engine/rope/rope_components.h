#pragma once
// The component types of this module, for the boot catalog.
namespace Engine {

class ComponentRegistry;
void RegisterEngineRopeComponents(ComponentRegistry& registry);

}  // namespace Engine

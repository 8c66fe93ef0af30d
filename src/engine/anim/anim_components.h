#pragma once
// The component types of this module, for the boot catalog.
namespace Engine {

class ComponentRegistry;
void RegisterEngineAnimComponents(ComponentRegistry& registry);

}  // namespace Engine

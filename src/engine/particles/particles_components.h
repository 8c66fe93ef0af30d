#pragma once
// The component types of this module, for the boot catalog.
namespace Engine {

class ComponentRegistry;
void RegisterEngineParticlesComponents(ComponentRegistry& registry);

}  // namespace Engine

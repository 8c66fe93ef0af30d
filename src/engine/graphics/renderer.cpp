/*
 * Keeps the enabled renderers in a list that belongs to the runtime: OnEnable adds, OnDisable
 * removes, and ActiveRenderers hands it out by reference.
 */
#include "engine/graphics/renderer.h"

#include <algorithm>

#include "engine/core/field_visitor.h"
#include "engine/core/runtime.h"

namespace Engine {

namespace {
class RendererList final : public System {
public:
    std::vector<Renderer*> renderers;
};
}  // namespace

Material* Renderer::material() {
    auto all = materials();
    return all.empty() ? nullptr : all.front();
}

const std::vector<Renderer*>& Renderer::ActiveRenderers() {
    // Gives callers a valid reference when there is no runtime or nothing was ever enabled.
    static const std::vector<Renderer*> none;
    if (!Runtime::HasCurrent()) return none;
    auto* list = Runtime::Current().GetSystem<RendererList>();
    return list ? list->renderers : none;
}

// An override must call this, or the renderer is not drawn.
void Renderer::OnEnable() { Runtime::Current().GetOrAddSystem<RendererList>().renderers.push_back(this); }

void Renderer::OnDisable() {
    if (auto* list = Runtime::Current().GetSystem<RendererList>()) std::erase(list->renderers, this);
}

void Renderer::Fields(FieldVisitor& v) {
    v("_blobShadow", _blobShadow);
    v("_shadowRadius", _shadowRadius);
}

}  // namespace Engine

/*
 * Keeps the enabled lights in a list held by the current runtime, and describes the light's
 * settings to a FieldVisitor.
 */
#include "engine/graphics/light.h"

#include <algorithm>

#include "engine/core/field_visitor.h"
#include "engine/core/runtime.h"
#include "engine/graphics/json_slots.h"

namespace Engine {

namespace {
class LightList final : public System {
public:
    std::vector<Light*> lights;
};
}  // namespace

Light* Light::main() {
    if (!Runtime::HasCurrent()) return nullptr;
    auto* list = Runtime::Current().GetSystem<LightList>();
    return (list && !list->lights.empty()) ? list->lights.front() : nullptr;
}

glm::vec3 Light::direction() const { return glm::normalize(transform().forward()); }

// Lights queue in the order they are enabled. With A then B enabled, main() gives A; once A is
// disabled it gives B, and A enabled again joins the back.
void Light::OnEnable() { Runtime::Current().GetOrAddSystem<LightList>().lights.push_back(this); }

void Light::OnDisable() {
    if (auto* list = Runtime::Current().GetSystem<LightList>()) std::erase(list->lights, this);
}

void Light::Fields(FieldVisitor& v) {
    VisitColor(v, "_color", _color);
    v("_intensity", _intensity);
    VisitColor(v, "_ambientColor", _ambientColor);
    VisitColor(v, "_groundColor", _groundColor);
    v("_ambientIntensity", _ambientIntensity);
    v("_groundHeight", _groundHeight);
    v("_shadowStrength", _shadowStrength);
}

}  // namespace Engine

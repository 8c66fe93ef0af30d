#pragma once
// A screen-space polyline (price graphs): points in the element's own space, a thickness in
// canvas units and a colour.
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/graphic.h"

namespace Engine {

class UILineRenderer : public Graphic {
public:
    std::vector<glm::vec2> Points;
    float LineThickness = 4.0f;

    UILineRenderer() { raycastTarget = false; }
    void Fields(FieldVisitor& v) override;
};

}  // namespace Engine

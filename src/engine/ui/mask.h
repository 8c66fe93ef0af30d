#pragma once
// Clips the element's descendants to its rectangle, for drawing and for pointer hits.
#include "engine/core/behaviour.h"

namespace Engine {

class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
    void Fields(FieldVisitor& v) override;
};

}  // namespace Engine

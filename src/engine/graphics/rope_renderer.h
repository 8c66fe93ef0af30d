#pragma once
// Draws a rope (a fuel hose) as a tube along its simulated points, read when the frame is drawn,
// so the tube always matches the rope's final pose of the frame. Width, sides and material are the
// line's; the rope is the one named by "_rope", or the Rope on the same object.
#include "engine/graphics/line_renderer.h"

namespace Engine {

class Rope;

class RopeRenderer : public LineRenderer {
public:
    Rope* rope() const;
    void SetRope(Rope* rope);
    std::vector<glm::vec3> WorldPositions() const override;
    void Fields(FieldVisitor& v) override;

private:
    Ref<Rope> _rope;
};

}  // namespace Engine

#pragma once
// Lit parts grouped for instanced drawing: each run of consecutive items of one shape becomes one
// draw of that shape with a list of per-instance placements and colours. Runs keep the frame's
// order, so the picture is the one drawing the items one by one gives (same depth ties, same
// blending), while 300 money notes cost a handful of draws instead of 600. Plain data, no GL.
#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/primitive_mesh.h"
#include "engine/graphics/render_frame.h"

namespace Engine {

// One instance as the instanced shader reads it (a model matrix, a colour and an emission).
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 emission;  // rgb; w unused (keeps the record 16-byte aligned)
};

struct DrawBatch {
    PrimitiveShape shape;
    int first;  // index of its first instance
    int count;
};

struct DrawBatches {
    std::vector<MeshInstance> instances;
    std::vector<DrawBatch> batches;
    void Clear() {
        instances.clear();
        batches.clear();
    }
};

// Appends the items' instances and runs to out (cleared first).
void BatchMeshes(const std::vector<MeshItem>& items, DrawBatches& out);

}  // namespace Engine

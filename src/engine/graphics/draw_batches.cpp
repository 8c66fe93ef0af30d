/*
 * Copies the items into one instance list in their given order and extends the last batch while
 * the shape repeats: shapes A, A, B, A give runs (A, 0, 2), (B, 2, 1), (A, 3, 1).
 */
#include "engine/graphics/draw_batches.h"

namespace Engine {

void BatchMeshes(const std::vector<MeshItem>& items, DrawBatches& out) {
    out.Clear();
    out.instances.reserve(items.size());
    for (const MeshItem& item : items) {
        const int index = static_cast<int>(out.instances.size());
        out.instances.push_back({item.model, item.color, glm::vec4(item.emission, 0.0f)});
        if (!out.batches.empty() && out.batches.back().shape == item.shape) {
            ++out.batches.back().count;
        } else {
            out.batches.push_back({item.shape, index, 1});
        }
    }
}

}  // namespace Engine

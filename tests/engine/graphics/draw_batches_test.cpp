// Lit parts grouped for instanced drawing: what is drawn must be what drawing part by part would
// draw, in the same order.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/graphics/draw_batches.h"

namespace {

using Engine::PrimitiveShape;

// x serves as the item's identity: it becomes the translation and, times 0.1, the emission, so
// items with different x can be told apart after batching.
Engine::MeshItem Item(PrimitiveShape shape, float x, glm::vec4 color = glm::vec4(1)) {
    glm::mat4 m(1.0f);
    m[3] = glm::vec4(x, 0, 0, 1);
    return {shape, m, color, glm::vec3(0.1f * x), 0};
}

TEST(DrawBatches, RunsOfOneShapeBecomeOneDrawInTheFramesOrder) {
    struct Case {
        const char* label;
        std::vector<PrimitiveShape> shapes;
        std::vector<std::pair<PrimitiveShape, int>> draws;  // shape and instance count
    };
    using S = PrimitiveShape;
    // In the mixed case the fourth part is a box again, but it gets its own draw: joining it to
    // the first two would draw it before the cylinder. The batches there start at instances 0, 2,
    // 3 and 4.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one part", {S::Box}, {{S::Box, 1}}},
        {"a money patch", std::vector<S>(600, S::Box), {{S::Box, 600}}},
        {"mixed shapes keep their order",
         {S::Box, S::Box, S::Cylinder, S::Box, S::Plane, S::Plane},
         {{S::Box, 2}, {S::Cylinder, 1}, {S::Box, 1}, {S::Plane, 2}}},
    };
    for (const Case& c : cases) {
        std::vector<Engine::MeshItem> items;
        for (size_t i = 0; i < c.shapes.size(); ++i) items.push_back(Item(c.shapes[i], static_cast<float>(i), glm::vec4(0.5f)));
        Engine::DrawBatches out;
        // If BatchMeshes appended without clearing, the "nothing" case would end with 3 instances
        // instead of 0.
        out.instances.resize(3);  // left from an earlier frame
        Engine::BatchMeshes(items, out);
        // Both sizes are asserted, not just expected, because the loops below index by them.
        ASSERT_EQ(out.batches.size(), c.draws.size()) << c.label;
        ASSERT_EQ(out.instances.size(), items.size()) << c.label;
        int next = 0;
        for (size_t b = 0; b < c.draws.size(); ++b) {
            EXPECT_EQ(out.batches[b].shape, c.draws[b].first) << c.label;
            EXPECT_EQ(out.batches[b].count, c.draws[b].second) << c.label;
            // Each batch must start where the previous one ended, so the batches cover the
            // instances without gaps or overlap.
            EXPECT_EQ(out.batches[b].first, next) << c.label;
            next += out.batches[b].count;
        }
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(out.instances[i].model, items[i].model) << c.label;
            EXPECT_EQ(out.instances[i].color, items[i].color) << c.label;
            EXPECT_EQ(glm::vec3(out.instances[i].emission), items[i].emission) << c.label;
        }
    }
}

}  // namespace

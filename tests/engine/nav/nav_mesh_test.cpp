// The mesh itself: built from the scene's surfaces and obstacles at load, sampled and searched.
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/nav/nav_mesh.h"
#include "nav_test_support.h"
#include "support/temp_dir.h"

namespace {

using namespace NavTesting;
using Engine::NavMesh::SamplePosition;
using Engine::NavMeshHit;

// When found is false the test returns before it reads expected, so those cases leave it empty.
struct SampleCase {
    const char* label;
    glm::vec3 source;
    float maxDistance;
    bool found;
    glm::vec3 expected;
};

class Sampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(Sampling, FindsTheNearestPointOfTheMesh) {
    const SampleCase& tc = GetParam();
    Yard yard;
    auto* block = Engine::GameObject::Create("Block");
    block->transform().SetPosition({5, 1, 5});
    block->AddComponent<Engine::NavMeshObstacle>()->size = {2, 2, 2};
    NavMeshHit hit;
    // No frame runs between adding the block and this query, so the query itself must already
    // answer from a mesh that includes the block.
    ASSERT_EQ(SamplePosition(tc.source, hit, tc.maxDistance), tc.found) << tc.label;
    if (!tc.found) return;
    // The flat distance ignores height, which is compared on its own below; a point on the block's
    // top would pass neither check.
    EXPECT_NEAR(Flat(hit.position, tc.expected), 0.0f, 0.2f) << tc.label;
    EXPECT_NEAR(hit.position.y, tc.expected.y, 0.15f) << tc.label;
}

// The yard spans -10..10; the mesh keeps a radius (0.5) from its edges and from the block (4..6).
INSTANTIATE_TEST_SUITE_P(Points, Sampling,
                         ::testing::Values(SampleCase{"above the ground", {2, 1.5f, -3}, 2, true, {2, 0, -3}},
                                           SampleCase{"inside the block", {5, 0, 4.2f}, 2, true, {5, 0, 3.5f}},
                                           SampleCase{"just off the edge", {10.3f, 0, 0}, 2, true, {9.5f, 0, 0}},
                                           SampleCase{"too far off", {30, 0, 0}, 2, false, {}},
                                           SampleCase{"too high above", {0, 8, 0}, 2, false, {}}));

TEST(NavMesh, CalculatePathGoesAroundAnObstacle) {
    Yard yard;
    auto* wall = Engine::GameObject::Create("Wall");
    wall->transform().SetPosition({0, 1, 0});
    wall->AddComponent<Engine::NavMeshObstacle>()->size = {6, 2, 1};
    Engine::NavMeshPath path;
    ASSERT_TRUE(Engine::NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, Engine::NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, Engine::NavMeshPathStatus::PathComplete);
    // A straight path has two corners, its start and its end, so a third proves at least one bend.
    ASSERT_GE(path.corners.size(), 3u);
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) length += glm::length(path.corners[i] - path.corners[i - 1]);
    // The wall grown by the radius ends at x = 3.5, z = -1 .. 1: two legs of sqrt(3.5^2 + 4^2) = 5.3 m
    // and 2 m along its end.
    EXPECT_NEAR(length, 12.6f, 0.5f);
    for (const glm::vec3& c : path.corners) EXPECT_FALSE(std::abs(c.x) < 3.0f && std::abs(c.z) < 0.5f);
}

TEST(NavMesh, LowThingsAreWalkedOverAndTallOnesAvoided) {
    Yard yard;
    auto* kerb = Engine::GameObject::Create("Kerb");
    // Centred at 0.1 and 0.2 high, the kerb has its top at y = 0.2. Its 20 m length spans the
    // whole yard, so there is no way round either end.
    kerb->transform().SetPosition({0, 0.1f, 0});
    kerb->AddComponent<Engine::BoxCollider>()->SetSize({20, 0.2f, 1});  // under the 0.4 m climb
    NavMeshHit hit;
    EXPECT_TRUE(SamplePosition({0, 0.2f, 0}, hit, 0.3f)) << "the kerb top is walkable";
    // Scaling works about the centre, which stays at y = 0.1, so the top rises to 0.1 + 0.5 = 0.6
    // m, above the climb.
    kerb->transform().SetLocalScale({1, 5, 1});  // now 1 m tall: a wall right across the yard
    // No frame runs in this test, so the mesh is built again by hand to take in the new height.
    Engine::NavigationWorld::Get().Build();
    Engine::NavMeshPath path;
    // The call also returns true for a path that falls short of its goal, so callers have to look
    // at the status to tell the two apart.
    ASSERT_TRUE(Engine::NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, Engine::NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, Engine::NavMeshPathStatus::PathPartial) << "no way across";
}

TEST(NavMesh, IsBuiltWhenASceneWithASurfaceLoads) {
    Testing::TempDir assets;
    assets.Write("scenes/index.json", R"({"scenes": ["yard"]})");
    assets.Write("scenes/yard.json", R"({
      "name": "yard",
      "objects": [
        { "id": 1, "name": "Ground", "position": [0, 0, 0],
          "components": [ { "type": "NavMeshSurface", "fields": { "size": [12, 0, 12] } } ] },
        { "id": 2, "name": "Pump", "position": [0, 1, 0],
          "components": [ { "type": "BoxCollider", "fields": { "size": [2, 2, 2] } } ] },
        { "id": 3, "name": "Customer", "position": [-4, 0, 0],
          "components": [ { "type": "NavMeshAgent", "fields": { "speed": 5, "stoppingDistance": 0.25 } } ] }
      ] })");
    Engine::RuntimeOptions options;
    options.assetsDir = assets.path();
    Engine::Runtime rt(options);
    // The component types are registered before LoadScene, because the scene names them as text
    // and they have to be known when its objects are made.
    Engine::RegisterEnginePhysicsComponents(rt.registry());
    Engine::RegisterEngineNavComponents(rt.registry());
    ASSERT_TRUE(rt.scenes().LoadScene("yard"));
    // No step has run yet, so loading alone must have built the mesh and placed the customer on
    // it.
    ASSERT_TRUE(Engine::NavigationWorld::Get().IsBuilt());
    auto* customer = Engine::GameObject::Find("Customer")->GetComponent<Engine::NavMeshAgent>();
    ASSERT_TRUE(customer->isOnNavMesh());
    ASSERT_TRUE(customer->SetDestination({4, 0, 0}));
    int frames = 0;
    // Ten seconds at most, for a way from x = -4 to 4 that has to bend around the pump at the
    // origin.
    for (; frames < 600 && !Arrived(*customer); ++frames) rt.Step(1.0f / 60);
    EXPECT_TRUE(Arrived(*customer));
    NavMeshHit hit;
    EXPECT_TRUE(SamplePosition({0, 0, 0}, hit, 3));
    // The pump reaches 1 m from its centre and the radius adds 0.5, so the nearest walkable point
    // is about 1.5 m away; 1.4 allows for the mesh's coarseness.
    EXPECT_GE(hit.distance, 1.4f) << "the pump's footprint (and a radius around it) is not walkable";
}

TEST(NavMesh, NothingWalkableMeansNoMesh) {
    // A bare runtime without the yard has no ground or surface, so even a search 10 m wide must
    // report failure.
    Engine::Runtime rt;
    EXPECT_FALSE(Engine::NavMesh::IsBuilt());
    NavMeshHit hit;
    EXPECT_FALSE(SamplePosition({0, 0, 0}, hit, 10));
}

}  // namespace

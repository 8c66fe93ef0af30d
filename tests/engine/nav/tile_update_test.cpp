// The tiled mesh following the yard: obstacles that come, go or move change only the tiles they
// touch, within the next frame, and agents keep walking on what is left.
#include <string>

#include <gtest/gtest.h>

#include "engine/nav/nav_mesh.h"
#include "nav_test_support.h"

namespace {

using namespace NavTesting;
using Engine::NavMeshHit;
using Engine::NavMesh::SamplePosition;

bool Walkable(const glm::vec3& p) {
    NavMeshHit hit;
    return SamplePosition(p, hit, 0.3f) && Flat(hit.position, p) < 0.05f;
}

enum class Blocker { Collider, Obstacle };

struct ChangeCase {
    const char* label;
    Blocker blocker;
};

class TileChanges : public ::testing::TestWithParam<ChangeCase> {};

// A 2 m box goes up, moves 6 m and goes away; each change shows after one frame, without a query
// forcing it, and marks only a few of the yard's tiles.
TEST_P(TileChanges, FollowTheBoxFrameByFrame) {
    const ChangeCase& tc = GetParam();
    Yard yard;
    yard.Frame();
    auto& world = Engine::NavigationWorld::Get();
    ASSERT_TRUE(world.IsBuilt());
    ASSERT_GE(world.tileCount(), 9u) << "the 20 m yard is cut into tiles";
    const glm::vec3 first{-5, 0, -5}, second{1, 0, -5};
    EXPECT_TRUE(Walkable(first));

    auto* box = Engine::GameObject::Create("Box");
    box->transform().SetPosition(first + glm::vec3(0, 1, 0));
    if (tc.blocker == Blocker::Collider) box->AddComponent<Engine::BoxCollider>()->SetSize({2, 2, 2});
    else box->AddComponent<Engine::NavMeshObstacle>()->size = {2, 2, 2};
    yard.Frame();  // a collider is noticed at the frame's update; an obstacle at once
    EXPECT_LE(world.dirtyTileCount(), 0u) << tc.label << ": rebuilt within the frame";
    EXPECT_FALSE(Walkable(first)) << tc.label;
    EXPECT_TRUE(Walkable(second)) << tc.label;

    box->transform().SetPosition(second + glm::vec3(0, 1, 0));
    yard.Frame();  // the move is seen (late update or the next tile pass) ...
    const size_t marked = world.dirtyTileCount();
    EXPECT_LT(marked, world.tileCount() / 2) << tc.label << ": only the tiles it left and entered";
    yard.Frame();  // ... and rebuilt by the next frame at the latest
    EXPECT_EQ(world.dirtyTileCount(), 0u) << tc.label;
    EXPECT_TRUE(Walkable(first)) << tc.label << ": walkable again where it stood";
    EXPECT_FALSE(Walkable(second)) << tc.label;

    box->SetActive(false);
    yard.Frame();
    yard.Frame();
    EXPECT_EQ(world.dirtyTileCount(), 0u) << tc.label;
    EXPECT_TRUE(Walkable(second)) << tc.label << ": walkable again once it went";
}

INSTANTIATE_TEST_SUITE_P(Blockers, TileChanges,
                         ::testing::Values(ChangeCase{"static collider", Blocker::Collider},
                                           ChangeCase{"navmesh obstacle", Blocker::Obstacle}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) {
                             return info.param.blocker == Blocker::Collider ? std::string("StaticCollider")
                                                                            : std::string("NavMeshObstacle");
                         });

// A collider that moves frame after frame (a car on its road) stops carving, so its tiles are not
// rebuilt every frame; once it has stood still for a moment it carves where it stopped.
TEST(TileChanges, AColliderInMotionCarvesOnlyOnceItStandsStill) {
    Yard yard;
    yard.Frame();
    auto& world = Engine::NavigationWorld::Get();
    ASSERT_TRUE(world.IsBuilt());
    glm::vec3 at{-6, 1, -5};
    auto* car = Engine::GameObject::Create("Car");
    car->transform().SetPosition(at);
    car->AddComponent<Engine::BoxCollider>()->SetSize({2, 2, 2});
    yard.Frame();
    yard.Frame();
    EXPECT_FALSE(Walkable({-6, 0, -5})) << "parked, it carves";

    const unsigned long long before = world.tileBuildCount();
    for (int i = 0; i < 60; ++i) {  // one second at 9 m/s
        at.x += 0.15f;
        car->transform().SetPosition(at);
        yard.Frame();
    }
    const unsigned long long whileDriving = world.tileBuildCount() - before;
    EXPECT_LE(whileDriving, 16u) << "only setting off changes tiles, not every frame of the drive";
    EXPECT_TRUE(Walkable({-6, 0, -5})) << "where it stood";
    EXPECT_TRUE(Walkable({at.x, 0, at.z})) << "in motion it does not carve";

    for (int i = 0; i < 135; ++i) yard.Frame();  // more than two seconds standing still
    EXPECT_FALSE(Walkable({at.x, 0, at.z})) << "stopped, it carves again";
    EXPECT_TRUE(Walkable({-6, 0, -5}));
}

TEST(TileChanges, TriggersLowThingsAndBodiesAreNotCarved) {
    Yard yard;
    yard.Frame();
    struct Thing {
        const char* label;
        glm::vec3 at;
        glm::vec3 size;
        bool trigger;
        bool body;
    };
    const Thing things[] = {{"trigger", {-5, 1, -5}, {2, 2, 2}, true, false},
                            {"kerb under the climb", {0, 0.1f, -5}, {2, 0.2f, 2}, false, false},
                            {"rigid body", {5, 1, -5}, {2, 2, 2}, false, true}};
    for (const Thing& t : things) {
        auto* go = Engine::GameObject::Create(t.label);
        go->transform().SetPosition(t.at);
        auto* c = go->AddComponent<Engine::BoxCollider>();
        c->SetSize(t.size);
        c->SetIsTrigger(t.trigger);
        if (t.body) go->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    }
    yard.Frame();
    yard.Frame();
    for (const Thing& t : things) {
        NavMeshHit hit;
        EXPECT_TRUE(SamplePosition({t.at.x, 0.2f, t.at.z}, hit, 0.4f)) << t.label;
    }
    // A trigger that turns solid blocks from then on.
    Engine::GameObject::Find("trigger")->GetComponent<Engine::BoxCollider>()->SetIsTrigger(false);
    yard.Frame();
    EXPECT_FALSE(Walkable({-5, 0, -5}));
}

// An agent standing where a box appears is put beside it; one walking through its tiles keeps its
// path and still arrives.
TEST(TileChanges, AgentsStayOnTheMesh) {
    Yard yard;
    yard.Frame();
    Engine::NavMeshAgent* standing = yard.Agent("Standing", {4, 0, 4});
    Engine::NavMeshAgent* walker = yard.Agent("Walker", {-6, 0, 4});
    walker->stoppingDistance = 0.3f;
    for (int i = 0; i < 3; ++i) yard.Frame();
    ASSERT_TRUE(walker->SetDestination({8, 0, 4}));
    for (int i = 0; i < 20; ++i) yard.Frame();

    auto* box = Engine::GameObject::Create("Box");
    box->transform().SetPosition({4, 1, 4});
    box->AddComponent<Engine::BoxCollider>()->SetSize({3, 2, 3});
    yard.Frame();
    yard.Frame();
    ASSERT_TRUE(standing->isOnNavMesh());
    const glm::vec3 p = standing->transform().position();
    EXPECT_FALSE(std::abs(p.x - 4) < 1.5f && std::abs(p.z - 4) < 1.5f) << "moved out of the footprint";

    int frames = 0;
    for (; frames < 60 * 15 && !Arrived(*walker); ++frames) {
        yard.Frame();
        const glm::vec3 w = walker->transform().position();
        ASSERT_FALSE(std::abs(w.x - 4) < 1.4f && std::abs(w.z - 4) < 1.4f) << "walked through the box at frame " << frames;
    }
    EXPECT_TRUE(Arrived(*walker));
    EXPECT_NEAR(Flat(walker->transform().position(), {8, 0, 4}), 0.3f, 0.1f);
}

TEST(TileChanges, OneTileRebuildsAloneAndOffGridIsRefused) {
    Yard yard;
    yard.Frame();
    auto& world = Engine::NavigationWorld::Get();
    const size_t polygons = world.polygonCount();
    int x = -1, z = -1;
    ASSERT_TRUE(world.TileAt({0, 0, 0}, x, z));
    EXPECT_TRUE(world.RebuildTile(x, z));
    EXPECT_EQ(world.polygonCount(), polygons) << "the same ground gives the same tile";
    EXPECT_FALSE(world.TileAt({50, 0, 0}, x, z));
    EXPECT_FALSE(world.RebuildTile(-1, 0));
    EXPECT_FALSE(world.RebuildTile(0, 1000));
}

}  // namespace

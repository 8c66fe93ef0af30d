// Overlap and ray queries with layer masks and the trigger option, against colliders laid out at
// known places.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "physics_test_support.h"

namespace {

using namespace PhysicsTesting;
using Engine::BoxCollider;
using Engine::Collider;
using Engine::QueryTriggerInteraction;
namespace Physics = Engine::Physics;

// Three unit boxes along x at 0, 2 and 4 on layers 0, 8 and 9; the middle one is a trigger.
struct Row : World {
    // Plain pointers for comparing with query results; the game objects hold the components.
    Collider* a;
    Collider* b;
    Collider* c;
    Row() {
        // No listeners here: these tests look at query results, not at contacts.
        a = Box<BoxCollider>("A", {0, 0, 0}, {1, 1, 1}, false, false);
        b = Box<BoxCollider>("B", {2, 0, 0}, {1, 1, 1}, true, false);
        b->gameObject().SetLayer(8);
        c = Box<BoxCollider>("C", {4, 0, 0}, {1, 1, 1}, false, false);
        c->gameObject().SetLayer(9);
    }
};

// Keeps the order of the results, so a comparison checks the order as well as the members.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->name());
    return out;
}

struct OverlapCase {
    const char* label;
    // Bit n lets layer n through; ~0 lets every layer through and 0 none.
    int mask;
    QueryTriggerInteraction triggers;
    std::vector<std::string> expected;
};

class OverlapBoxCases : public ::testing::TestWithParam<OverlapCase> {};

// Runs without a single physics step, so the query has to see colliders that were only just
// created.
TEST_P(OverlapBoxCases, FiltersByLayerAndTriggerOption) {
    Row row;
    const OverlapCase& tc = GetParam();
    // A box from x = -1 to 5 covers all three.
    EXPECT_EQ(Names(Physics::OverlapBox({2, 0, 0}, {3, 0.5f, 0.5f}, glm::quat(1, 0, 0, 0), tc.mask, tc.triggers)),
              tc.expected)
        << tc.label;
}

// A stays on layer 0, the lowest bit, so mask 1 finds it alone; bits 8 and 9 leave B and C. The
// first case expects trigger B under UseGlobal, so it relies on the global setting letting queries
// hit triggers.
INSTANTIATE_TEST_SUITE_P(
    Masks, OverlapBoxCases,
    ::testing::Values(OverlapCase{"all", ~0, QueryTriggerInteraction::UseGlobal, {"A", "B", "C"}},
                      OverlapCase{"no triggers", ~0, QueryTriggerInteraction::Ignore, {"A", "C"}},
                      OverlapCase{"layers 8 and 9", (1 << 8) | (1 << 9), QueryTriggerInteraction::Collide, {"B", "C"}},
                      OverlapCase{"default only", 1, QueryTriggerInteraction::Collide, {"A"}},
                      OverlapCase{"nothing", 0, QueryTriggerInteraction::Collide, {}}));

// Walkers' capsules and balls against a probe box, and a probe ball against boxes: found when deep
// inside, when only grazing, and not when just apart, turned probes included.
struct RoundCase {
    const char* label;
    glm::vec3 at;      // where the capsule (radius 0.5, height 2, upright) stands
    bool probeTurned;  // the probe box turned 45 degrees about y
    bool found;
};

class RoundAgainstBox : public ::testing::TestWithParam<RoundCase> {};

// Checks a capsule and a ball against the same expectation, since both are round in the horizontal
// plane where the cases differ.
TEST_P(RoundAgainstBox, FoundExactlyWhenItOverlaps) {
    const RoundCase tc = GetParam();
    World w;
    w.Object("Walker", tc.at, false)->AddComponent<Engine::CapsuleCollider>();
    // Set 20 m away along z, so each of the two probes can only reach its own shape.
    w.Object("Ball", tc.at + glm::vec3(0, 0, 20), false)->AddComponent<Engine::SphereCollider>();
    const glm::quat rot = tc.probeTurned ? Engine::QuaternionEuler({0, 45, 0}) : glm::quat(1, 0, 0, 0);
    // The probe: 4 x 2 x 4 m about the origin; the same one about z = 20 for the ball.
    EXPECT_EQ(!Physics::OverlapBox({0, 0, 0}, {2, 1, 2}, rot).empty(), tc.found) << tc.label;
    EXPECT_EQ(!Physics::OverlapBox({0, 0, 20}, {2, 1, 2}, rot).empty(), tc.found) << tc.label << " (ball)";
}

// The upright probe's side is at x = 2: a capsule at 2.45 reaches in to 1.95, one at 2.6 only to
// 2.1. Turned by 45 degrees, the probe has a corner at 2.83 on the x axis, so 2.5 is inside it.
// Along the diagonal its face is still 2 away, while a capsule at (2.3, 2.3) stands 3.25 out and
// comes no closer than 2.75.
INSTANTIATE_TEST_SUITE_P(Places, RoundAgainstBox,
                         ::testing::Values(RoundCase{"deep inside", {0.3f, 0, -0.2f}, false, true},
                                           RoundCase{"deep inside a turned probe", {0.5f, 0, 0.5f}, true, true},
                                           RoundCase{"grazing the side", {2.45f, 0, 0}, false, true},
                                           RoundCase{"just apart", {2.6f, 0, 0}, false, false},
                                           RoundCase{"apart from a turned probe's corner", {2.3f, 0, 2.3f}, true, false},
                                           RoundCase{"reaching the turned probe's corner", {2.5f, 0, 0}, true, true}));

// A probe box against a box laid or turned about it: found when it covers it, overlaps it deeply
// or only by a little, not when a gap is left.
struct BoxCase {
    const char* label;
    glm::vec3 at;
    glm::vec3 size;
    glm::vec3 turn;  // Euler degrees
    bool found;
};

class BoxAgainstBox : public ::testing::TestWithParam<BoxCase> {};

// The crate is turned after its collider exists and no step follows, so the query must pick up the
// new rotation by itself.
TEST_P(BoxAgainstBox, FoundExactlyWhenItOverlaps) {
    const BoxCase tc = GetParam();
    World w;
    auto* box = w.Box<BoxCollider>("Crate", tc.at, tc.size, false, false);
    box->transform().SetEulerAngles(tc.turn);
    // The probe spans -2..2 on every axis.
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, {2, 2, 2})),
              tc.found ? std::vector<std::string>{"Crate"} : std::vector<std::string>{})
        << tc.label;
}

INSTANTIATE_TEST_SUITE_P(
    Places, BoxAgainstBox,
    ::testing::Values(BoxCase{"covered", {0.5f, 0, 0}, {1, 1, 1}, {0, 0, 0}, true},
                      BoxCase{"in by 0.2", {2.3f, 0, 0}, {1, 1, 1}, {0, 0, 0}, true},
                      BoxCase{"in by 0.05", {2.45f, 0, 0}, {1, 1, 1}, {0, 0, 0}, true},
                      BoxCase{"apart by 0.1", {2.6f, 0, 0}, {1, 1, 1}, {0, 0, 0}, false},
                      BoxCase{"turned, its corner in", {3.2f, 0, 0}, {2, 2, 2}, {0, 45, 0}, true},
                      BoxCase{"turned, its corner short", {3.5f, 0, 0}, {2, 2, 2}, {0, 45, 0}, false},
                      BoxCase{"tilted every way inside", {1.5f, 0.5f, 0}, {1, 1, 1}, {30, 45, 20}, true},
                      BoxCase{"tilted every way, its edge short", {3.6f, 3.6f, 0}, {2, 2, 2}, {0, 0, 45}, false}));

// The first ball lies wholly inside A and touches none of its faces, yet must be found. The second
// spans 0.45 to 1.35, which enters A, ending at 0.5, but not B, starting at 1.5. The third spans
// 0.7 to 1.3 and fits in the gap.
TEST(Queries, AProbeBallInsideABoxFindsIt) {
    Row row;
    EXPECT_EQ(Names(Physics::OverlapSphere({0.1f, 0, 0}, 0.2f)), std::vector<std::string>{"A"});
    EXPECT_EQ(Names(Physics::OverlapSphere({0.9f, 0, 0}, 0.45f)), std::vector<std::string>{"A"});
    EXPECT_TRUE(Physics::OverlapSphere({1.0f, 0, 0}, 0.3f).empty());
}

TEST(Queries, OverlapBoxIsExactAtTheEdgesAndFollowsRotation) {
    Row row;
    // Box A spans x in [-0.5, 0.5], B [1.5, 2.5]. A probe from 0.55 to 1.25 touches neither.
    EXPECT_TRUE(Physics::OverlapBox({0.9f, 0, 0}, {0.35f, 0.4f, 0.4f}).empty());
    // Now from 0.45 to 1.35: 0.05 into A and still short of B.
    EXPECT_EQ(Names(Physics::OverlapBox({0.9f, 0, 0}, {0.45f, 0.4f, 0.4f})), std::vector<std::string>{"A"});
    // A thin probe along z misses B; turned 90 degrees about y it reaches from A to C.
    const glm::quat turn = Engine::QuaternionEuler({0, 90, 0});
    // Spans only 0.9 to 1.1 in x, inside the gap between A and B.
    EXPECT_TRUE(Physics::OverlapBox({1.0f, 0, 0}, {0.1f, 0.1f, 0.3f}).empty());
    // The long half extent of 2.2 now lies along x, covering -0.2 to 4.2.
    EXPECT_EQ(Names(Physics::OverlapBox({2.0f, 0, 0}, {0.1f, 0.1f, 2.2f}, turn)),
              (std::vector<std::string>{"A", "B", "C"}));
}

TEST(Queries, OverlapSphereAndNonAllocBuffers) {
    Row row;
    // From 0.55 to 1.45 the ball stays between the boxes; with radius 0.55 it reaches 0.05 into
    // each.
    EXPECT_EQ(Names(Physics::OverlapSphere({1, 0, 0}, 0.45f)), std::vector<std::string>{});
    EXPECT_EQ(Names(Physics::OverlapSphere({1, 0, 0}, 0.55f)), (std::vector<std::string>{"A", "B"}));
    Collider* buffer[2] = {nullptr, nullptr};
    // The probe covers all three boxes but the array has two slots, so the result counts what was
    // written, not what overlaps. No capacity is passed; it comes from the array's type.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({2, 0, 0}, {3, 0.5f, 0.5f}, buffer), 2) << "a full buffer stops the list";
    EXPECT_EQ(buffer[0], row.a);
    EXPECT_EQ(buffer[1], row.b);
}

TEST(Queries, QueriesSeeObjectsMovedSinceTheLastStep) {
    Row row;
    // Lets the physics world take in the starting places first. The move below has no step after
    // it, so a query answering from the last step would still report C at 4.
    row.Steps(1);
    row.c->transform().SetPosition({20, 0, 0});
    EXPECT_EQ(Names(Physics::OverlapBox({2, 0, 0}, {3, 0.5f, 0.5f})), (std::vector<std::string>{"A", "B"}));
    // The ball below is centred on C's new place, so only the disabling can make the result empty.
    row.c->SetEnabled(false);
    EXPECT_TRUE(Physics::OverlapSphere({20, 0, 0}, 1).empty()) << "disabled colliders are out of the world";
}

struct RayCase {
    const char* label;
    int mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // "" for a miss
    // Measured from the ray's start at x = -5; not read for a miss.
    float distance;
};

class RaycastCases : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastCases, HitsTheNearestAcceptedCollider) {
    Row row;
    const RayCase& tc = GetParam();
    Engine::RaycastHit hit;
    const bool any = Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit, 100, tc.mask, tc.triggers);
    // Returns early because a miss leaves no collider in hit to look at.
    if (std::string(tc.expected).empty()) {
        EXPECT_FALSE(any) << tc.label;
        return;
    }
    ASSERT_TRUE(any) << tc.label;
    EXPECT_EQ(hit.collider->name(), tc.expected) << tc.label;
    EXPECT_NEAR(hit.distance, tc.distance, 1e-3f) << tc.label;
    EXPECT_NEAR(hit.point.x, -5 + tc.distance, 1e-3f) << tc.label;
    // The normal points back towards the ray's start, out of the box's near face.
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f) << tc.label;
}

// The near faces are at x = -0.5, 1.5 and 3.5, which from -5 gives 4.5, 6.5 and 8.5. ~1 clears
// only the bit of layer 0, where A is.
INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastCases,
    ::testing::Values(RayCase{"first box", ~0, QueryTriggerInteraction::UseGlobal, "A", 4.5f},
                      RayCase{"A masked out, trigger B hit", ~1, QueryTriggerInteraction::Collide, "B", 6.5f},
                      RayCase{"A masked out, triggers ignored", ~1, QueryTriggerInteraction::Ignore, "C", 8.5f},
                      RayCase{"only layer 9", 1 << 9, QueryTriggerInteraction::Collide, "C", 8.5f},
                      RayCase{"nothing on layer 3", 1 << 3, QueryTriggerInteraction::Collide, "", 0}));

TEST(Queries, RaycastAllSortsByDistanceAndRespectsMaxDistance) {
    Row row;
    // The direction has length 2, so a caller need not pass a unit vector.
    auto hits = Physics::RaycastAll({-5, 0, 0}, {2, 0, 0}, 100, ~0, QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, row.a);
    EXPECT_EQ(hits[1].collider, row.b);
    EXPECT_EQ(hits[2].collider, row.c);
    // A's near face is 4.5 away, so 4.4 falls just short and 4.6 just reaches it.
    EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 4.4f));
    EXPECT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 4.6f));
    EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {0, 0, 0}, 100)) << "no direction, no hit";
}

TEST(Queries, DefaultRaycastMaskSkipsIgnoreRaycastLayer) {
    Row row;
    row.a->gameObject().SetLayer(Engine::LayerMask::NameToLayer("Ignore Raycast"));
    Engine::RaycastHit hit;
    // Passes no mask, so the default one applies. The ray goes through A and stops at B, which
    // also shows that the default trigger option accepts triggers.
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, row.b);
    // A name that no layer has adds no bit and does not spoil the others: 1 + 16 = 17.
    EXPECT_EQ(Engine::LayerMask::GetMask({"Default", "Water", "NoSuchLayer"}), (1 << 0) | (1 << 4));
}

}  // namespace

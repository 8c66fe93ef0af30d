// Agents walking the yard: around obstacles to their destination, stopping within their stopping
// distance, keeping apart from each other, and the agent controls game code uses.
#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "nav_test_support.h"
#include "support/log_capture.h"

namespace {

using namespace NavTesting;
using Engine::NavMeshAgent;

// Both kinds put the same 6 x 2 x 1 box at (0, 1, 0); the value picks which component makes the
// mesh avoid it, so one set of expectations covers both.
enum class WallKind { Obstacle, StaticCollider };

class AroundAWall : public ::testing::TestWithParam<WallKind> {};

// A 6 m wide, 1 m deep wall across the straight line from (0, 0, -5) to (0, 0, 5).
TEST_P(AroundAWall, WalksAroundToItsDestination) {
    Yard yard;
    auto* wall = Engine::GameObject::Create("Wall");
    wall->transform().SetPosition({0, 1, 0});
    if (GetParam() == WallKind::Obstacle) {
        wall->AddComponent<Engine::NavMeshObstacle>()->size = {6, 2, 1};
    } else {
        wall->AddComponent<Engine::BoxCollider>()->SetSize({6, 2, 1});
    }
    yard.Frame();  // the mesh is built with the wall in it
    NavMeshAgent* agent = yard.Agent("Walker", {0, 0, -5});
    agent->stoppingDistance = 0.5f;
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));

    // -1 marks the first distance as not measured yet, and starting previous at infinity keeps the
    // first reading from counting as an increase.
    float firstRemaining = -1, previous = std::numeric_limits<float>::infinity();
    int increases = 0, frames = 0;
    glm::vec3 last = agent->transform().position();
    float walked = 0;
    // A step is 1/60 s, so 60 * 20 frames give the walk 20 s. The loop ends early on arrival,
    // which leaves frames as the walking time used below.
    for (; frames < 60 * 20 && !Arrived(*agent); ++frames) {
        yard.Frame();
        const glm::vec3 p = agent->transform().position();
        walked += Flat(p, last);
        last = p;
        // The bounds are the wall's own half sizes, 6 / 2 and 1 / 2, without the agent's radius,
        // so this fails when the agent's centre is inside the wall itself.
        ASSERT_FALSE(std::abs(p.x) < 3.0f && std::abs(p.z) < 0.5f) << "walked through the wall at frame " << frames;
        if (agent->hasPath()) {
            const float r = agent->remainingDistance();
            if (firstRemaining < 0) firstRemaining = r;
            // The comparison adds 0 or 1. Growth of up to 5 cm between frames is tolerated as
            // measuring noise; anything more counts against the walk.
            increases += r > previous + 0.05f;
            previous = r;
        }
    }
    ASSERT_TRUE(Arrived(*agent)) << "not there after 20 s";
    // Around the end of the wall (3 m out plus the radius) and back: well over the straight 10 m.
    EXPECT_GT(firstRemaining, 12.0f);
    // The upper bound catches a needless detour: two legs of 5.3 m and 2 m along the wall's end
    // make about 12.6 m.
    EXPECT_LT(firstRemaining, 14.5f);
    EXPECT_EQ(increases, 0) << "the remaining distance only falls";
    EXPECT_LE(agent->remainingDistance(), 0.5f);
    // The agent must halt at the edge of the stopping distance, 0.4 to 0.6 m from the target,
    // rather than walk on to the point itself.
    EXPECT_NEAR(Flat(agent->transform().position(), {0, 0, 5}), 0.5f, 0.1f);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(agent->hasPath());
    // The walk ends half a metre early, so about 12.6 - 0.5 = 12.1 m is covered; 11.5 leaves some
    // room for cut corners.
    EXPECT_GT(walked, 11.5f);
    // At 3.5 m/s the walk takes 13 m / 3.5 = about 4 s.
    EXPECT_NEAR(frames / 60.0f, 4.0f, 1.2f);
}

INSTANTIATE_TEST_SUITE_P(Walls, AroundAWall, ::testing::Values(WallKind::Obstacle, WallKind::StaticCollider));

TEST(NavMeshAgent, ZeroStoppingDistanceEndsExactlyOnTheDestination) {
    Yard yard;
    NavMeshAgent* agent = yard.Agent("Walker", {-4, 0, 0});
    ASSERT_TRUE(agent->SetDestination({4, 0, 2}));
    // Planning may not be finished when SetDestination returns, so either state is accepted here,
    // but having neither would mean the request was lost.
    EXPECT_TRUE(agent->pathPending() || agent->hasPath());
    for (int i = 0; i < 60 * 10 && !Arrived(*agent); ++i) yard.Frame();
    ASSERT_TRUE(Arrived(*agent));
    EXPECT_NEAR(Flat(agent->transform().position(), {4, 0, 2}), 0.0f, 1e-3f);
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.02f) << "feet on the ground, not a cell above it";
    // With a stopping distance of 0, Arrived holds only once the remaining distance is no more
    // than 0, so an exact comparison is right here.
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_NEAR(agent->destination().x, 4.0f, 1e-3f);
}

struct CrossingCase {
    const char* label;
    glm::vec3 fromA, toA, fromB, toB;
};

class Crossing : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(Crossing, AgentsDoNotOverlap) {
    const CrossingCase& tc = GetParam();
    Yard yard;
    NavMeshAgent* a = yard.Agent("A", tc.fromA);
    NavMeshAgent* b = yard.Agent("B", tc.fromB);
    a->stoppingDistance = b->stoppingDistance = 0.2f;
    ASSERT_TRUE(a->SetDestination(tc.toA));
    ASSERT_TRUE(b->SetDestination(tc.toB));
    float closest = std::numeric_limits<float>::infinity();
    // The loop goes on until both have arrived at once, so the distance is still measured while
    // one stands at its goal and the other walks past.
    for (int i = 0; i < 60 * 15 && !(Arrived(*a) && Arrived(*b)); ++i) {
        yard.Frame();
        closest = std::min(closest, Flat(a->transform().position(), b->transform().position()));
    }
    EXPECT_TRUE(Arrived(*a)) << tc.label;
    EXPECT_TRUE(Arrived(*b)) << tc.label;
    // Two radii of 0.5: centres stay (almost) a metre apart.
    EXPECT_GE(closest, 0.9f) << tc.label;
}

// Head on, the two lines lie 5 cm apart, so the agents are not exact mirror images of each other.
// At right angles both lines cross at the origin, 5 m from either start, so equal speeds bring the
// agents there together.
INSTANTIATE_TEST_SUITE_P(Paths, Crossing,
                         ::testing::Values(CrossingCase{"head on", {-5, 0, 0}, {5, 0, 0}, {5, 0, 0.05f}, {-5, 0, 0.05f}},
                                           CrossingCase{"at right angles", {-5, 0, 0}, {5, 0, 0}, {0, 0, -5}, {0, 0, 5}}));

TEST(NavMeshAgent, ManyAgentsThroughAGapKeepApart) {
    Yard yard;
    auto* left = Engine::GameObject::Create("Left");
    // A 9 m wide block centred on x = -5.5 covers -10 to -1, and its twin covers 1 to 10. Together
    // they close the yard except for the 2 m between them.
    left->transform().SetPosition({-5.5f, 1, 0});
    left->AddComponent<Engine::NavMeshObstacle>()->size = {9, 2, 1};
    auto* right = Engine::GameObject::Create("Right");
    right->transform().SetPosition({5.5f, 1, 0});
    right->AddComponent<Engine::NavMeshObstacle>()->size = {9, 2, 1};
    yard.Frame();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        // The starts are at x = -5, -3, -1, 1, 3 and 5, two metres apart, so any closeness
        // measured later comes from crowding at the gap.
        const float x = -5.0f + 2.0f * i;
        agents.push_back(yard.Agent("A", {x, 0, -6}, 0.4f));
        agents.back()->stoppingDistance = 0.3f;
        ASSERT_TRUE(agents.back()->SetDestination({x, 0, 6}));
    }
    float closest = std::numeric_limits<float>::infinity();
    int arrived = 0;
    for (int frame = 0; frame < 60 * 30 && arrived < 6; ++frame) {
        yard.Frame();
        // The count starts afresh in each frame, so the loop ends early only when all six count as
        // arrived in the same frame. An agent pushed off its goal by a later one is not counted
        // twice.
        arrived = 0;
        for (size_t i = 0; i < agents.size(); ++i) {
            arrived += Arrived(*agents[i]);
            // Starting at i + 1 visits each pair once and never compares an agent with itself: 15
            // pairs for six agents.
            for (size_t j = i + 1; j < agents.size(); ++j) {
                closest = std::min(closest, Flat(agents[i]->transform().position(), agents[j]->transform().position()));
            }
        }
    }
    EXPECT_EQ(arrived, 6) << "all through the 2 m gap";
    // Two radii of 0.4 make 0.8 m between centres. A tenth of that may be lost in the crush, which
    // puts the limit at 0.72 m.
    EXPECT_GE(closest, 0.8f * 0.9f);
}

TEST(NavMeshAgent, StoppedAgentHoldsItsPlaceAndGoesOnWhenReleased) {
    Yard yard;
    NavMeshAgent* agent = yard.Agent("Walker", {-4, 0, 0});
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    // Half a second of walking first, so that the stop has to brake a moving agent.
    for (int i = 0; i < 30; ++i) yard.Frame();
    agent->SetIsStopped(true);
    for (int i = 0; i < 60; ++i) yard.Frame();  // it brakes (8 m/s² from 3.5 m/s) within half a second
    // The place is taken after the full second of braking, so the comparison below measures drift
    // while standing, not the braking distance.
    const glm::vec3 held = agent->transform().position();
    for (int i = 0; i < 30; ++i) yard.Frame();
    EXPECT_NEAR(Flat(agent->transform().position(), held), 0.0f, 1e-3f);
    // Stopping must not drop the path: the release below gives no new destination, so the agent
    // can go on only with the one it kept.
    EXPECT_TRUE(agent->hasPath());
    agent->SetIsStopped(false);
    for (int i = 0; i < 60 * 5 && !Arrived(*agent); ++i) yard.Frame();
    EXPECT_TRUE(Arrived(*agent));
}

// A staff upgrade raises the speed of a worker who is already walking.
TEST(NavMeshAgent, SpeedSetWhileWalkingCountsAtOnce) {
    Yard yard;
    NavMeshAgent* agent = yard.Agent("Walker", {-8, 0, 0});
    agent->speed = 1;
    // With this acceleration the change from 1 to 4 m/s takes 3 / 100 = 0.03 s, about two frames,
    // so the ramp hardly shows in the distance measured below.
    agent->acceleration = 100;
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    for (int i = 0; i < 60; ++i) yard.Frame();
    const float before = agent->transform().position().x;
    agent->speed = 4;
    for (int i = 0; i < 60; ++i) yard.Frame();
    // One second at 4 m/s gives 4 m. The agent is then near x = -3, still far from the goal at 8,
    // so slowing down for arrival does not distort the figure.
    EXPECT_NEAR(agent->transform().position().x - before, 4.0f, 0.2f);
    EXPECT_NEAR(glm::length(agent->velocity()), 4.0f, 0.05f);
}

TEST(NavMeshAgent, WarpMovesAndForgetsThePath) {
    Yard yard;
    NavMeshAgent* agent = yard.Agent("Walker", {-4, 0, 0});
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    yard.Frame();
    ASSERT_TRUE(agent->Warp({2, 0, 3}));
    // Checked before another frame runs: Warp itself drops the path. The frame after it then shows
    // that no leftover movement carries the agent away.
    EXPECT_FALSE(agent->hasPath());
    yard.Frame();
    EXPECT_NEAR(Flat(agent->transform().position(), {2, 0, 3}), 0.0f, 1e-3f);
    EXPECT_FALSE(agent->Warp({100, 0, 100})) << "off the mesh";
    // The refused warp does not leave the agent where it was on the mesh; it is off the mesh
    // afterwards, which the next destination relies on to fail.
    EXPECT_FALSE(agent->isOnNavMesh());
    // The capture must exist before the failing call, so that it sees the error which goes with
    // the false result.
    Testing::LogCapture log;
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "SetDestination"));
}

TEST(NavMeshAgent, MovingTheTransformPlacesTheAgentThere) {
    Yard yard;
    NavMeshAgent* agent = yard.Agent("Walker", {-4, 0, 0});
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    yard.Frame();
    agent->transform().SetPosition({0, 0, 4});  // a spawn point, as pools do
    yard.Frame();
    // The limit is 0.2 m and not zero because the agent may already have walked a little from its
    // new place during this frame.
    EXPECT_LT(Flat(agent->transform().position(), {0, 0, 4}), 0.2f);
    // No new SetDestination is given. Unlike Warp, moving the transform leaves the destination in
    // force, and the walk continues from the new place.
    for (int i = 0; i < 60 * 6 && !Arrived(*agent); ++i) yard.Frame();
    EXPECT_TRUE(Arrived(*agent)) << "and it still goes where it was sent";
}

TEST(NavMeshAgent, DisabledAgentLeavesTheCrowdAndComesBack) {
    Yard yard;
    NavMeshAgent* a = yard.Agent("A", {0, 0, 0});
    NavMeshAgent* b = yard.Agent("B", {-4, 0, 0});
    a->SetEnabled(false);
    // Disabling takes effect at once, without a frame in between; the same holds for enabling at
    // the end of the test.
    EXPECT_FALSE(a->isOnNavMesh());
    // B walks straight through where A stands: nobody to avoid.
    ASSERT_TRUE(b->SetDestination({4, 0, 0}));
    float maxOffLine = 0;
    for (int i = 0; i < 60 * 5 && !Arrived(*b); ++i) {
        yard.Frame();
        // B's straight line runs through A's place at the origin. If A were still avoided, B would
        // have to leave z = 0 by far more than the 5 cm allowed.
        maxOffLine = std::max(maxOffLine, std::abs(b->transform().position().z));
    }
    EXPECT_LT(maxOffLine, 0.05f);
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST(NavMeshAgent, TurnsTowardsItsWalkAtItsAngularSpeed) {
    Yard yard;
    NavMeshAgent* agent = yard.Agent("Walker", {0, 0, 0});
    agent->angularSpeed = 90;
    ASSERT_TRUE(agent->SetDestination({-6, 0, 0}));  // facing +z, walking -x: a 90 degree turn
    yard.Frame();
    yard.Frame();
    for (int i = 0; i < 30; ++i) yard.Frame();  // half a second: at most 45 degrees
    const glm::vec3 f = agent->transform().forward();
    // The agent first faces +z, so the z part of its unit forward vector is the cosine of the
    // angle turned. The clamp keeps a value rounded just past 1 from making acos return NaN.
    const float turned = glm::degrees(std::acos(std::clamp(f.z, -1.0f, 1.0f)));
    // Counting the two frames before, at most 32 / 60 * 90 = 48 degrees are possible, hence a
    // limit slightly above 45.
    EXPECT_LE(turned, 50.0f);
    EXPECT_GE(turned, 35.0f);
    for (int i = 0; i < 60; ++i) yard.Frame();
    EXPECT_NEAR(agent->transform().forward().x, -1.0f, 0.05f);
}

}  // namespace

namespace {

TEST(NavMeshAgent, ObstacleAppearingOnTheWayIsWalkedAround) {
    NavTesting::Yard yard;
    auto* gate = Engine::GameObject::Create("Gate");
    gate->transform().SetPosition({0, 1, 0});
    gate->AddComponent<Engine::NavMeshObstacle>()->size = {8, 2, 1};
    // While the gate is inactive the first plan can run straight along x = 0, so the agent sets
    // off on a line that the gate then cuts.
    gate->SetActive(false);
    Engine::NavMeshAgent* agent = yard.Agent("Walker", {0, 0, -6});
    agent->stoppingDistance = 0.3f;
    ASSERT_TRUE(agent->SetDestination({0, 0, 6}));
    for (int i = 0; i < 20; ++i) yard.Frame();
    gate->SetActive(true);  // the mesh is rebuilt at the next frame; the walk goes on around it
    // Counted from the gate's appearance, after 20 frames of walking. The straight 12 m would take
    // 12 / 3.5 = 3.4 s in full, so more than 3.5 s here shows a detour.
    int frames = 0;
    for (; frames < 60 * 20 && !NavTesting::Arrived(*agent); ++frames) {
        yard.Frame();
        const glm::vec3 p = agent->transform().position();
        ASSERT_FALSE(std::abs(p.x) < 4.0f && std::abs(p.z) < 0.5f) << "walked through the gate at frame " << frames;
    }
    EXPECT_TRUE(NavTesting::Arrived(*agent));
    EXPECT_GT(frames / 60.0f, 3.5f) << "the detour takes longer than the 12 m straight walk";
}

}  // namespace

namespace {

TEST(NavMeshAgent, SmallNudgeKeepsThePath) {
    NavTesting::Yard yard;
    Engine::NavMeshAgent* agent = yard.Agent("Walker", {-4, 0, 0});
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    for (int i = 0; i < 10; ++i) yard.Frame();
    ASSERT_TRUE(agent->hasPath());
    agent->transform().Translate({0, 0, 0.3f});  // pushed aside a little
    yard.Frame();
    EXPECT_TRUE(agent->hasPath());
    // The path must not merely come back after a new plan: nothing may be pending, so the nudge
    // was absorbed by the path already there.
    EXPECT_FALSE(agent->pathPending());
    // The nudge has to stand; an agent that wrote its old position back would be near z = 0 again.
    EXPECT_NEAR(agent->transform().position().z, 0.3f, 0.1f);
    for (int i = 0; i < 60 * 5 && !NavTesting::Arrived(*agent); ++i) yard.Frame();
    EXPECT_TRUE(NavTesting::Arrived(*agent));
}

}  // namespace

namespace {

// Staff carry a physics body (dynamic while they work) under their agent.
TEST(NavMeshAgent, AgentWithADynamicBodyStillArrives) {
    NavTesting::Yard yard;
    Engine::NavMeshAgent* agent = yard.Agent("Worker", {-4, 0, 0});
    auto* capsule = agent->gameObject().AddComponent<Engine::CapsuleCollider>();
    // The agent's origin is at its feet, so the capsule's centre is raised to keep the body above
    // the ground.
    capsule->SetCenter({0, 1, 0});
    auto* body = agent->gameObject().AddComponent<Engine::Rigidbody>();
    body->SetFreezeRotation(true);
    agent->stoppingDistance = 0.2f;
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    int frames = 0;
    for (; frames < 60 * 6 && !NavTesting::Arrived(*agent); ++frames) yard.Frame();
    EXPECT_TRUE(NavTesting::Arrived(*agent));
    // The 8 m take about 2.3 s at 3.5 m/s. Four seconds leave room for starting and braking, but
    // not for a body that keeps holding the agent back.
    EXPECT_LT(frames, 60 * 4);
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.05f) << "the body neither sinks nor floats";
}

}  // namespace

namespace {

// The remaining distance is kept between asks; it must follow every walk, new destination and
// nudge at once.
TEST(NavMeshAgent, RemainingDistanceFollowsWalksDestinationsAndNudges) {
    Yard yard;
    yard.Frame();
    NavMeshAgent* agent = yard.Agent("Walker", {-6, 0, 0});
    agent->speed = 3;
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    for (int i = 0; i < 30; ++i) yard.Frame();  // planned and at full speed
    ASSERT_TRUE(agent->hasPath());
    // Nothing stands in this yard, so the path is a straight line and the flat distance is an
    // independent measure to hold against the agent's own answer.
    auto straight = [&] { return Flat(agent->transform().position(), agent->destination()); };
    const float before = agent->remainingDistance();
    EXPECT_NEAR(before, straight(), 0.05f);
    EXPECT_EQ(agent->remainingDistance(), before) << "asked again without a change";

    yard.Frame();
    // 3 m/s for 1/60 s is 0.05 m. A kept value that was not refreshed after the step would give a
    // difference of 0 and fail.
    EXPECT_NEAR(before - agent->remainingDistance(), 3.0f / 60, 0.01f) << "one frame's walk";
    EXPECT_NEAR(agent->remainingDistance(), straight(), 0.05f);

    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    // A new plan may take a few frames; three are allowed, and the loop leaves as soon as nothing
    // is pending.
    for (int i = 0; i < 3 && agent->pathPending(); ++i) yard.Frame();
    ASSERT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), straight(), 0.1f) << "the new destination";

    // The push shortens the way by 0.5 m, five times the tolerance below, so an answer from before
    // the nudge cannot pass.
    agent->transform().SetPosition(agent->transform().position() + glm::vec3(0.5f, 0, 0));  // a nudge along
    yard.Frame();
    EXPECT_NEAR(agent->remainingDistance(), straight(), 0.1f) << "after the nudge";
}

// The arrival check asks whether the walk is within a distance without measuring the path while the
// agent is plainly further: its answer is the remaining distance's, frame by frame, near and far.
TEST(NavMeshAgent, RemainsWithinAnswersAsTheRemainingDistanceDoes) {
    Yard yard;
    auto* wall = Engine::GameObject::Create("Wall");
    wall->transform().SetPosition({0, 1, 0});
    wall->AddComponent<Engine::BoxCollider>()->SetSize({6, 2, 1});
    yard.Frame();
    NavMeshAgent* agent = yard.Agent("Walker", {1, 0, -4});
    agent->stoppingDistance = 0.3f;
    ASSERT_TRUE(agent->SetDestination({1, 0, 4}));
    const float distances[] = {0.0f, 0.3f, 1.0f, 2.5f, 6.0f, std::numeric_limits<float>::infinity()};
    int frames = 0, within = 0;
    for (; frames < 60 * 20 && !Arrived(*agent); ++frames) {
        yard.Frame();
        for (float d : distances) {
            // A remaining distance equal to d counts as within, and so does any distance for d =
            // infinity, even an infinite one.
            const bool expected = !(agent->remainingDistance() > d);
            ASSERT_EQ(agent->RemainsWithin(d), expected) << "at frame " << frames << " for " << d;
            within += expected;
        }
    }
    ASSERT_TRUE(Arrived(*agent));
    // The infinite distance alone adds one per frame, so a sum above the frame count proves that
    // finite distances were also answered with true.
    EXPECT_GT(within, frames) << "the near answers were asked too";
    EXPECT_TRUE(agent->RemainsWithin(agent->stoppingDistance));
}

// A walk given up on its last leg keeps the remaining distance its last step left, also when a
// tile of the mesh it was measured on is rebuilt before anyone asks.
TEST(NavMeshAgent, AWalkGivenUpKeepsItsLastRemainingDistanceThroughATileRebuild) {
    Yard yard;
    yard.Frame();
    NavMeshAgent* agent = yard.Agent("Walker", {-3, 0, 0});
    agent->speed = 2;
    ASSERT_TRUE(agent->SetDestination({3, 0, 0}));
    for (int i = 0; i < 40; ++i) yard.Frame();
    ASSERT_TRUE(agent->hasPath());
    // Asked before the tile is rebuilt: after 40 frames at 2 m/s the agent has gone at most 1.33 m
    // of its 6 m, so well over a metre remains.
    const float measured = agent->remainingDistance();
    ASSERT_GT(measured, 1.0f);
    auto& nav = Engine::NavigationWorld::Get();
    int x = 0, z = 0;
    ASSERT_TRUE(nav.TileAt(agent->transform().position(), x, z));
    // The order matters: the tile under the agent is replaced first and the path given up after
    // that, with no question about the distance in between.
    ASSERT_TRUE(nav.RebuildTile(x, z));
    agent->ResetPath();
    EXPECT_EQ(agent->remainingDistance(), measured);
    // A centimetre less is refused and the exact value accepted, so RemainsWithin must answer from
    // the same kept distance.
    EXPECT_FALSE(agent->RemainsWithin(measured - 0.01f));
    EXPECT_TRUE(agent->RemainsWithin(measured));
}

}  // namespace

// The crowd is made small and doubles when full: agents beyond its first room are taken on, and
// the ones already walking when it grows walk on to where they were going.
TEST(NavMeshAgent, ACrowdBeyondItsFirstRoomTakesEveryAgentAndTheWalkersArrive) {
    Yard yard;
    yard.Frame();
    std::vector<NavMeshAgent*> walkers;
    for (int i = 0; i < 4; ++i) {
        // The walkers' lanes are at x = -8.5, -6.5, -4.5 and -2.5, three metres or more from the
        // nearest standing column at 0.5.
        const float x = -8.5f + 2.0f * i;
        walkers.push_back(yard.Agent("Walker", {x, 0, -8}, 0.3f));
        walkers.back()->stoppingDistance = 0.3f;
        ASSERT_TRUE(walkers.back()->SetDestination({x, 0, 8}));
    }
    for (int i = 0; i < 20; ++i) yard.Frame();
    // Then a standing crowd of 150 more beside their way.
    std::vector<NavMeshAgent*> standing;
    for (int i = 0; i < 150; ++i) {
        // Ten columns from x = 0.5 to 9.5 and fifteen rows from z = -7 to 7, a metre apart; the
        // integer division i / 10 gives the row.
        standing.push_back(yard.Agent("Standing", {0.5f + 1.0f * (i % 10), 0, -7.0f + 1.0f * (i / 10)}, 0.2f));
    }
    for (const NavMeshAgent* a : standing) EXPECT_TRUE(a->isOnNavMesh());
    // No frame has run since the newcomers were added, so this looks at the walkers right after
    // the crowd grew. A path being planned again is as good as one that was kept.
    for (const NavMeshAgent* a : walkers) EXPECT_TRUE(a->isOnNavMesh() && (a->pathPending() || a->hasPath()));
    int arrived = 0;
    for (int frame = 0; frame < 60 * 60 && arrived < 4; ++frame) {
        yard.Frame();
        arrived = 0;
        for (const NavMeshAgent* a : walkers) arrived += Arrived(*a);
    }
    EXPECT_EQ(arrived, 4);
    for (size_t i = 0; i < walkers.size(); ++i) {
        // The goal is worked out again from the index, so a walker that ended up at a neighbour's
        // goal, 2 m away, would fail.
        EXPECT_LT(Flat(walkers[i]->transform().position(), {-8.5f + 2.0f * static_cast<float>(i), 0, 8}), 0.5f);
    }
}

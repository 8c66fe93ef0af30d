// The gas station site's navigation mesh following what the site shows: a building that an unlock
// brings up is carved out within a frame or two, people walk around it, one standing where it rises
// is put beside it, and the ground is walkable again when the building goes.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_world.h"
#include "engine/physics/collider.h"
#include "station_world.h"

namespace {

using StationTesting::StationWorld;

// An open stretch of the forecourt in front of the shop and the pump islands.
constexpr glm::vec3 kSpot{3, 0, 12};
constexpr float kHalf = 2.0f;  // the building is 4 x 4 m

bool InFootprint(const glm::vec3& p, float margin = 0) {
    return std::abs(p.x - kSpot.x) < kHalf + margin && std::abs(p.z - kSpot.z) < kHalf + margin;
}

float PathLength(const glm::vec3& from, const glm::vec3& to, Engine::NavMeshPath& path) {
    if (!Engine::NavMesh::CalculatePath(from, to, Engine::NavMesh::AllAreas, path)) return -1;
    float length = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) length += glm::length(path.corners[i] - path.corners[i - 1]);
    return length;
}

bool Arrived(const Engine::NavMeshAgent& a) {
    return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance && (!a.hasPath() || a.velocity() == glm::vec3(0.0f));
}

struct Site : StationWorld {
    Engine::GameObject* building = nullptr;
    Site() {
        // As an unlock shows it: a hidden root whose walls are a solid static collider.
        building = Engine::GameObject::Create("CarWash");
        building->transform().SetPosition(kSpot);
        auto* walls = Engine::GameObject::Create("Walls");
        walls->transform().SetParent(&building->transform(), false);
        auto* box = walls->AddComponent<Engine::BoxCollider>();
        box->SetSize({2 * kHalf, 3, 2 * kHalf});
        box->SetCenter({0, 1.5f, 0});
        building->SetActive(false);
        Frames(2);
    }
    Engine::NavMeshAgent* Walker(const char* name, glm::vec3 at) {
        auto* go = Engine::GameObject::Create(name);
        go->transform().SetPosition(at);
        auto* agent = go->AddComponent<Engine::NavMeshAgent>();
        agent->radius = 0.35f;
        agent->speed = 3.5f;
        agent->stoppingDistance = 0.3f;
        return agent;
    }
};

TEST(SiteNavigation, ABuildingShownByAnUnlockIsWalkedAroundAndWalkableAgainWhenHidden) {
    Site site;
    auto& world = Engine::NavigationWorld::Get();
    ASSERT_TRUE(world.IsBuilt());
    const glm::vec3 from = kSpot - glm::vec3(0, 0, 3.5f), to = kSpot + glm::vec3(0, 0, 3.5f);
    Engine::NavMeshPath path;
    Engine::NavMeshHit hit;
    ASSERT_NEAR(PathLength(from, to, path), 7.0f, 0.2f) << "straight across the open forecourt";
    ASSERT_TRUE(Engine::NavMesh::SamplePosition(kSpot, hit, 0.3f));

    Engine::NavMeshAgent* walker = site.Walker("Walker", from - glm::vec3(0, 0, 0.5f));
    Engine::NavMeshAgent* standing = site.Walker("Standing", kSpot + glm::vec3(0.5f, 0, 0.5f));
    site.Frames(2);
    ASSERT_TRUE(walker->SetDestination(to));
    site.Frames(10);  // under way

    site.building->SetActive(true);
    site.Frames(2);
    EXPECT_EQ(world.dirtyTileCount(), 0u) << "carved within two frames, with no query asking for it";
    EXPECT_GT(world.tileCount(), 1u);
    EXPECT_FALSE(Engine::NavMesh::SamplePosition(kSpot, hit, 1.0f)) << "the building's middle is not walkable";
    const float around = PathLength(from, to, path);
    EXPECT_EQ(path.status, Engine::NavMeshPathStatus::PathComplete);
    EXPECT_GT(around, 8.5f) << "the way goes around the building";
    for (const glm::vec3& c : path.corners) EXPECT_FALSE(InFootprint(c)) << c.x << ", " << c.z;
    ASSERT_TRUE(standing->isOnNavMesh()) << "the one standing there is kept on the mesh";
    EXPECT_FALSE(InFootprint(standing->transform().position())) << "and put beside the building";

    int frames = 0;
    for (; frames < 60 * 15 && !Arrived(*walker); ++frames) {
        site.Frames(1);
        ASSERT_FALSE(InFootprint(walker->transform().position(), -0.1f)) << "walked into the building at frame " << frames;
    }
    EXPECT_TRUE(Arrived(*walker)) << "arrived around the building";

    site.building->SetActive(false);
    site.Frames(2);
    EXPECT_EQ(world.dirtyTileCount(), 0u);
    EXPECT_TRUE(Engine::NavMesh::SamplePosition(kSpot, hit, 0.3f)) << "walkable again";
    EXPECT_NEAR(PathLength(from, to, path), 7.0f, 0.2f) << "straight across again";
}

}  // namespace

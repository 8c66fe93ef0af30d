// The shop's walking customers on the site with every building standing: they are sent only to the
// exits that can still be walked to, and every walker goes back to its pool, round after round (none
// is left standing on the forecourt where a building cut its walkway).
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "buying_run.h"
#include "engine/nav/nav_mesh.h"
#include "game/core/station/customer_in_store.h"
#include "game/core/station/station_manager.h"
#include "game/core/station/store.h"
#include "support/temp_dir.h"

namespace {

using namespace BuyingTesting;

const char* const kBuyable[] = {"BuyableZone_Pump3",    "BuyableZone_Pump4",    "BuyableZone_CarWash",
                                "BuyableZone_Restaurant", "BuyableZone_Mechanic", "BuyableZone_Vending",
                                "BuyableZone_Charger"};
const char* const kExits[] = {"ExitSouthWest", "ExitSouth", "ExitSouthEast"};

void BuyEverything(GameRun& run) {
    run.StandAt({0, 0, -2.5f});  // clear of every building
    for (const char* zone : kBuyable) run.Zone(zone).Buy(true);
    run.Frames(3);
}

glm::vec3 PointOf(const std::string& name) {
    Engine::GameObject* go = GameRun::Child("Store", name);
    EXPECT_NE(go, nullptr) << name;
    return go ? go->transform().position() : glm::vec3(0.0f);
}

std::vector<CustomerInStore*> WalkersOut() {
    std::vector<CustomerInStore*> out;
    for (CustomerInStore* c : Engine::FindObjectsOfType<CustomerInStore>())
        if (c->gameObject().activeInHierarchy()) out.push_back(c);
    return out;
}

// The length of the walkway on foot from `from` to `to` falls short of `to` by this much.
float Shortfall(glm::vec3 from, glm::vec3 to) {
    Engine::NavMeshPath path;
    if (!Engine::NavMesh::CalculatePath(from, to, Engine::NavMesh::AllAreas, path) || path.corners.empty()) return 1e9f;
    const glm::vec3 end = path.corners.back();
    return glm::length(glm::vec2(end.x - to.x, end.z - to.z));
}

std::set<std::string> ExitsPicked(const Store& store, int picks) {
    std::set<std::string> names;
    for (int i = 0; i < picks; ++i) {
        const Engine::Transform* exit = store.GetExitPoint();
        if (exit) names.insert(exit->gameObject().name());
    }
    return names;
}

TEST(StoreWalkers, WalkersAreSentOnlyToExitsTheirWalkwayStillReaches) {
    Testing::TempDir saves("forecourt-store-walkers");
    GameRun run(saves.path());
    const Store* store = Engine::FindObjectOfType<Store>();
    ASSERT_NE(store, nullptr);
    const glm::vec3 door = PointOf("ShopDoor");
    // On the bare site every exit is open.
    for (const char* exit : kExits) EXPECT_LT(Shortfall(door, PointOf(exit)), Store::ExitReach) << exit;
    EXPECT_EQ(ExitsPicked(*store, 200), std::set<std::string>(std::begin(kExits), std::end(kExits)));

    // With every building standing the site keeps every exit open ...
    BuyEverything(run);
    for (const char* exit : kExits) {
        EXPECT_LT(Shortfall(door, PointOf(exit)), Store::ExitReach) << exit;
        EXPECT_LT(Shortfall(PointOf(exit), door), Store::ExitReach) << exit << " back to the door";
    }
    EXPECT_EQ(ExitsPicked(*store, 200), std::set<std::string>(std::begin(kExits), std::end(kExits)));

    // ... and an exit that ends up walled in (here: set in the service bay's corner behind the
    // charger's yard, where the south-west one once stood) is no longer picked; the others still are.
    GameRun::Child("Store", "ExitSouthWest")->transform().SetPosition({-12.5f, 0, -6.4f});
    EXPECT_GE(Shortfall(door, PointOf("ExitSouthWest")), CustomerInStore::ArrivalDistance);
    const std::set<std::string> picked = ExitsPicked(*store, 200);
    EXPECT_EQ(picked, (std::set<std::string>{"ExitSouth", "ExitSouthEast"}));
}

TEST(StoreWalkers, OnTheFullyBuiltSiteEveryWalkerGoesBackToItsPoolRoundAfterRound) {
    Testing::TempDir saves("forecourt-store-walkers");
    GameRun run(saves.path());
    BuyEverything(run);
    StationManager* station = StationManager::Instance();
    ASSERT_NE(station, nullptr);
    station->SetSpawnCustomerInStoreActive(false);  // only the walkers this test sends
    size_t poolSize = 0;
    constexpr int kRounds = 4;
    constexpr int kWalkersPerRound = 12;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kWalkersPerRound; ++i) {
            ASSERT_TRUE(station->SpawnCustomerInStore()) << "round " << round;
            run.Frames(20);
        }
        for (int f = 0; f < 60 * 90 && !WalkersOut().empty(); ++f) run.Frames(1);
        const std::vector<CustomerInStore*> left = WalkersOut();
        for (CustomerInStore* c : left) {
            const glm::vec3 p = c->Body()->position();
            ADD_FAILURE() << "round " << round << ": a walker still out at " << p.x << "," << p.z << ", bound for "
                          << c->Destination().x << "," << c->Destination().z;
        }
        ASSERT_TRUE(left.empty());
        const size_t pooled = Engine::FindObjectsOfType<CustomerInStore>(true).size();
        if (round == 0) poolSize = pooled;
        EXPECT_EQ(pooled, poolSize) << "round " << round << ": walkers given back are taken again, the pool stays";
    }
}

TEST(StoreWalkers, WalkersOnTheirWayWhenEverythingIsBuiltStillGoBackToTheirPool) {
    Testing::TempDir saves("forecourt-store-walkers");
    GameRun run(saves.path());
    StationManager* station = StationManager::Instance();
    ASSERT_NE(station, nullptr);
    station->SetSpawnCustomerInStoreActive(false);
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(station->SpawnCustomerInStore());
        run.Frames(30);
    }
    BuyEverything(run);  // the garage and the charger yard rise across some of their walkways
    for (int f = 0; f < 60 * 120 && !WalkersOut().empty(); ++f) run.Frames(1);
    for (CustomerInStore* c : WalkersOut()) {
        const glm::vec3 p = c->Body()->position();
        ADD_FAILURE() << "a walker still out at " << p.x << "," << p.z << ", bound for " << c->Destination().x << ","
                      << c->Destination().z;
    }
}

}  // namespace

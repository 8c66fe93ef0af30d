// The site's buy patches as a player meets them: each one reachable on foot from where the player
// starts, each building carved out of the walkways once it stands (with every other building
// standing too), and the electric charger serving an electric car onto its own pile.
#include <gtest/gtest.h>

#include <string>

#include "buying_run.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/nav/navigation_world.h"
#include "game/core/station/customer_in_vehicle.h"
#include "game/core/station/station_manager.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_zone.h"
#include "game/core/zones/money_zone.h"
#include "game/core/zones/unlocked_zone.h"
#include "support/temp_dir.h"

namespace {

using namespace BuyingTesting;

struct SitePatch {
    const char* zone;      // the BuyableZone whose patch (or activator) the player stands on
    const char* building;  // the zone it opens, whose built content stands when bought
};

const SitePatch kPatches[] = {
    {"BuyableZone_Pump3", "GasZone_Pump3"},         {"BuyableZone_Pump4", "GasZone_Pump4"},
    {"BuyableZone_CarWash", "NewZone_CarWash"},     {"BuyableZone_Restaurant", "NewZone_Restaurant"},
    {"BuyableZone_Mechanic", "NewZone_Mechanic"},   {"BuyableZone_Vending", "NewZone_Vending"},
    {"BuyableZone_Charger", "GasZone_Charger"},
};

glm::vec3 PositionOf(const std::string& name) {
    Engine::GameObject* go = Engine::GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? go->transform().position() : glm::vec3(0.0f);
}

// A path on foot from `from` that ends on the spot (within half a metre).
bool Reachable(glm::vec3 from, glm::vec3 spot) {
    Engine::NavMeshPath path;
    if (!Engine::NavMesh::CalculatePath(from, spot, Engine::NavMesh::AllAreas, path)) return false;
    if (path.status != Engine::NavMeshPathStatus::PathComplete || path.corners.empty()) return false;
    const glm::vec3 end = path.corners.back();
    return glm::length(glm::vec2(end.x - spot.x, end.z - spot.z)) < 0.5f;
}

bool Walkable(glm::vec3 p, float within) {
    Engine::NavMeshHit hit;
    return Engine::NavMesh::SamplePosition(p, hit, within);
}

TEST(SiteBuying, EveryPatchIsReachableOnFootAndEveryBuildingIsCarvedOut) {
    Testing::TempDir saves("forecourt-site");
    GameRun run(saves.path());
    ASSERT_TRUE(Engine::NavigationWorld::Get().IsBuilt());
    const glm::vec3 start = run.PlayerPosition();
    for (const SitePatch& p : kPatches) {
        const glm::vec3 patch = PositionOf(p.zone);
        const glm::vec3 building = PositionOf(p.building);
        EXPECT_TRUE(Reachable(start, patch)) << p.zone;
        EXPECT_TRUE(Walkable(building, 0.3f)) << p.building << ": open ground before it is bought";
        EXPECT_FALSE(run.Zone(p.zone).IsBuyed()) << p.zone;
    }
    run.StandAt({0, 0, -2.5f});  // clear of every building
    for (const SitePatch& p : kPatches) run.Zone(p.zone).Buy(true);
    run.Frames(3);
    for (const SitePatch& p : kPatches) {
        EXPECT_TRUE(run.Zone(p.zone).Zone()->Unlocked) << p.building;
        EXPECT_FALSE(Walkable(PositionOf(p.building), 0.3f)) << p.building << ": the building is no walkway";
        // The spot in front of it, where its patch was, can still be walked to with everything built.
        EXPECT_TRUE(Reachable(run.PlayerPosition(), PositionOf(p.zone))) << p.zone;
    }
}

// What a player and the shoppers use around the buildings stays usable with every building
// standing: no truck pad under a wall (a pad half inside the car wash could barely be stood on),
// and the shoppers' doors and edge points on open, connected ground (a point inside a building
// sent shoppers walking into its wall, or made them appear inside it).
TEST(SiteBuying, WithEveryBuildingStandingThePadsAndTheShoppersPointsStayOnOpenGround) {
    Testing::TempDir saves("forecourt-site");
    GameRun run(saves.path());
    run.StandAt({0, 0, -2.5f});
    for (const SitePatch& p : kPatches) run.Zone(p.zone).Buy(true);
    run.Frames(3);

    for (const char* pad : {"CallTruckPad", "FreeTruckPad", "CallElectricTruckPad", "FreeElectricTruckPad"}) {
        Engine::GameObject* go = Engine::GameObject::Find(pad);
        ASSERT_NE(go, nullptr) << pad;
        ASSERT_TRUE(go->activeInHierarchy()) << pad;
        auto* box = go->GetComponent<Engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << pad;
        // The pad's own volume above the ground, a hair inside its edges.
        const glm::vec3 centre = go->transform().TransformPoint(box->center()) + glm::vec3(0, 0.1f, 0);
        const glm::vec3 half = box->size() * 0.5f - glm::vec3(0.05f, 0.1f, 0.05f);
        for (Engine::Collider* hit : Engine::Physics::OverlapBox(centre, half, go->transform().rotation(),
                                                                Engine::LayerMask::AllLayers,
                                                                Engine::QueryTriggerInteraction::Ignore)) {
            ADD_FAILURE() << pad << " lies under " << hit->gameObject().name();
        }
        EXPECT_TRUE(Reachable(run.PlayerPosition(), go->transform().position())) << pad;
    }
    const glm::vec3 door = PositionOf("ShopDoor");
    EXPECT_TRUE(Walkable(door, 0.3f));
    for (const char* point : {"ExitSouthWest", "ExitSouth", "ExitSouthEast"}) {
        EXPECT_TRUE(Walkable(PositionOf(point), 0.3f)) << point;
        EXPECT_TRUE(Reachable(door, PositionOf(point))) << point;
    }
}

TEST(SiteBuying, PatchPricesRiseAlongTheCurveAndTheRemoteSettingsReplaceThem) {
    struct Case {
        const char* zone;
        int cost;
        BuyablePayType payType;
    };
    const Case cases[] = {
        {"BuyableZone_Pump3", 300, BuyablePayType::Money},      {"BuyableZone_Pump4", 450, BuyablePayType::Money},
        {"BuyableZone_Restaurant", 675, BuyablePayType::Money}, {"BuyableZone_Mechanic", 1000, BuyablePayType::Money},
        {"BuyableZone_Vending", 450, BuyablePayType::Rewarded}, {"BuyableZone_CarWash", 0, BuyablePayType::None},
        {"BuyableZone_Charger", 10, BuyablePayType::Star},
    };
    {
        Testing::TempDir saves("forecourt-site");
        GameRun run(saves.path());
        for (const Case& c : cases) {
            EXPECT_EQ(run.Zone(c.zone).Cost(), c.cost) << c.zone;
            EXPECT_EQ(run.Zone(c.zone).PayType(), c.payType) << c.zone;
        }
    }
    Testing::TempDir saves("forecourt-site");
    GameRun run(saves.path(), R"({"BuyableZone_BuyCost_Id_42": 900, "BuyableZone_UseOwnPayType_Id_41": true,
                                  "BuyableZone_PayType_Id_41": 2})");
    EXPECT_EQ(run.Zone("BuyableZone_Restaurant").Cost(), 900);
    EXPECT_EQ(run.Zone("BuyableZone_Vending").PayType(), BuyablePayType::Money);
    // Paid in money, the vending machine shows its money patch instead of the ad pad.
    run.Zone("BuyableZone_Vending").ActivateBuyableZone(true, false);
    EXPECT_TRUE(GameRun::Child("BuyableZone_Vending", "Patches_Vending")->transform().Find("BuyPatch_Vending")
                    ->gameObject().activeSelf());
    EXPECT_FALSE(GameRun::Child("BuyableZone_Vending", "Patches_Vending")->transform().Find("RewardPatch_Vending")
                     ->gameObject().activeSelf());
}

TEST(SiteBuying, TheBoughtChargerServesAnElectricCarOntoItsOwnPile) {
    Testing::TempDir saves("forecourt-site");
    GameRun run(saves.path());
    auto* charger = Engine::GameObject::Find("GasZone_Charger")->GetComponent<GasZone>();
    ASSERT_NE(charger, nullptr);
    EXPECT_EQ(charger->Station(), StationType::Electric);
    run.Zone("BuyableZone_Charger").Buy(true);
    // Keep the petrol pumps' cars away so the lane is the charger's; the first hose lets cars come.
    for (const char* pump : {"GasZone_Pump1", "GasZone_Pump2"})
        Engine::GameObject::Find(pump)->GetComponent<UnlockedZone>()->Lock();
    StationManager::Instance()->OnHoseAttachedToGasTank();
    auto* pile = Engine::GameObject::Find("MoneyZone_Charger")->GetComponent<MoneyZone>();
    auto* tank = GameRun::Child("GasZone_Charger", "ChargerBuilt/ChargerTank")->GetComponent<GasTank>();
    ASSERT_NE(tank, nullptr);
    const float full = tank->CurrentGasAmount();
    bool electricCar = false;
    for (int i = 0; i < 60 * 90 && pile->MoneyCount() == 0; ++i) {
        run.Frames(1);
        if (CustomerInVehicle* c = charger->CurrentCustomerInZone())
            electricCar = electricCar || c->Type() == CharacterType::CustomerInCarElectric;
    }
    EXPECT_TRUE(electricCar) << "an electric car came to the charger";
    EXPECT_LT(tank->CurrentGasAmount(), full) << "it charged from the charger's own store";
    EXPECT_GT(pile->MoneyCount(), 0) << "and paid onto the charger's pile";
}

}  // namespace

// The station's customer schedule on the real site: spawn timers under exact frame steps, one spawn
// a frame, the VIP rule, the VIP slot of a visit and the pools at a scene change.
#include <set>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"
#include "game/core/characters/player.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/flow/level_load_manager.h"
#include "engine/input/input_system.h"
#include "game/core/station/area.h"
#include "library/control/touch_ui_controller.h"
#include "library/utils/event_manager.h"
#include "game/core/station/customer_in_store.h"
#include "game/core/station/station_site.h"
#include "game/core/station/vehicle.h"
#include "game/core/station/vehicle_model.h"
#include "game/core/zones/buyable_zone.h"
#include "support/set_fields.h"

namespace {

using namespace StationSiteTesting;
using Testing::SetFields;

// A solid box on the vehicles' layer: what a car standing at a spawn point looks like to the test.
Engine::GameObject* PlaceBlocker(const glm::vec3& at) {
    Engine::GameObject* go = Engine::GameObject::Create("Blocker");
    go->SetLayer(8);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<Engine::BoxCollider>();
    box->SetSize({1.9f, 1.6f, 4.2f});
    return go;
}

// Frame (1-based) at which the pump's first vehicle is sent, stepping dt; -1 within `limit` frames.
int FirstSpawnFrame(StationSite& s, GasZone& pump, float dt, int limit) {
    // Steps one frame at a time so that the result is the exact frame of the send. The pump has to
    // start with a count of 0, or the first frame would be returned at once.
    for (int frame = 1; frame <= limit; ++frame) {
        s.Frames(1, dt);
        if (pump.SpawnedVehicleCount > 0) return frame;
    }
    return -1;
}

TEST(SpawnSchedule, ATimerFiresPastOneSecondAndNotBeforeItsSixthCountedFrame) {
    struct Case {
        float dt;
        int expectedFrame;  // 0.25: 1.5 s at frame 6; 0.5: past 1 s at frame 3 but counted only 3 frames
    };
    // At 1/64 s, 64 frames add up to exactly one second, which is not yet past it, so the timer
    // fires on frame 65. At 0.25 s the time is already past at frame 5 (1.25 s), and the count of
    // six holds the spawn back one frame more.
    for (Case c : {Case{0.25f, 6}, Case{0.5f, 6}, Case{1.0f / 64, 65}}) {
        StationSite s;
        GasZone& pump = *s.Pump(1);
        EXPECT_EQ(FirstSpawnFrame(s, pump, c.dt, 200), c.expectedFrame) << "dt " << c.dt;
        EXPECT_EQ(pump.CustomerInVehicleSpawnTimer, 0.0f) << "the timer restarts after a spawn";
        // Because the count stays, the six-frame minimum delays a pump's first spawn only; after
        // that the elapsed time decides.
        EXPECT_EQ(pump.CustomerInVehicleSpawnFrameCount, c.expectedFrame) << "the frame count is never reset";
    }
}

TEST(SpawnSchedule, TwoTimersFiringTogetherSpawnInTwoFramesInRegistrationOrder) {
    StationSite s;
    GasZone& first = *s.Pump(1);
    GasZone& second = *s.Pump(2);
    // Five frames make 1.25 s on both timers, past the second but one frame short of six, so both
    // pumps become due on the same next frame.
    s.Frames(5, 0.25f);
    EXPECT_EQ(first.SpawnedVehicleCount + second.SpawnedVehicleCount, 0);
    s.Frames(1, 0.25f);
    EXPECT_EQ(first.SpawnedVehicleCount, 1);
    EXPECT_EQ(second.SpawnedVehicleCount, 0) << "at most one spawn a frame";
    // The first spawn ends the round over the pumps, so the second pump gains neither time nor a
    // frame. On the next frame it counts its sixth and spawns, while the first pump's timer has
    // just restarted.
    EXPECT_EQ(second.CustomerInVehicleSpawnFrameCount, 5) << "the later pump is not visited in that frame";
    EXPECT_TRUE(s.station->DidAnythingSpawnThisFrame());
    s.Frames(1, 0.25f);
    EXPECT_EQ(second.SpawnedVehicleCount, 1);
    EXPECT_EQ(StationSite::Cars().size(), 2u);
}

TEST(SpawnSchedule, ABlockedSpawnBoxNeverAccumulatesTime) {
    for (float dt : {0.25f, 0.5f}) {
        StationSite s;
        GasZone& pump = *s.Pump(1);
        Engine::GameObject* blocker = PlaceBlocker(pump.SpawnPositioner()->transform().position());
        // Twelve frames are 3 s or 6 s, enough for a free pump to fire at either step. Both the
        // time and the frame count stay at zero while the box is blocked, so no spawn is saved up
        // for the moment it clears.
        s.Frames(12, dt);
        EXPECT_EQ(pump.CustomerInVehicleSpawnTimer, 0.0f) << dt;
        EXPECT_EQ(pump.CustomerInVehicleSpawnFrameCount, 0) << dt;
        EXPECT_EQ(pump.SpawnedVehicleCount, 0) << dt;
        EXPECT_GT(s.Pump(2)->SpawnedVehicleCount, 0) << "the other lane's spawn point is free";
        // Once the box clears, a little more than one second of clear frames (and six of them).
        Engine::DestroyImmediate(blocker);
        // The blocker is destroyed immediately, so the very next frame already counts as clear.
        // Frames are numbered from this call, and the count starts from 0, so the full six are
        // needed again.
        EXPECT_EQ(FirstSpawnFrame(s, pump, dt, 20), 6) << dt;
    }
}

TEST(SpawnSchedule, OnAFirstPlayNoPumpIsSentVehiclesBeforeTheFirstHose) {
    StationSite s(true, false);
    for (GasZone* pump : {s.Pump(1), s.Pump(2)}) EXPECT_FALSE(pump->CanSpawnVehicles);
    // Three seconds is well beyond the time a timer needs, so an empty forecourt here comes from
    // CanSpawnVehicles being off and not from a timer still running.
    s.Seconds(3);
    EXPECT_TRUE(StationSite::Cars().empty());
    s.station->OnHoseAttachedToGasTank();
    EXPECT_TRUE(s.station->IsGasHoseAttachedBefore);
    s.Seconds(2);
    EXPECT_FALSE(StationSite::Cars().empty());
}

// The VIP rule. Pumps 1 and 2 are open on the site; 3 and 4 are bought where a case needs them.
struct VIPCase {
    const char* name;
    int openPumps;                 // 1 closes pump 2 again
    // Entry i belongs to pump i + 1. The count covers vehicles still on their visit: it goes down
    // again when a car has filled up.
    std::vector<int> sentCounts;   // SpawnedVehicleCount per open pump
    std::vector<int> liveVIPsAt;   // pumps (1-based) that already have a live VIP
    // Open pumps divided by this, rounded down, is the number of VIPs that may be alive at once.
    // With 2, three pumps give 1 and four give 2; a single pump gives 0. Zero has to be caught
    // before the division and allows none.
    int vipForEveryXPump;
    // The next vehicle is the VIP once the candidate's count plus one reaches this number. With 3,
    // a pump that has sent 2 qualifies and one that has sent 1 does not. With 1, a count of 1
    // qualifies too, so the test is "at least", not "equal".
    int spawnOrder;
    int expectedCandidate;         // 0: none
    // Looked at only when a candidate is expected and found; in rows with candidate 0 it has no
    // effect.
    bool expectedNextIsVIP;
};

// Brings the site from its two open pumps to the wanted number. For 1 it locks pump 2, for 2 it
// changes nothing, and from 3 up it buys the zones one by one in rising order, finding each by its
// object name.
void Open(StationSite& s, int openPumps) {
    if (openPumps == 1) s.Pump(2)->Lock();
    for (int n = 3; n <= openPumps; ++n) {
        auto* buy = Engine::GameObject::Find("BuyableZone_Pump" + std::to_string(n))->GetComponent<BuyableZone>();
        buy->Buy(true);
    }
}

TEST(SpawnSchedule, TheVIPRule) {
    const VIPCase cases[] = {
        {"one open pump: no VIP", 1, {0}, {}, 2, 3, 0, false},
        {"two pumps allow one VIP", 2, {2, 2}, {}, 2, 3, 1, true},
        {"two pumps, one VIP alive: none more", 2, {2, 2}, {1}, 2, 3, 0, false},
        {"three pumps still allow only one", 3, {2, 2, 2}, {1}, 2, 3, 0, false},
        {"four pumps allow a second", 4, {2, 2, 2, 2}, {1}, 2, 3, 2, true},
        {"the fewest sent wins, ties to the earlier", 4, {3, 1, 2, 1}, {}, 2, 3, 2, false},
        {"a pump with a live VIP is never the candidate", 4, {3, 1, 2, 1}, {2}, 2, 3, 4, false},
        {"spawn order 3: the third vehicle in flight", 2, {1, 3}, {}, 2, 3, 1, false},
        {"spawn order 1: the very next vehicle", 2, {1, 3}, {}, 2, 1, 1, true},
        {"a zero divisor never yields a VIP", 4, {2, 2, 2, 2}, {}, 0, 3, 0, false},
    };
    for (const VIPCase& c : cases) {
        StationSite s(false);
        SetFields(*s.station, {{"_vipForEveryXPump", c.vipForEveryXPump}, {"_spawnOrderOfVIP", c.spawnOrder}});
        Open(s, c.openPumps);
        // Live VIPs are sent for real, so the station's own list of them is filled and not just a
        // counter. This has to come before the counts are written, since each send also raises
        // SpawnedVehicleCount.
        for (int vipAt : c.liveVIPsAt) ASSERT_TRUE(s.station->SpawnCustomerInVehicle(*s.Pump(vipAt), true)) << c.name;
        // Overwrites whatever the sends above left behind, so the row alone decides which pump has
        // sent the fewest. With {3, 1, 2, 1} and a VIP alive at pump 2, pump 4 wins with 1 against
        // 3 and 2.
        for (size_t i = 0; i < c.sentCounts.size(); ++i) s.Pump(static_cast<int>(i) + 1)->SpawnedVehicleCount = c.sentCounts[i];
        GasZone* candidate = s.station->VIPCandidate();
        GasZone* expected = c.expectedCandidate ? s.Pump(c.expectedCandidate) : nullptr;
        EXPECT_EQ(candidate, expected) << c.name;
        if (candidate) EXPECT_EQ(s.station->IsNextVehicleVIP(*candidate, candidate), c.expectedNextIsVIP) << c.name;
    }
}

TEST(SpawnSchedule, BelowTheMinimumPumpCountNoVIPComes) {
    StationSite s(false);
    SetFields(*s.station, {{"_minPumpCountToSpawnVIP", 3}});
    // Pump 1 gets a count of 2 so that it cannot be the candidate later, when the third pump
    // opens.
    s.Pump(1)->SpawnedVehicleCount = 2;
    EXPECT_EQ(s.station->VIPCandidate(), nullptr);
    Open(s, 3);
    // Pumps 2 and 3 both stand at 0 here, and the tie goes to the earlier one.
    EXPECT_EQ(s.station->VIPCandidate(), s.Pump(2)) << "pump 2 has sent the fewest";
}

TEST(SpawnSchedule, OnTheSiteTheThirdCarInFlightAtAPumpIsTheVIP) {
    StationSite s;
    // Keep the first car at its pump so that three are in flight.
    s.Seconds(30);
    const auto& vips = s.station->SpawnedVIPVehicles();
    // The checks below read vips[0], so an empty list has to stop the test here.
    ASSERT_FALSE(vips.empty());
    EXPECT_EQ(vips.size(), 1u) << "two open pumps allow one live VIP";
    CustomerInVehicle* vip = vips[0].Vehicle.Get();
    ASSERT_NE(vip, nullptr);
    EXPECT_TRUE(vip->IsVIP);
    ASSERT_NE(vip->Vehicle(), nullptr);
    // Two separate flags: the one on the customer records what was decided for the visit, the one
    // on the vehicle belongs to the model that was drawn. Here they agree; the next test makes
    // them differ.
    EXPECT_TRUE(vip->Vehicle()->IsVIP) << "the VIP flag draws among the VIP models";
    EXPECT_EQ(vips[0].Zone->SpawnedVIPVehicleCount, 1);
    // Its camera tour is claimed, but waits for inflation: the onboarding slot stays free.
    EXPECT_EQ(GameplayController::Instance()->CurrentlyOnBoarding(), nullptr);
    // Already true although no tour is on screen yet: the flag marks the tour as claimed, not as
    // shown.
    EXPECT_TRUE(s.station->IsVIPCameraFocusedBefore);
}

// A visit decided as VIP frees its slot when it ends, whatever model it was drawn with: a stage
// whose weight table holds no VIP model used to keep the slot, and the pump never got a VIP again.
TEST(SpawnSchedule, AVIPVisitFreesItsSlotEvenWithANonVIPModel) {
    StationSite s(false);
    GasZone& pump = *s.Pump(1);
    // Sent as a VIP directly, so the test does not depend on the VIP rule choosing this pump
    // first.
    ASSERT_TRUE(s.station->SpawnCustomerInVehicle(pump, true));
    CustomerInVehicle* car = s.station->SpawnedVIPVehicles().at(0).Vehicle.Get();
    ASSERT_NE(car, nullptr);
    // The model drawn for the visit is an ordinary car.
    car->ModelContainer()->ActivateModel(0);
    // The premise of the test: a VIP visit with an ordinary model. If the model were a VIP one,
    // freeing the slot by the model's flag would pass as well.
    ASSERT_FALSE(car->Vehicle()->IsVIP);
    EXPECT_EQ(pump.SpawnedVIPVehicleCount, 1);
    EXPECT_EQ(s.station->VIPCandidate(), nullptr) << "one live VIP on two pumps";

    // This car never became the pump's current customer, so its leaving the trigger must not touch
    // the counts. Otherwise the visit would be taken off twice, here and when it has filled up.
    pump.OnFuelTriggerExited(*car);  // not its current customer: nothing changes
    EXPECT_EQ(pump.SpawnedVIPVehicleCount, 1);
    // The visit ends in two stages. Filling up takes the car off both of the pump's counters; once
    // it has also reached the exit point, it is gone from the station's VIP list and back in its
    // pool.
    s.station->OnCustomerInVehicleFilledGas(pump, *car);
    EXPECT_EQ(pump.SpawnedVehicleCount, 0);
    EXPECT_EQ(pump.SpawnedVIPVehicleCount, 0);
    s.station->OnCustomerInVehicleExitPointEnter(*car);
    EXPECT_TRUE(s.station->SpawnedVIPVehicles().empty());
    EXPECT_FALSE(car->gameObject().activeSelf()) << "back in its pool";
    // With 2 against 3 this pump has sent the fewest, and its next vehicle would be the third, so
    // both the choice of pump and the spawn order are met again.
    pump.SpawnedVehicleCount = 2;
    s.Pump(2)->SpawnedVehicleCount = 3;
    EXPECT_EQ(s.station->VIPCandidate(), &pump) << "the pump can have a VIP again";
    EXPECT_TRUE(s.station->IsNextVehicleVIP(pump, &pump));
}

TEST(SpawnSchedule, VehicleStagesRiseWithEachUnlockedPump) {
    StationSite s(false);
    EXPECT_EQ(s.station->UnlockedGasZoneCount, 2);
    // The stage starts at -1 and each unlocked pump of that type adds one: two gas pumps give 1,
    // four give 3. With no electric pump the other type stays at -1.
    EXPECT_EQ(s.station->GetVehicleStage(StationType::Gas), 1) << "-1, then one per pump";
    EXPECT_EQ(s.station->GetVehicleStage(StationType::Electric), -1);
    Open(s, 4);
    EXPECT_EQ(s.station->UnlockedGasZoneCount, 4);
    EXPECT_EQ(s.station->GetVehicleStage(StationType::Gas), 3);
    EXPECT_EQ(s.station->GetAllActiveGasPumpCount(), 4);
    EXPECT_EQ(s.station->GetActiveGasPumpCount(StationType::Electric), 0);
    // The stage is clamped into the car's weight tables when a car is sent.
    ASSERT_TRUE(s.station->SpawnCustomerInVehicle(*s.Pump(3), false));
    CustomerInVehicle* car = StationSite::Cars().back();
    // The last valid index into the tables: with four pumps the station's stage is 3, and the car
    // takes no index beyond its own last table.
    EXPECT_EQ(car->ModelContainer()->ConditionStage(), car->ModelContainer()->WeightTableCount() - 1);
    EXPECT_EQ(car->Type(), CharacterType::CustomerInCar);
}

TEST(SpawnSchedule, CarsGoBackToTheirPoolWhenTheSceneUnloads) {
    StationSite s;
    s.Seconds(6);
    // A copy of the pointers, taken before the load. The cars outlive the scene in their pools, so
    // they can still be inspected through it afterwards.
    const std::vector<CustomerInVehicle*> out = StationSite::Cars();
    ASSERT_GE(out.size(), 3u);
    LevelLoadManager::Instance()->LoadLevel("gas_station_2", 0);
    // The load takes several frames, so the test steps until the new scene is active, for at most
    // 192 frames or three seconds. The assertion after it tells arrival from running out of
    // frames.
    for (int i = 0; i < 64 * 3 && s.rt.scenes().GetActiveScene()->name() != "gas_station_2"; ++i) s.Frames(1, 1.0f / 64);
    ASSERT_EQ(s.rt.scenes().GetActiveScene()->name(), "gas_station_2");
    for (CustomerInVehicle* car : out) {
        EXPECT_FALSE(car->gameObject().activeSelf());
        // A pooled car is used again for another visit, so whatever ties it to the old one has to
        // be cleared: its pump, its VIP flag, its collision priority, the objects it has hit or
        // stopped for, and its movement along the path.
        EXPECT_EQ(car->CurrentGasZone.Get(), nullptr);
        EXPECT_FALSE(car->IsVIP);
        EXPECT_EQ(car->VehicleMover()->CollisionPriority, -1);
        EXPECT_TRUE(car->VehicleMover()->Hits().empty());
        EXPECT_TRUE(car->VehicleMover()->Stoppers().empty());
        EXPECT_FALSE(car->VehicleMover()->Follower()->follow());
    }
}

TEST(SpawnSchedule, TheCurrentAreaIsTheLastEnteredAndGeneralOutsideEvery) {
    StationSite s(false);
    auto* pumps = Engine::GameObject::Find("Area_Pumps")->GetComponent<Area>();
    ASSERT_NE(pumps, nullptr);
    EXPECT_EQ(pumps->GetAreaNameWithId(), "gas_pumps_0");
    EXPECT_EQ(pumps->GetLevelNameWithId(), "gas_station_1_1");
    EXPECT_EQ(s.station->CurrentAreaName(), "General") << "the player starts outside the pump area";
    Player* player = Player::Instance();
    player->Body()->SetPosition({3, 0, 5});
    // Moving the body does not change the area by itself; a few frames have to run before the
    // station learns of the entry or exit.
    s.Seconds(0.1f);
    EXPECT_EQ(s.station->CurrentArea(), pumps);
    // Joins the level, gas_station_1, with the area's own name and number, gas_pumps_0. It leaves
    // out the extra _1 that GetLevelNameWithId adds.
    EXPECT_EQ(s.station->CurrentAreaName(), "gas_station_1_gas_pumps_0");
    player->Body()->SetPosition({0, 0, 0});
    s.Seconds(0.1f);
    // Leaving the last area clears the pointer, so code that reads CurrentArea has to allow for
    // null, while the name falls back to General.
    EXPECT_EQ(s.station->CurrentArea(), nullptr);
    EXPECT_EQ(s.station->CurrentAreaName(), "General");
}

TEST(SpawnSchedule, StoreCustomersComeWithInflationAndWalkBetweenTheShopAndTheForecourtEdge) {
    StationSite s;
    ASSERT_TRUE(s.station->InflationEnabled) << "the site starts its inflation with the level";
    EXPECT_TRUE(s.station->IsSpawningCustomerInStore());
    // The first wait is already drawn when inflation starts, somewhere between half a second and
    // three seconds, so only its range can be checked.
    EXPECT_GE(s.station->CustomerInStoreSpawnTimer(), 0.5f);
    EXPECT_LE(s.station->CustomerInStoreSpawnTimer(), 3.0f);
    std::set<CustomerInStore*> seen;
    int withBag = 0, without = 0, walked = 0;
    for (int i = 0; i < 64 * 40; ++i) {
        s.Frames(1, 1.0f / 64);
        for (CustomerInStore* c : Engine::FindObjectsOfType<CustomerInStore>()) {
            // Inactive walkers are passed over, and insert reports false for one already seen.
            // Each walker therefore has its bags counted once, on the first frame it is active,
            // even if the pool sends it out again later.
            if (!c->gameObject().activeInHierarchy() || !seen.insert(c).second) continue;
            int bags = 0;
            for (const auto& bag : c->StoreBags()) bags += bag->gameObject().activeSelf() ? 1 : 0;
            EXPECT_LE(bags, 1);
            (bags ? withBag : without) += 1;
            EXPECT_EQ(c->CurrentAction, 1);
        }
        // Adds one per frame for each seen walker that is inactive, so the total counts frames and
        // not walkers. Only its being above zero has a meaning: someone seen walking was later
        // switched off.
        for (CustomerInStore* c : seen) walked += c->gameObject().activeInHierarchy() ? 0 : 1;
    }
    EXPECT_GE(seen.size(), 3u) << "the pool is reused, so distinct walkers are fewer than walks";
    EXPECT_GT(withBag, 0) << "most come out of the shop carrying a bag";
    EXPECT_GT(walked, 0) << "walkers that arrived went back to their pool";
    // Stops new walkers only. Those already on their way finish their walk, which is why time has
    // to pass before the active ones are counted.
    s.station->SetSpawnCustomerInStoreActive(false);
    const size_t before = seen.size();
    s.Seconds(15);  // the longest walk, door to the far corner, takes about ten seconds
    int active = 0;
    for (CustomerInStore* c : Engine::FindObjectsOfType<CustomerInStore>()) active += c->gameObject().activeInHierarchy();
    EXPECT_EQ(active, 0) << "switched off: the last ones arrive and none follow";
    EXPECT_EQ(seen.size(), before);
}

TEST(SpawnSchedule, APausingAdLetsGoOfTheFinger) {
    StationSite s(false);
    auto* touch = Engine::FindObjectOfType<PebblewickGames::Library::Control::TouchUIController>();
    ASSERT_NE(touch, nullptr);
    Engine::InputSystem::Current().PointerDown(Engine::PointerSource::Script, 1, {540, 600});
    // The touch controller picks up the pointer while frames run, so the press has to be followed
    // by some before IsTouching can be true.
    s.Frames(2, 1.0f / 64);
    ASSERT_TRUE(touch->IsTouching());
    PebblewickGames::Library::Utils::EventManager::TriggerEvent(SdkPauseEvent{.IsPaused = false});
    EXPECT_TRUE(touch->IsTouching()) << "resuming changes nothing";
    // No PointerUp is sent and no frame runs before the check, so the touch has to be released by
    // the event's handler itself, within TriggerEvent.
    PebblewickGames::Library::Utils::EventManager::TriggerEvent(SdkPauseEvent{.IsPaused = true});
    EXPECT_FALSE(touch->IsTouching());
}

}  // namespace

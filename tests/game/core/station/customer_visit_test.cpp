// Customers on the real site, headless: the driver's visit at a pump, his anger, the VIP offer and
// its claim through the rewarded-ad stand-in, walking store customers, and visits cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <set>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_world.h"
#include "engine/ui/image.h"
#include "game/core/progress/progress_manager.h"
#include "game/core/services/ads_service.h"
#include "game/core/characters/object_model.h"
#include "game/core/station/customer_in_store.h"
#include "game/core/station/customer_with_anger.h"
#include "game/core/station/station_site.h"
#include "game/core/station/vehicle.h"
#include "game/core/station/vehicle_spline_mover.h"
#include "library/utils/event_manager.h"
#include "library/utils/game_events.h"
#include "library/utils/level_shared_manager.h"
#include "support/set_fields.h"

namespace {

using namespace StationSiteTesting;
using Action = CustomerInVehicle::ActionType;
namespace Utils = PebblewickGames::Library::Utils;

// A power of two, so the step is exact in a float and 64 of them make exactly one second. The
// loops below count with a literal 64 and must change together with this value.
constexpr float kFrame = 1.0f / 64;

// Collects every fill event while it lives. It registers its own address, so the destructor has to
// take it off again before the object goes away.
struct FillEvents : Utils::EventListener<CustomerGasFillEvent> {
    std::vector<CustomerGasFillEvent> seen;
    FillEvents() { Utils::EventManager::AddListener<CustomerGasFillEvent>(this); }
    ~FillEvents() override { Utils::EventManager::RemoveListener<CustomerGasFillEvent>(this); }
    void OnPWEvent(CustomerGasFillEvent e) override { seen.push_back(e); }
};

StandInAdsService& Ads() {
    auto* ads = dynamic_cast<StandInAdsService*>(AdsService::Current());
    EXPECT_NE(ads, nullptr) << "the managers carry the stand-in";
    return *ads;
}

// A site where only pump 1 gets cars, and one car sent there now.
struct OneCar {
    StationSite s;
    GasZone* pump = nullptr;
    CustomerInVehicle* car = nullptr;
    explicit OneCar(bool vip = false) : s(true) {
        // The flag is cleared on every pump that exists, pump 1 included, and the one car is then
        // requested directly. No other car joins, so the first entry of Cars() is the one just
        // sent.
        for (int n = 1; n <= 4; ++n)
            if (GasZone* p = s.Pump(n)) p->CanSpawnVehicles = false;
        pump = s.Pump(1);
        EXPECT_TRUE(s.station->SpawnCustomerInVehicle(*pump, vip));
        car = StationSite::Cars().at(0);
    }
    // Steps until `done` holds or `seconds` pass; true when it held.
    template <class F>
    bool Until(F done, float seconds) {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // once more after the last step. Half a second allows 32 frames.
        for (int i = 0; i < static_cast<int>(seconds * 64) && !done(); ++i) s.Frames(1, kFrame);
        return done();
    }
    // The pump itself must name this car as its customer; merely being near it is not enough.
    // Fifteen seconds cap the drive in.
    bool AtPump() { return Until([&] { return pump->CurrentCustomerInZone() == car; }, 15); }
    // A pooled car is switched off, not destroyed, which is why the pointer can still be read
    // after the car has left.
    bool CarGone() { return !car->gameObject().activeInHierarchy(); }
};

// Distance on the ground only. Height is set to zero, so points placed at different heights on the
// body, the door and the pump do not add to it.
float Distance(Engine::Transform* a, Engine::Transform* b) {
    return glm::distance(glm::vec3(a->position().x, 0, a->position().z), glm::vec3(b->position().x, 0, b->position().z));
}

// Follows one ordinary visit from start to end. Each wait has its own time limit, so a visit that
// gets stuck fails at the step where it stopped.
TEST(CustomerVisit, TheDriverGetsOutWalksFillsWalksBackAndTheCarLeavesToItsPool) {
    OneCar c;
    FillEvents fills;
    ASSERT_TRUE(c.AtPump());
    const float arrived = Engine::Time::time();
    VehicleSplineMover& mover = *c.car->VehicleMover();
    EXPECT_EQ(mover.Stoppers().size(), 1u) << "the car brakes at its pump";
    // 0.7 s later the driver is out at the door.
    ASSERT_TRUE(c.Until([&] { return c.car->CurrentAction() != Action::None; }, 2));
    // Time is sampled once per frame, so the change may be noticed slightly late; two frames are
    // about 0.03 s.
    EXPECT_NEAR(Engine::Time::time() - arrived, CustomerInVehicle::GetOutDelay, 2 * kFrame);
    EXPECT_EQ(c.car->CurrentAction(), Action::WalkToGasFill);
    CustomerWithAnger* driver = c.car->CustomerAngered();
    ASSERT_NE(driver, nullptr);
    Vehicle* vehicle = c.car->Vehicle();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_LT(Distance(driver->Body(), vehicle->DriverDoorPoint.Get()), 1.0f) << "beside the car's door";
    EXPECT_EQ(c.car->MoneyThrowPoint(), driver->MoneyThrowPoint()) << "money spills from the driver's hand";
    // 0.5 s more and he walks to the fuel point at his speed.
    ASSERT_TRUE(c.Until([&] { return c.car->CurrentAction() == Action::FillGas; }, 1));
    // Measured from the arrival, so both delays add up: 0.7 s and 0.5 s give 1.2 s, with three
    // frames of tolerance.
    EXPECT_NEAR(Engine::Time::time() - arrived, CustomerInVehicle::GetOutDelay + CustomerInVehicle::StartWalkingDelay,
                3 * kFrame);
    EXPECT_EQ(driver->Agent()->speed, c.car->CustomerAngeredMoveSpeed());
    // He reaches it and the pump fills the car while his anger shows.
    ASSERT_TRUE(c.Until([&] { return driver->IsAngerEnabled(); }, 6)) << "the fill starts at the fuel point";
    EXPECT_LT(Distance(driver->Body(), c.pump->FuelPoint()), 0.6f);
    EXPECT_EQ(driver->Status().CurrentState(), CharacterStatus::Idle);
    // Filled, he walks back, gets in and the car drives on.
    ASSERT_TRUE(c.Until([&] { return c.car->CurrentAction() == Action::GetInVehicle; }, 20));
    EXPECT_FALSE(driver->IsAngerEnabled());
    // The fill event closes the visit. By the time it is seen, the driver, the stopper and the
    // pump's place must all have been released, as the checks below require.
    ASSERT_TRUE(c.Until([&] { return !fills.seen.empty(); }, 6));
    EXPECT_FALSE(driver->gameObject().activeInHierarchy()) << "the driver is back in his pool";
    EXPECT_EQ(c.car->CustomerAngered(), nullptr);
    EXPECT_EQ(fills.seen[0].Customer.Get(), c.car);
    EXPECT_NEAR(fills.seen[0].FilledAmount, vehicle->CurrentFuel - vehicle->StartFuel, 1e-4);
    // Without this, a visit that filled nothing would pass the comparison above as 0 against 0.
    EXPECT_GT(fills.seen[0].FilledAmount, 0.0f);
    EXPECT_TRUE(mover.Stoppers().empty());
    EXPECT_EQ(c.pump->CurrentCustomerInZone(), nullptr);
    EXPECT_EQ(c.pump->SpawnedVehicleCount, 0);
    // A second pass over the fuel trigger starts nothing.
    c.car->OnFuelTriggerEntered();
    EXPECT_TRUE(mover.Stoppers().empty());
    ASSERT_TRUE(c.Until([&] { return c.CarGone(); }, 15)) << "the exit gives the car back to its pool";
    // Counted again after the car has gone: leaving must not report the same fill a second time.
    EXPECT_EQ(fills.seen.size(), 1u);
}

// Cars do not carve the walkable ground (the site's mesh leaves the vehicle layer out): the driver
// walks from his door straight along the car to the fuel point, and a car that stands at the pump
// for the whole visit and drives off rebuilds no tile of the mesh.
TEST(CustomerVisit, ACarAtThePumpLeavesTheWalkableGroundAsItIs) {
    OneCar c;
    const Engine::NavigationWorld& nav = Engine::NavigationWorld::Get();
    ASSERT_TRUE(c.AtPump());
    // Taken once the car stands at the pump, so the tiles built while the site loaded do not
    // count. What is compared is the stay and the departure.
    const unsigned long long tilesBuilt = nav.tileBuildCount();
    ASSERT_TRUE(c.Until([&] { return c.car->CurrentAction() == Action::FillGas; }, 3));
    CustomerWithAnger* driver = c.car->CustomerAngered();
    ASSERT_NE(driver, nullptr);
    Engine::NavMeshAgent* agent = driver->Agent();
    ASSERT_NE(agent, nullptr);
    // The path is worked out over later frames, so the remaining distance means something only
    // once it is no longer pending and a path exists.
    ASSERT_TRUE(c.Until([&] { return !agent->pathPending() && agent->hasPath(); }, 1));
    // The length along the path against the straight line, with half a unit to spare. A way around
    // the car would be longer than that.
    EXPECT_LT(agent->remainingDistance(), Distance(driver->Body(), c.pump->FuelPoint()) + 0.5f)
        << "no detour around his own car";
    ASSERT_TRUE(c.Until([&] { return c.CarGone(); }, 40));
    EXPECT_EQ(nav.tileBuildCount(), tilesBuilt);
}

TEST(CustomerVisit, TheShownAngerFollowsThePriceAtMostAtItsRateAndNeverAboveItsScale) {
    StationSite s;
    // The driver comes straight from the character pool with no car or pump, so the price is all
    // that moves his anger here.
    auto* driver = Utils::LevelSharedManager::Instance()->GetPoolableCharacter<CustomerWithAnger>(
        CharacterType::CustomerWithAnger);
    ASSERT_NE(driver, nullptr);
    driver->gameObject().SetActive(true);
    driver->SetIsAngerEnabled(true);
    const float base = s.station->NewBaseGasPrice();
    // Up to the top of the window, then back to the base price: each time the shown anger walks
    // to the new target at no more than 0.5 per second.
    for (float factor : {10.0f, 1.0f, 1.3f}) {
        s.station->SetGasPrice(base * factor);
        const float target = driver->GetTargetAnger01();
        float last = driver->CurrentAnger;
        // Three seconds at 0.5 per second allow a change of 1.5 in all.
        for (int i = 0; i < 64 * 3; ++i) {
            s.Frames(1, kFrame);
            // With 0.5 per second one frame may move the value by about 0.0078; the small extra
            // covers float rounding.
            EXPECT_LE(std::abs(driver->CurrentAnger - last), driver->AngerDampSpeed() * kFrame + 1e-5f) << factor;
            EXPECT_LE(driver->CurrentAnger, driver->AngerScale());
            EXPECT_GE(driver->CurrentAnger, 0.0f);
            last = driver->CurrentAnger;
        }
        // The base price climbs meanwhile, so the target moves a little under the shown anger.
        EXPECT_NEAR(driver->CurrentAnger, driver->GetTargetAnger01(), 0.02f) << "reached within 3 s at " << factor;
        EXPECT_NEAR(driver->CurrentAnger, target, 0.02f) << factor;
        // The bar shows a share from 0 to 1, so the anger is divided by its scale before the
        // comparison.
        EXPECT_NEAR(driver->AngerBar()->fillAmount(), driver->CurrentAnger / driver->AngerScale(), 1e-5f);
    }
    // The face and pose follow: calm at the base price, furious at the top.
    s.station->SetGasPrice(base);
    s.Seconds(3);
    EXPECT_EQ(driver->ShownFaceIndex(), 0);
    EXPECT_FALSE(driver->IsShowingAngryPose());
    s.station->SetGasPrice(base * 10);
    s.Seconds(3);
    EXPECT_EQ(driver->ShownFaceIndex(), 2);
    EXPECT_TRUE(driver->IsShowingAngryPose());
    EXPECT_EQ(driver->CurrentAnimation(), CustomerWithAnger::AngryAnimation);
    // Switched off, the display hides.
    driver->SetIsAngerEnabled(false);
    EXPECT_FALSE(driver->AngerBar()->gameObject().activeInHierarchy());
}

TEST(CustomerVisit, AnUnclaimedVIPCountsDownToExactlyFullAndLeavesWithNothingFilled) {
    OneCar c(true);
    FillEvents fills;
    ASSERT_TRUE(c.car->IsVIP);
    ASSERT_TRUE(c.AtPump());
    ASSERT_TRUE(c.Until([&] { return c.car->IsVIPOfferShown(); }, 2));
    EXPECT_GT(c.car->MoneyRewardForVIP, 0);
    EXPECT_EQ(c.car->CustomerAngered(), nullptr) << "a VIP's driver stays in";
    float last = c.car->VIPCountdownFill();
    const float shownAt = Engine::Time::time();
    // Bounded by the waiting time plus one second, so a countdown that never ends fails at the
    // check after the loop instead of hanging the run.
    while (!c.car->IsVIPTimeOut && Engine::Time::time() - shownAt < c.car->WaitTimeVIP() + 1) {
        c.s.Frames(1, kFrame);
        // The countdown may stand still for a frame but must never run backwards.
        EXPECT_GE(c.car->VIPCountdownFill(), last);
        last = c.car->VIPCountdownFill();
    }
    ASSERT_TRUE(c.car->IsVIPTimeOut);
    EXPECT_NEAR(Engine::Time::time() - shownAt, c.car->WaitTimeVIP(), 2 * kFrame);
    // An exact comparison: the last frame usually passes the end of the wait, so the fill has to
    // be limited to 1 and not left slightly above it.
    EXPECT_EQ(c.car->VIPCountdownFill(), 1.0f);
    EXPECT_FALSE(c.car->IsVIPOfferShown());
    // A visit without service still reports one fill event, with an amount of zero, so listeners
    // also hear that this car is done.
    ASSERT_EQ(fills.seen.size(), 1u);
    EXPECT_EQ(fills.seen[0].FilledAmount, 0.0f);
    EXPECT_TRUE(c.car->VehicleMover()->Stoppers().empty());
    // VIP cars have a count of their own. If it stayed at 1, the pump would still appear to have a
    // VIP car on its way.
    EXPECT_EQ(c.pump->SpawnedVIPVehicleCount, 0);
    ASSERT_TRUE(c.Until([&] { return c.CarGone(); }, 15));
    EXPECT_TRUE(c.s.station->SpawnedVIPVehicles().empty());
}

// The VIP display is the same on both stations' VIP cars: the marker while driving in, the offer
// with its money, stars and countdown once the car stands at the pump.
TEST(CustomerVisit, BothStationsVIPCarsShowTheMarkerThenTheOfferAtThePump) {
    for (StationType station : {StationType::Gas, StationType::Electric}) {
        const std::string name = station == StationType::Gas ? "petrol" : "electric";
        StationSite s;
        for (int n = 1; n <= 4; ++n)
            if (GasZone* p = s.Pump(n)) p->CanSpawnVehicles = false;
        GasZone& pump = *s.Pump(1);
        // The site's pump stands in for a charger: the same path and fuel trigger.
        Testing::SetFields(pump, {{"_stationType", static_cast<int>(station)}});
        ASSERT_TRUE(s.station->SpawnCustomerInVehicle(pump, true)) << name;
        CustomerInVehicle* car = StationSite::Cars().at(0);
        ASSERT_EQ(car->Type(), StationManager::GetCustomerTypeFromStation(station)) << name;
        ASSERT_TRUE(car->Vehicle() && car->Vehicle()->IsVIP) << name;
        // Looked up first and only then dereferenced, so a car without the canvas gives a named
        // failure below and not a crash.
        Engine::GameObject* canvas = car->gameObject().transform().Find("VIPCanvas")
                                         ? &car->gameObject().transform().Find("VIPCanvas")->gameObject()
                                         : nullptr;
        ASSERT_NE(canvas, nullptr) << name;
        EXPECT_TRUE(canvas->activeInHierarchy()) << name << ": the marker shows while driving in";
        EXPECT_FALSE(car->IsVIPOfferShown()) << name;
        for (int i = 0; i < 64 * 20 && !car->IsVIPOfferShown(); ++i) s.Frames(1, kFrame);
        ASSERT_TRUE(car->IsVIPOfferShown()) << name;
        EXPECT_GT(car->MoneyRewardForVIP, 0) << name;
        s.Seconds(2);
        // A steady countdown passes 0.1 within 2 s only if the whole wait is shorter than 20 s.
        EXPECT_GT(car->VIPCountdownFill(), 0.1f) << name << ": the countdown runs";
    }
}

// The VIP offer shown, the claim pressed (twice) and answered by the stand-in.
struct ClaimedVIP : OneCar {
    double moneyBefore = 0, starsBefore = 0;
    // A negative reward keeps the scene's own money curve. Any other value, zero included,
    // replaces it.
    explicit ClaimedVIP(SDKAdsResponseType answer, int reward = -1) : OneCar(true) {
        // The answer is chosen before the claim is pressed, so the request cannot be answered with
        // an earlier setting.
        Ads().SetAnswer(answer);
        // A single key makes the curve constant, so the reward is this number wherever the curve
        // is read. It has to be in place before the offer appears with its amount.
        if (reward >= 0)
            Testing::SetFields(*car, {{"_moneyCurveVIP",
                                      {{"Keys",
                                        {{{"Time", 0}, {"Value", reward}, {"InTangent", 0}, {"InWeight", 0},
                                          {"OutTangent", 0}, {"OutWeight", 0}, {"WeightedMode", 0}}}}}}});
        // EXPECT and not ASSERT, because the ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(AtPump());
        EXPECT_TRUE(Until([&] { return car->IsVIPOfferShown(); }, 2));
        auto* progress = ProgressManager::Instance();
        // Both balances are read just before the claim, so the gains below leave out whatever the
        // player already had.
        moneyBefore = progress->GetItemQuantity(ItemType::Gold);
        starsBefore = progress->GetItemQuantity(ItemType::Star);
        car->OnVIPRewardButtonClicked();
        // No frame runs between the two presses, so the second one arrives while the first is
        // still unanswered.
        car->OnVIPRewardButtonClicked();
    }
    double MoneyGained() { return ProgressManager::Instance()->GetItemQuantity(ItemType::Gold) - moneyBefore; }
    double StarsGained() { return ProgressManager::Instance()->GetItemQuantity(ItemType::Star) - starsBefore; }
};

TEST(CustomerVisit, ADoublePressSendsOneRequestNamedForThePumpsArea) {
    ClaimedVIP c(SDKAdsResponseType::Success);
    ASSERT_EQ(Ads().RequestedPlacements().size(), 1u);
    const std::string& name = Ads().RequestedPlacements()[0];
    // Finding the prefix at position 0 means the name starts with it; the next check makes sure
    // that something follows the prefix.
    EXPECT_EQ(name.rfind(CustomerInVehicle::VIPRequestPrefix, 0), 0u) << name;
    EXPECT_GT(name.size(), CustomerInVehicle::VIPRequestPrefix.size());
    EXPECT_TRUE(c.car->IsVIPRewardButtonClicked);
    // The countdown stops for the claim, and the answer comes after the stand-in's wait.
    c.s.Seconds(c.car->WaitTimeVIP() + 1);
    EXPECT_FALSE(c.car->IsVIPTimeOut);
}

TEST(CustomerVisit, ClaimedMoneyRewardsFlyInAtLeastOneIconAndAtMostTwentyAndAreAllPaid) {
    struct Case {
        int reward;
        int icons;
    };
    // The rows fit one icon per 100, rounded down, with at most 20 and at least one for any
    // positive reward: 2500 would give 25 but is held to 20, 99 would give none but is raised to
    // 1, and 0 stays at 0.
    for (Case k : {Case{2500, 20}, Case{150, 1}, Case{99, 1}, Case{1, 1}, Case{0, 0}})
        EXPECT_EQ(CustomerInVehicle::VIPMoneyIconCount(k.reward), k.icons) << k.reward;
    // On the site a reward below 100 reaches the balance (it used to fly no icon at all).
    for (int reward : {40, 150}) {
        ClaimedVIP c(SDKAdsResponseType::Success, reward);
        ASSERT_EQ(c.car->MoneyRewardForVIP, reward);
        ASSERT_TRUE(c.Until([&] { return c.MoneyGained() > 0; }, 6)) << reward;
        // The wait above ends with the first money to arrive; these two seconds let the remaining
        // icons land before the sum is checked.
        c.s.Seconds(2);
        // Checks both directions: an icon that is lost leaves the sum short, and a reward paid for
        // each press would double it. The tolerance allows for splitting the sum among icons.
        EXPECT_NEAR(c.MoneyGained(), reward, 1e-6) << "the whole reward, once";
        EXPECT_EQ(c.StarsGained(), c.car->Vehicle()->StarRewardForVIP);
        // The player fills the car with the pump's VIP hose and it leaves.
        ASSERT_TRUE(c.Until([&] { return c.pump->IsWaitingForVIPHose(); }, 2)) << reward;
        // A claimed VIP is not served by his own driver here: the pump waits until the hose is
        // brought, and the car leaves only after that.
        c.s.BringVIPHose(*c.pump);
        ASSERT_TRUE(c.Until([&] { return c.CarGone(); }, 30)) << reward;
        EXPECT_FALSE(c.car->IsVIPTimeOut);
    }
}

TEST(CustomerVisit, AFailedOrSkippedClaimLeavesLikeATimeOutAndFreesThePump) {
    for (SDKAdsResponseType answer : {SDKAdsResponseType::Fail, SDKAdsResponseType::Skipped}) {
        ClaimedVIP c(answer);
        // The flag is also set for a refused claim, although no countdown ran out, so both endings
        // share one way of leaving.
        ASSERT_TRUE(c.Until([&] { return c.car->IsVIPTimeOut; }, 3)) << static_cast<int>(answer);
        EXPECT_FALSE(c.car->IsVIPOfferShown());
        EXPECT_TRUE(c.car->VehicleMover()->Stoppers().empty()) << "no stopper is left on the car";
        EXPECT_EQ(c.pump->CurrentCustomerInZone(), nullptr);
        EXPECT_EQ(c.MoneyGained(), 0);
        ASSERT_TRUE(c.Until([&] { return c.CarGone(); }, 15));
    }
}

TEST(CustomerVisit, WithoutTheVIPHoseAClaimedVIPsDriverGetsOutInHisVIPLook) {
    OneCar c(true);
    // Changed before the car reaches the pump, so the claim takes the path where the driver fills
    // the car himself.
    Testing::SetFields(*c.car, {{"_playerFillsVIPGas", false}});
    ASSERT_TRUE(c.AtPump());
    ASSERT_TRUE(c.Until([&] { return c.car->IsVIPOfferShown(); }, 2));
    c.car->OnVIPRewardButtonClicked();
    ASSERT_TRUE(c.Until([&] { return c.car->CustomerAngered() != nullptr; }, 3));
    // Anything that is not formal counts as casual, and the skin name is expected to be "Driver"
    // followed by that index.
    const int look = c.car->Vehicle()->VIPType == VehicleVIPType::Formal ? CustomerWithAnger::VIPFormalModelIndex
                                                                         : CustomerWithAnger::VIPCasualModelIndex;
    CustomerWithAnger* driver = c.car->CustomerAngered();
    ASSERT_NE(driver->CurrentModel(), nullptr);
    EXPECT_EQ(driver->CurrentModel()->SkinName(), "Driver" + std::to_string(look));
    ASSERT_TRUE(c.Until([&] { return c.CarGone(); }, 40));
    // The pointer was taken while he was outside; the pool keeps the object, so it can still be
    // asked whether it is switched off.
    EXPECT_FALSE(driver->gameObject().activeInHierarchy());
}

TEST(CustomerVisit, APumpSwitchedOffMidVisitStillSendsTheDriverBackAndTheCarAway) {
    OneCar c;
    ASSERT_TRUE(c.AtPump());
    ASSERT_TRUE(c.Until([&] { return c.car->CurrentAction() == Action::FillGas; }, 2));
    CustomerWithAnger* driver = c.car->CustomerAngered();
    ASSERT_NE(driver, nullptr);
    // Anger showing means that filling has begun, so the pump is switched off in the middle of the
    // fill and not before it.
    ASSERT_TRUE(c.Until([&] { return driver->IsAngerEnabled(); }, 6));
    // From here the pump's object is inactive, so neither the driver's way back nor the car's
    // release may depend on the pump still running.
    c.pump->gameObject().SetActive(false);
    ASSERT_TRUE(c.Until([&] { return !driver->gameObject().activeInHierarchy(); }, 10)) << "back in his pool";
    EXPECT_TRUE(c.car->VehicleMover()->Stoppers().empty());
    ASSERT_TRUE(c.Until([&] { return c.CarGone(); }, 15));
}

TEST(CustomerVisit, ACarPooledWhileItsDriverIsOutTakesHimBackToHisPool) {
    OneCar c;
    ASSERT_TRUE(c.AtPump());
    ASSERT_TRUE(c.Until([&] { return c.car->CustomerAngered() != nullptr; }, 2));
    CustomerWithAnger* driver = c.car->CustomerAngered();
    // No frame runs before the checks, so the car must give up its driver and reset its action
    // within this call and not on a later update.
    c.s.station->DestroyCustomerInVehicle(*c.car);
    EXPECT_FALSE(driver->gameObject().activeInHierarchy());
    EXPECT_EQ(c.car->CustomerAngered(), nullptr);
    EXPECT_EQ(c.car->CurrentAction(), Action::None);
}

TEST(StoreCustomer, SeveralLooksWalkToTheirGoalsAndGoBackToThePoolOnlyWhenNear) {
    StationSite s;
    // Stops the station from sending customers by itself, so the count below is exactly the six
    // requested here.
    s.station->SetSpawnCustomerInStoreActive(false);
    std::vector<CustomerInStore*> walkers;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(s.station->SpawnCustomerInStore());
        s.Frames(1, kFrame);
    }
    // Customers waiting in the pool may be found as well; only the active ones are walking.
    for (CustomerInStore* w : Engine::FindObjectsOfType<CustomerInStore>())
        if (w->gameObject().activeInHierarchy()) walkers.push_back(w);
    ASSERT_EQ(walkers.size(), 6u);
    std::set<const CharacterModel*> looks;
    std::vector<glm::vec3> goals;
    for (CustomerInStore* w : walkers) {
        // The set keeps each model once, so its size is the number of different looks.
        looks.insert(w->CurrentModel());
        EXPECT_EQ(w->CurrentAction, 1);
        // Copied while the customer is walking, because the distance is checked only after it has
        // gone back to the pool.
        goals.push_back(w->Destination());
    }
    EXPECT_GE(looks.size(), 2u) << "a crowd of six does not look cloned";
    // Every one arrives and is given back, near its goal.
    std::vector<glm::vec3> lastSeen(walkers.size());
    for (int f = 0; f < 64 * 30; ++f) {
        bool anyOut = false;
        for (size_t i = 0; i < walkers.size(); ++i)
            if (walkers[i]->gameObject().activeInHierarchy()) {
                // Recorded only while the customer is active, so the last value is where it was
                // just before it was pooled, whatever happens to its position afterwards.
                lastSeen[i] = walkers[i]->Body()->position();
                anyOut = true;
            }
        // Ends early once all are back; the 30 s are only the upper limit, and the checks below
        // name whoever is still out.
        if (!anyOut) break;
        s.Frames(1, kFrame);
    }
    for (size_t i = 0; i < walkers.size(); ++i) {
        EXPECT_FALSE(walkers[i]->gameObject().activeInHierarchy())
            << i << " at " << lastSeen[i].x << "," << lastSeen[i].z << " goal " << goals[i].x << "," << goals[i].z;
        EXPECT_LT(glm::distance(lastSeen[i], goals[i]), CustomerInStore::ArrivalDistance) << i;
        EXPECT_EQ(walkers[i]->CurrentAction, 0);
    }
    // One that stops short, 4 units from its goal, stays out of the pool until it gets closer.
    ASSERT_TRUE(s.station->SpawnCustomerInStore());
    CustomerInStore* again = nullptr;
    for (CustomerInStore* x : Engine::FindObjectsOfType<CustomerInStore>())
        if (x->gameObject().activeInHierarchy()) again = x;
    ASSERT_NE(again, nullptr);
    Engine::NavMeshAgent* agent = again->Agent();
    const float usual = agent->stoppingDistance;
    // The agent now counts as arrived 4 units away, which is outside the distance at which a
    // customer may vanish.
    agent->stoppingDistance = 4;
    const glm::vec3 goal = again->Destination();
    // Listening ends when the agent reports its arrival, so this waits for the stop itself and not
    // for a return to the pool.
    for (int f = 0; f < 64 * 20 && again->IsListeningDestinationReached(); ++f) s.Frames(1, kFrame);
    ASSERT_FALSE(again->IsListeningDestinationReached()) << "it arrived where it stopped";
    EXPECT_GE(glm::distance(again->Body()->position(), goal), CustomerInStore::ArrivalDistance);
    s.Seconds(1);
    EXPECT_TRUE(again->gameObject().activeInHierarchy()) << "too far from its goal to vanish";
    // Restored before the second attempt, because otherwise he would stop short again; the agent
    // also goes back to the pool with its customer and would carry the changed value into its next
    // use.
    agent->stoppingDistance = usual;
    again->GoOut(goal);
    for (int f = 0; f < 64 * 20 && again->gameObject().activeInHierarchy(); ++f) s.Frames(1, kFrame);
    EXPECT_FALSE(again->gameObject().activeInHierarchy()) << "closer now, it goes back to the pool";
}

}  // namespace

// Buying the site's pumps by standing on their patches: the real scene, headless, with saves in a
// temporary folder that a second run of the game reads again.
#include <gtest/gtest.h>

#include <string>

#include "buying_run.h"
#include "engine/graphics/text_mesh.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation_world.h"
#include "game/core/flow/gameplay_controller.h"
#include "game/core/station/station_manager.h"
#include "game/core/zones/unlocked_zone.h"
#include "support/temp_dir.h"

namespace {

using namespace PebblewickGames::Game::Core;

// Pump 3's patch: 300 at the default 60 a second after half a second of standing still.
constexpr const char* kPump3 = "BuyableZone_Pump3";
// The key of pump 3's saved record. The remote setting names below end in the same number, so the
// two have to change together.
constexpr int kPump3Id = 13;
const glm::vec3 kPump3Patch{5.0f, 0.0f, 3.5f};
// About six units from the patch, so the navigation samples around one point, at most 0.5 wide,
// cannot touch the other.
const glm::vec3 kPump3Building{7.0f, 0.0f, 9.3f};
const glm::vec3 kAway{-3.0f, 0.0f, 0.0f};

// The runs of these tests look at pump 3 unless told otherwise.
struct GameRun : BuyingTesting::GameRun {
    using BuyingTesting::GameRun::GameRun;
    // These three hide the base functions of the same name to supply pump 3 as the default. The
    // calls are qualified because an unqualified one would find this version again and recurse.
    BuyableZone& Zone(const char* name = kPump3) const { return BuyingTesting::GameRun::Zone(name); }
    void AwaitPresentation(const char* name = kPump3) { BuyingTesting::GameRun::AwaitPresentation(name); }
    const PlayerBuyable* Saved(int id = kPump3Id) const { return BuyingTesting::GameRun::Saved(id); }
    Engine::GameObject& Patch() const { return *Child(kPump3, "BuyPatch_Pump3"); }
    Engine::GameObject& Building() const { return *Child("GasZone_Pump3", "Pump3Built"); }
    // Reads the text on the patch itself, so tests compare what the player sees with the zone's
    // own count. The label shows what is still to pay, not the full price.
    std::string Label(const BuyableZone&) const {
        return Patch().transform().Find("Price")->gameObject().GetComponent<Engine::TextMesh>()->text();
    }
};

// The times follow from the price: 0.5 s of delay plus 300 / 60 = 5 s of paying ends at 5.5 s. The
// checks at 5.3 s, with about 288 paid, and at 5.7 s stand on either side of that.
TEST(BuyableZone, StandingStillPaysSixtyASecondAfterHalfASecondAndBuysThePump) {
    Testing::TempDir saves("forecourt-buy");
    GameRun run(saves.path());
    BuyableZone& zone = run.Zone();
    ASSERT_EQ(zone.Cost(), 300);
    ASSERT_TRUE(zone.CanBeBought());
    ASSERT_FALSE(zone.Zone()->Unlocked);
    run.SetBalance(1000);

    run.StandAt(kPump3Patch);
    run.Seconds(0.45f);
    EXPECT_EQ(zone.TotalPaid, 0) << "nothing before the delay";
    run.Seconds(1.05f);  // 1.5 s standing: 1 s of paying
    // The margin of 3 units equals 0.05 s of paying, which absorbs the frame on which the delay
    // runs out.
    EXPECT_NEAR(zone.TotalPaid, 60, 3);
    EXPECT_NEAR(run.Balance(), 1000 - zone.TotalPaid, 1e-9);
    EXPECT_EQ(run.Label(zone), std::to_string(300 - zone.TotalPaid));
    ASSERT_NE(run.Saved(), nullptr);
    EXPECT_FLOAT_EQ(run.Saved()->PayedAmount, static_cast<float>(zone.TotalPaid)) << "every step is saved";

    run.Seconds(3.8f);  // 5.3 s
    EXPECT_FALSE(zone.IsBuyed());
    run.Seconds(0.4f);  // 5.7 s
    EXPECT_EQ(zone.TotalPaid, 300);
    EXPECT_DOUBLE_EQ(run.Balance(), 700) << "never more than the price";
    // The saved record turns to bought before the zone does: IsBuyed is checked only after the
    // presentation. A game stopped in between has thus already stored the purchase.
    EXPECT_TRUE(run.Saved()->IsBought) << "saved as bought the moment the price is paid";
    EXPECT_TRUE(zone.IsFocusing()) << "and shown by the unlock camera";
    run.AwaitPresentation();
    EXPECT_TRUE(zone.IsBuyed());
    EXPECT_TRUE(zone.Zone()->Unlocked);
    EXPECT_FALSE(run.Patch().activeSelf()) << "the patch is gone";
    EXPECT_TRUE(run.Building().activeInHierarchy()) << "the pump stands";
}

// Checks both halves of the rule: a finger on the screen halts the payment, and lifting it does
// not resume at once but waits the full half second again.
TEST(BuyableZone, ATouchOnTheScreenStopsPayingAndTheDelayStartsOver) {
    Testing::TempDir saves("forecourt-buy");
    GameRun run(saves.path());
    BuyableZone& zone = run.Zone();
    run.SetBalance(1000);
    run.StandAt(kPump3Patch);
    run.Seconds(1.0f);
    const int paid = zone.TotalPaid;
    ASSERT_GT(paid, 0);
    auto& input = Engine::InputSystem::Current();
    input.PointerDown(Engine::PointerSource::Script, 1, {540, 600});
    run.Frames(1);  // the player sees the finger at its next step
    // The baseline is read one frame after the touch, since that frame may still pay a step.
    const int paidBeforeTouch = zone.TotalPaid;
    run.Seconds(0.5f);
    input.PointerUp(Engine::PointerSource::Script, 1, {540, 600});
    Player::Instance()->Body()->SetPosition(kPump3Patch);  // the finger may have walked it off
    // 0.4 s is shorter than the 0.5 s delay, so nothing may be paid yet. The next 0.5 s brings it
    // to 0.9 s, which leaves about 0.4 s of paying.
    run.Seconds(0.4f);
    EXPECT_EQ(zone.TotalPaid, paidBeforeTouch) << "no paying while touching, and the delay starts over";
    run.Seconds(0.5f);
    EXPECT_GT(zone.TotalPaid, paidBeforeTouch);
}

TEST(BuyableZone, AShortBalancePaysWhatItHasAndNothingBelowOne) {
    struct Case {
        double balance;
        int paid;
        double left;
    };
    // Two seconds of standing leave 1.5 s of paying, enough for 90 units, so the balance is the
    // limit in every case. 7 is taken whole, while 0.8 is less than one unit and stays untouched.
    for (const Case c : {Case{7, 7, 0}, Case{0.8, 0, 0.8}, Case{0, 0, 0}}) {
        Testing::TempDir saves("forecourt-buy");
        GameRun run(saves.path());
        BuyableZone& zone = run.Zone();
        run.SetBalance(c.balance);
        run.StandAt(kPump3Patch);
        run.Seconds(2.0f);
        EXPECT_EQ(zone.TotalPaid, c.paid) << c.balance;
        EXPECT_NEAR(run.Balance(), c.left, 1e-9) << c.balance;
        EXPECT_FALSE(zone.IsBuyed());
    }
}

// Fuel sales bring in cents: paying takes whole units and the cents stay the player's.
TEST(BuyableZone, PayingKeepsTheFractionOfTheBalance) {
    Testing::TempDir saves("forecourt-buy");
    GameRun run(saves.path());
    BuyableZone& zone = run.Zone();
    run.SetBalance(100.6);
    run.StandAt(kPump3Patch);
    run.Seconds(0.6f);
    ASSERT_GT(zone.TotalPaid, 0);
    EXPECT_NEAR(run.Balance(), 100.6 - zone.TotalPaid, 1e-9);
    // 2.6 s in all would allow about 126 units, more than the 100 whole ones in the balance, so
    // payment stops for lack of money and 0.6 remains.
    run.Seconds(2.0f);
    EXPECT_EQ(zone.TotalPaid, 100);
    EXPECT_NEAR(run.Balance(), 0.6, 1e-9) << "the last cents are not taken";

    // The player is still on the patch with 200 left to pay. That takes 200 / 60 = 3.3 s, or 3.8 s
    // if the delay runs again, so 4 s is enough and 0.25 is left.
    run.SetBalance(200.25);
    run.Seconds(4.0f);
    run.AwaitPresentation();
    EXPECT_TRUE(zone.IsBuyed());
    EXPECT_NEAR(run.Balance(), 0.25, 1e-9);
}

// Each block is one run of the game on the same folder. The scope ends a run before the next one
// loads, so the blocks share nothing but the saves: first a part payment, then the rest, then only
// loading.
TEST(BuyableZone, APartialPaymentAndAPurchaseSurviveARestart) {
    Testing::TempDir saves("forecourt-buy");
    {
        GameRun run(saves.path());
        run.SetBalance(1000);
        run.StandAt(kPump3Patch);
        run.Seconds(1.5f);
        EXPECT_NEAR(run.Zone().TotalPaid, 60, 3);
    }
    int paidBefore = 0;
    {
        GameRun run(saves.path());
        BuyableZone& zone = run.Zone();
        paidBefore = zone.TotalPaid;
        EXPECT_NEAR(paidBefore, 60, 3) << "the part paid is kept";
        EXPECT_EQ(run.Label(zone), std::to_string(300 - paidBefore));
        EXPECT_FALSE(zone.IsBuyed());
        EXPECT_NEAR(run.Balance(), 1000 - paidBefore, 1e-9);
        run.StandAt(kPump3Patch);
        // The wait is worked out from what was loaded: with 60 paid it is 0.5 + 240 / 60 + 0.3 =
        // 4.8 s. Were the earlier part lost, the full 300 would need 5.5 s and the purchase would
        // not be done in time.
        run.Seconds(0.5f + (300 - paidBefore) / 60.0f + 0.3f);
        EXPECT_TRUE(run.Saved()->IsBought) << "only the rest is paid";
        run.AwaitPresentation();
        EXPECT_TRUE(zone.IsBuyed());
        EXPECT_NEAR(run.Balance(), 700, 1e-9);
    }
    {
        GameRun run(saves.path());
        BuyableZone& zone = run.Zone();
        // Checked before any frame is run here, so the purchase must be restored while the run is
        // set up.
        EXPECT_TRUE(zone.IsBuyed());
        EXPECT_TRUE(zone.Zone()->Unlocked) << "the pump is there at once";
        EXPECT_FALSE(run.Patch().activeSelf());
        EXPECT_NEAR(run.Balance(), 700, 1e-9) << "and was paid once";
    }
}

TEST(BuyableZone, ASavedPaymentIsReadWithinThePriceAndAFullOneBuysAtOnce) {
    struct Case {
        float saved;
        int loaded;
    };
    // A saved amount is cut to whole units and held between 0 and the price: 120.7 loads as 120,
    // -5 as 0 and 1e9 as 300. Even a full amount does not make the zone bought by itself.
    for (const Case c : {Case{120.7f, 120}, Case{-5, 0}, Case{1e9f, 300}, Case{300, 300}}) {
        Testing::TempDir saves("forecourt-buy");
        {
            GameRun run(saves.path());
            // Writes the record directly, marked as not bought, to produce amounts that normal
            // paying would not leave behind.
            ProgressManager::Instance()->SetBuyable(kPump3Id, false, true, c.saved);
        }
        GameRun run(saves.path());
        BuyableZone& zone = run.Zone();
        EXPECT_EQ(zone.TotalPaid, c.loaded) << c.saved;
        EXPECT_FALSE(zone.IsBuyed()) << c.saved;
        // Only the two cases that load as 300 go on to the purchase.
        if (c.loaded < 300) continue;
        // Paid in full but not bought (the game stopped at the last step): standing buys it at once,
        // without the delay and without paying again.
        run.SetBalance(50);
        // Two frames are far less than the half-second delay, and a balance of 50 would show it if
        // anything were charged again.
        run.StandAt(kPump3Patch);
        run.Frames(2);
        EXPECT_TRUE(zone.IsFocusing()) << c.saved;
        run.AwaitPresentation();
        EXPECT_TRUE(zone.IsBuyed()) << c.saved;
        EXPECT_DOUBLE_EQ(run.Balance(), 50);
    }
}

TEST(BuyableZone, RemoteSettingsSetThePriceAndPayTypeAndIgnoreAnUnknownPayType) {
    struct Case {
        const char* remote;
        BuyablePayType payType;
        int cost;
    };
    // An unknown pay type, 7 or -1, falls back to money, and so does a valid one without its
    // switch. The rewarded flag works without that switch. A cost of 120 is accepted, while -40
    // leaves the scene's 300 in place.
    const Case cases[] = {
        {R"({"BuyableZone_UseOwnPayType_Id_13": true, "BuyableZone_PayType_Id_13": 3})", BuyablePayType::Star, 300},
        {R"({"BuyableZone_UseOwnPayType_Id_13": true, "BuyableZone_PayType_Id_13": 7})", BuyablePayType::Money, 300},
        {R"({"BuyableZone_UseOwnPayType_Id_13": true, "BuyableZone_PayType_Id_13": -1})", BuyablePayType::Money, 300},
        {R"({"BuyableZone_PayType_Id_13": 3})", BuyablePayType::Money, 300},  // its own type not switched on
        {R"({"BuyableZone_IsRewarded_Id_13": true})", BuyablePayType::Rewarded, 300},
        {R"({"BuyableZone_BuyCost_Id_13": 120})", BuyablePayType::Money, 120},
        {R"({"BuyableZone_BuyCost_Id_13": -40})", BuyablePayType::Money, 300},
    };
    for (const Case& c : cases) {
        Testing::TempDir saves("forecourt-buy");
        // The settings are handed over at construction, so every case needs its own run, and its
        // own folder keeps saves from leaking between cases.
        GameRun run(saves.path(), c.remote);
        BuyableZone& zone = run.Zone();
        EXPECT_EQ(zone.PayType(), c.payType) << c.remote;
        EXPECT_EQ(zone.Cost(), c.cost) << c.remote;
        EXPECT_EQ(run.Label(zone), std::to_string(c.cost)) << c.remote;
    }
}

// (The chief executive, who comes at a count of stars and holds the player while arriving, is kept
// away here.)
TEST(BuyableZone, AStarZoneIsPaidInStarsAndLeavesTheMoneyAlone) {
    Testing::TempDir saves("forecourt-buy");
    GameRun run(saves.path(), R"({"BuyableZone_UseOwnPayType_Id_13": true, "BuyableZone_PayType_Id_13": 3,
                             "BuyableZone_BuyCost_Id_13": 30, "GameSetting_CeoSpawnOnStarCountReached": 1000})");
    BuyableZone& zone = run.Zone();
    ASSERT_EQ(zone.PayType(), BuyablePayType::Star);
    run.SetBalance(500);
    // 20 of the 30 stars take 0.5 + 20 / 60 = 0.83 s, so after 1.5 s the stars have run out and
    // the zone is 10 short.
    run.SetBalance(20, ItemType::Star);
    run.StandAt(kPump3Patch);
    run.Seconds(1.5f);
    EXPECT_EQ(zone.TotalPaid, 20) << "all the stars there are";
    EXPECT_DOUBLE_EQ(run.Balance(ItemType::Star), 0);
    EXPECT_DOUBLE_EQ(run.Balance(), 500);
    run.SetBalance(15, ItemType::Star);
    run.Seconds(0.5f);
    run.AwaitPresentation();
    EXPECT_TRUE(zone.IsBuyed());
    // Of the 15 new stars 10 complete the price and 5 remain; the purchase's own star reward is
    // then paid into the same balance.
    EXPECT_DOUBLE_EQ(run.Balance(ItemType::Star), 5 + zone.RewardStarCount());
}

TEST(BuyableZone, ABoughtPumpIsCarvedOutOfTheWalkways) {
    Testing::TempDir saves("forecourt-buy");
    GameRun run(saves.path());
    Engine::NavMeshHit hit;
    ASSERT_TRUE(Engine::NavigationWorld::Get().IsBuilt());
    EXPECT_TRUE(Engine::NavMesh::SamplePosition(kPump3Building, hit, 0.3f)) << "open ground before buying";
    // The patch has to stay walkable, or nobody could stand on it to pay.
    EXPECT_TRUE(Engine::NavMesh::SamplePosition(kPump3Patch, hit, 0.3f)) << "the pay volume is no wall";
    run.SetBalance(300);
    run.StandAt(kPump3Patch);
    run.Seconds(6.0f);
    run.AwaitPresentation();
    ASSERT_TRUE(run.Zone().IsBuyed());
    run.StandAt(kAway);
    run.Frames(2);
    // The search radius is wider than in the check before buying, which makes the refusal
    // stronger: no walkable point may lie even within 0.5 of the middle.
    EXPECT_FALSE(Engine::NavMesh::SamplePosition(kPump3Building, hit, 0.5f)) << "the pump's middle is not walkable";
}

}  // namespace

// Reaching the chief executive's star count holds the player until the chief executive ends the
// sequence; a station without one must leave the player free (and the sequence unshown).
TEST(BuyableZone, StarsReachingTheChiefExecutiveCountHoldThePlayerOnlyWhenOneAnswers) {
    // Runs the star count twice: first with nobody listening to the sequence event, then with a
    // listener. The first pass goes on to a whole purchase, because a held player would fail there
    // too.
    Testing::TempDir saves("forecourt-buy");
    GameRun run(saves.path());
    StationManager& station = *StationManager::Instance();
    GameplayController& gameplay = *GameplayController::Instance();
    run.SetBalance(20, ItemType::Star);
    run.Seconds(0.5f);
    EXPECT_FALSE(gameplay.HasAnyStoppers()) << "nobody would ever let him go";
    EXPECT_FALSE(station.IsCeoTutorialShownBefore);
    run.StandAt(kPump3Patch);
    run.SetBalance(300);
    run.Seconds(6.0f);
    run.AwaitPresentation();
    EXPECT_TRUE(run.Zone().IsBuyed()) << "the player still walks and buys";
    // The presentation holds the player as well, so its hold must be gone before the second pass;
    // otherwise the stoppers seen later could be left over from it.
    run.Seconds(2.0f);
    ASSERT_FALSE(gameplay.HasAnyStoppers()) << "the purchase's presentation has let go";

    int started = 0;
    // This listener is what counts as an answer. With it in place, setting the stars again starts
    // the sequence that the first pass left unshown.
    station.OnCeoSequenceStarted().AddListener([&started] { ++started; });
    run.SetBalance(21, ItemType::Star);
    run.Frames(1);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(station.IsCeoTutorialShownBefore);
    EXPECT_TRUE(gameplay.HasAnyStoppers());
    // The listener only counts, so the hold lasts until the sequence is stopped explicitly.
    station.StopCeoSequence();
    EXPECT_FALSE(gameplay.HasAnyStoppers());
}

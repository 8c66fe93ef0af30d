// The fuel pump on the real site, headless: a driver filled from the pump's own tank at the pump
// speed as far as the price lets him buy, at the price locked when the fill starts, a dry tank that
// makes him wait, the gauge above the pump, and the payment that lands on the pump's money pile.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_components.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/core/characters/money.h"
#include "game/core/services/ads_service.h"
#include "game/core/station/customer_with_anger.h"
#include "game/core/station/station_site.h"
#include "game/core/station/vehicle.h"
#include "game/core/zones/gas_pumper.h"
#include "game/core/zones/gas_tank_hose.h"
#include "game/core/zones/gas_tank_hose_distributer.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_zone_payment.h"
#include "game/core/zones/money_zone.h"
#include "support/remote_settings_text.h"
#include "support/set_fields.h"

namespace {

using namespace StationSiteTesting;
using Action = CustomerInVehicle::ActionType;
// A power of two, so this step and small multiples of it are exact in a float. That is what lets
// some checks below compare fuel amounts with EXPECT_EQ.
constexpr float kFrame = 1.0f / 64;

// Builds the JSON of a curve with the same value at time 0 and at lastTime and with zero tangents,
// so it reads as that constant anywhere between the two keys.
nlohmann::ordered_json Flat(float value, float lastTime) {
    auto key = [value](float time) {
        return nlohmann::ordered_json{{"Time", time},      {"Value", value},     {"InTangent", 0}, {"InWeight", 0},
                                      {"OutTangent", 0}, {"OutWeight", 0}, {"WeightedMode", 0}};
    };
    return {{"Keys", {key(0), key(lastTime)}}};
}

// Pump 1 of the site with a flat price and a flat share of the wanted fuel that drivers buy; no
// other pump gets cars. Send() brings one car with 10 of 50 units in its tank.
struct PumpFill {
    // The pointers below refer to objects living in this site; the fixture does not own or delete
    // them. car and vehicle stay null until Send() has run.
    StationSite s;
    GasZone* pump = nullptr;
    GasTank* tank = nullptr;
    MoneyZone* pile = nullptr;
    CustomerInVehicle* car = nullptr;
    Vehicle* vehicle = nullptr;
    int notesBefore = 0;
    double pileBefore = 0;

    explicit PumpFill(float share = 0.5f, float price = 1.5f) {
        for (int n = 1; n <= 4; ++n)
            if (GasZone* p = s.Pump(n)) p->CanSpawnVehicles = false;
        SetPrice(price);
        // The share applies to the fuel the car is missing: 0.5 of the 40 units between 10 and 50
        // makes a driver buy 20.
        Testing::SetFields(*s.station, {{"_gasAngerCurve", Flat(share, 1)}});
        pump = s.Pump(1);
        tank = pump->GasTank();
        pile = pump->MoneyZone();
    }
    // The base price moves to `price` over the next frame; the player's price follows exactly.
    void SetPrice(float price) {
        // The keys span 600 seconds so that the price stays flat for longer than a test waits.
        Testing::SetFields(*s.station, {{"_gasPriceInflationCurve", Flat(price, 600)}});
        s.Frames(1, kFrame);
        s.station->SetGasPrice(price);
    }
    // ASSERT_* returns from the function it stands in, so a failure here ends Send() and not the
    // calling test. It also needs a void return type.
    void Send(bool vip = false) {
        ASSERT_TRUE(s.station->SpawnCustomerInVehicle(*pump, vip));
        // The constructor stopped the pumps from spawning cars of their own, so the first car in
        // the list is the one just requested.
        car = StationSite::Cars().at(0);
        vehicle = car->Vehicle();
        ASSERT_NE(vehicle, nullptr);
        // Set right after the spawn, while the car is still on its way, so the pump works out the
        // missing fuel from these numbers.
        vehicle->StartFuel = 10;
        vehicle->MaxFuel = 50;
        // The pile may already hold its starting notes, so payments are measured as a difference
        // from this moment. Call Send() before reading NotesPaid() or AmountPaid().
        notesBefore = pile->MoneyCount();
        pileBefore = pile->MoneyAmount();
    }
    // Tests the condition before each frame, so one that already holds costs no time. The final
    // call covers a condition that comes true in the very last frame. On success the world stands
    // right after the frame that met it, which the exact checks below depend on.
    template <class F>
    bool Until(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 64) && !done(); ++i) s.Frames(1, kFrame);
        return done();
    }
    bool UntilPumping() { return Until([&] { return pump->IsPumping(); }, 25); }
    // The driver getting back into his car is taken as the sign that the payment is on the pile,
    // so amounts are read after this and not when pumping stops.
    bool UntilPaid() { return Until([&] { return car->CurrentAction() == Action::GetInVehicle; }, 40); }
    int NotesPaid() const { return pile->MoneyCount() - notesBefore; }
    double AmountPaid() const { return pile->MoneyAmount() - pileBefore; }
    // Null for a VIP, who does not get out of his car.
    CustomerWithAnger* Driver() const { return car->CustomerAngered(); }
};

TEST(GasZoneFill, TheWorkedExampleFillsTwentyUnitsInSixAndTwoThirdSecondsAndPaysThirtyOntoThePile) {
    PumpFill f;
    ASSERT_NE(f.tank, nullptr);
    ASSERT_NE(f.pile, nullptr);
    f.Send();
    const float tankBefore = f.tank->CurrentGasAmount();
    ASSERT_TRUE(f.UntilPumping());
    // Until() returns after the first frame in which the pump runs, so exactly 3 / 64 = 0.046875
    // units have flowed. Both sides are exact in binary, hence no tolerance.
    EXPECT_EQ(f.vehicle->CurrentFuel, 10 + 3 * kFrame) << "from its start fuel, one frame at 3 a second";
    const float started = Engine::Time::time();
    Engine::LoopingSound* sound = f.pump->GetComponent<Engine::LoopingSound>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsPlaying()) << "the pump hums while it fills";
    ASSERT_TRUE(f.Until([&] { return !f.pump->IsPumping(); }, 10));
    // 20 units at 3 a second. The margin of two frames allows for the frame pumped before the
    // clock was read and for a last frame that is only partly used.
    EXPECT_NEAR(Engine::Time::time() - started, 20.0f / 3, 2 * kFrame);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FLOAT_EQ(f.vehicle->CurrentFuel, 30) << "10 + half of the 40 missing";
    // The tank was read before any fuel flowed, so its loss can be set against the car's gain. The
    // small tolerance absorbs the rounding of several hundred float additions and subtractions.
    EXPECT_NEAR(tankBefore - f.tank->CurrentGasAmount(), f.vehicle->CurrentFuel - f.vehicle->StartFuel, 1e-4f)
        << "what left the tank is what went into the car";
    ASSERT_TRUE(f.UntilPaid());
    EXPECT_NEAR(f.AmountPaid(), 30, 1e-6);
    EXPECT_EQ(f.NotesPaid(), 1) << "30 at 30 a note";
    EXPECT_NEAR(f.pile->Moneys().back()->MoneyAmount, 30, 1e-6);
    ASSERT_TRUE(f.Until([&] { return !f.car->gameObject().activeInHierarchy(); }, 20)) << "the car drives off";
}

TEST(GasZoneFill, TheGaugeShowsTheCarsFuelWhileItFillsAndFadesAway) {
    PumpFill f;
    f.Send();
    EXPECT_EQ(f.pump->GaugeAlpha(), 0.0f) << "unseen between cars";
    ASSERT_TRUE(f.UntilPumping());
    // Long enough for the gauge to fade in fully, yet well inside the fill of 6.7 s. The car holds
    // about 16 of 50 units by now, so the gauge stands near 0.32.
    f.s.Seconds(2);
    EXPECT_EQ(f.pump->GaugeAlpha(), 1.0f);
    EXPECT_NEAR(f.pump->GaugeFill(), f.vehicle->CurrentFuel / f.vehicle->MaxFuel, 1e-6f);
    EXPECT_EQ(f.pump->GaugeText(), fmt::format("{:.1f}", f.vehicle->CurrentFuel));
    EXPECT_GT(f.vehicle->CurrentFuel, 10.0f);
    ASSERT_TRUE(f.UntilPaid());
    // The text keeps its last value while the gauge is invisible: 10 + 20 units, shown with one
    // decimal.
    EXPECT_EQ(f.pump->GaugeText(), "30.0");
    EXPECT_EQ(f.pump->GaugeAlpha(), 0.0f) << "faded before the money flies";
}

TEST(GasZoneFill, APriceChangeDuringTheFillDoesNotChangeWhatTheCustomerPaysPerUnit) {
    PumpFill f;
    f.Send();
    ASSERT_TRUE(f.UntilPumping());
    EXPECT_FLOAT_EQ(f.pump->LockedGasPrice(), 1.5f);
    // The change comes after the fill has started. If the payment used the station's current
    // price, the 20 units would cost 60 instead of 30.
    f.SetPrice(3);
    ASSERT_NEAR(f.s.station->NewGasPrice(), 3, 1e-6) << "the price did change";
    ASSERT_TRUE(f.UntilPaid());
    EXPECT_FLOAT_EQ(f.vehicle->CurrentFuel, 30) << "the share bought was fixed at the start too";
    EXPECT_NEAR(f.AmountPaid(), 30, 1e-6) << "20 units at the locked 1.5";
}

TEST(GasZoneFill, ADryTankMakesTheDriverWaitWithTheNoFuelLineAndARefillResumesPumpingNextFrame) {
    PumpFill f;
    // The driver wants 20 units, so the tank runs dry after 5 of them, about 1.7 s into the fill,
    // with the car at 15.
    f.tank->SetCurrentGasAmount(5);
    f.Send();
    ASSERT_TRUE(f.UntilPumping());
    ASSERT_TRUE(f.Until([&] { return f.tank->IsTankEmpty(); }, 5));
    // The loop above stops in the frame that empties the tank. One more frame lets the pump come
    // up against the empty tank before the driver's line is checked.
    f.s.Frames(1, kFrame);
    CustomerWithAnger* driver = f.Driver();
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->IsAnyDialogueShown()) << "the no-fuel line";
    EXPECT_EQ(f.vehicle->CurrentFuel, 15.0f) << "all the tank had, exactly";
    // He waits: nothing flows, nothing is paid, the car stays.
    f.s.Seconds(3);
    // IsFilling() stays true through the wait, because the driver is still being served although
    // no fuel moves.
    EXPECT_TRUE(f.pump->IsFilling());
    EXPECT_EQ(f.vehicle->CurrentFuel, 15.0f);
    EXPECT_EQ(f.NotesPaid(), 0);
    EXPECT_TRUE(driver->IsAnyDialogueShown());
    EXPECT_EQ(f.car->CurrentAction(), Action::FillGas);
    // Fuel arrives: the line goes and the pump pumps in the very next frame.
    f.tank->FillGasTank(100);
    f.s.Frames(1, kFrame);
    EXPECT_FALSE(driver->IsAnyDialogueShown());
    EXPECT_GT(f.vehicle->CurrentFuel, 15.0f);
    ASSERT_TRUE(f.UntilPaid());
    // The wait does not change the order: the 15 units still owed are added to the 15 already in
    // the car, and all 20 are paid for.
    EXPECT_FLOAT_EQ(f.vehicle->CurrentFuel, 30);
    EXPECT_NEAR(f.AmountPaid(), 30, 1e-6);
}

TEST(GasZoneFill, APumpSwitchedOffMidFillFallsSilentAndHidesItsGauge) {
    PumpFill f;
    f.Send();
    ASSERT_TRUE(f.UntilPumping());
    // Gives the gauge time to fade in. The assertion that it is fully visible is what gives the
    // check for 0 below its meaning.
    f.s.Seconds(0.5f);
    ASSERT_EQ(f.pump->GaugeAlpha(), 1.0f);
    // No frame runs between this call and the next three checks, so the pump has to stop, fall
    // silent and hide its gauge while it is being switched off.
    f.pump->gameObject().SetActive(false);
    EXPECT_FALSE(f.pump->IsPumping());
    EXPECT_FALSE(f.pump->GetComponent<Engine::LoopingSound>()->IsPlaying());
    EXPECT_EQ(f.pump->GaugeAlpha(), 0.0f);
    ASSERT_TRUE(f.Until([&] { return !f.car->gameObject().activeInHierarchy(); }, 20)) << "the car still leaves";
    // About 1.5 units had gone into the car by then, but a fill that is cut off puts no note on
    // the pile.
    EXPECT_EQ(f.NotesPaid(), 0);
}

TEST(GasZoneFill, ATankHoldingLessThanAFrameWantsGivesAllItHas) {
    PumpFill f;
    f.tank->SetCurrentGasAmount(0.01f);
    float wanted = 0.5f;
    // The argument works both ways: it carries in the amount asked for and carries out the amount
    // the tank gave. The return value tells whether there was anything to give.
    EXPECT_TRUE(f.pump->SpendGasFromTank(wanted));
    EXPECT_FLOAT_EQ(wanted, 0.01f);
    EXPECT_TRUE(f.tank->IsTankEmpty());
    // The first call overwrote the variable with 0.01, so it has to be set again before the second
    // request.
    wanted = 0.5f;
    EXPECT_FALSE(f.pump->SpendGasFromTank(wanted)) << "an empty tank gives nothing";
    EXPECT_EQ(wanted, 0.0f);
}

TEST(GasZoneFill, ADriverWhoBuysNothingSaysSoPaysNothingAndLeaves) {
    PumpFill f(0);
    f.Send();
    // Waits for IsFilling() and not for pumping, since a share of 0 leaves no fuel to pump.
    ASSERT_TRUE(f.Until([&] { return f.pump->IsFilling(); }, 25));
    CustomerWithAnger* driver = f.Driver();
    ASSERT_NE(driver, nullptr);
    ASSERT_TRUE(f.Until([&] { return driver->IsAnyDialogueShown(); }, 10)) << "his speech line";
    EXPECT_EQ(f.vehicle->CurrentFuel, 10.0f);
    ASSERT_TRUE(f.UntilPaid());
    EXPECT_FALSE(driver->IsAnyDialogueShown()) << "withdrawn before he walks back";
    EXPECT_EQ(f.NotesPaid(), 0);
    EXPECT_EQ(f.AmountPaid(), 0);
    ASSERT_TRUE(f.Until([&] { return !f.car->gameObject().activeInHierarchy(); }, 20));
}

// A VIP whose reward was claimed, with a money offer of 300, waiting for the player's hose.
struct VIPAtPump : PumpFill {
    GasPumper* hose = nullptr;
    explicit VIPAtPump(float tankAmount = 100) {
        // The VIP's order is 20 units, so the default of 100 covers it, while a smaller amount
        // such as 5 makes the pump run dry.
        tank->SetCurrentGasAmount(tankAmount);
        auto* ads = dynamic_cast<StandInAdsService*>(AdsService::Current());
        EXPECT_NE(ads, nullptr);
        // The answer has to be in place before the reward button is clicked below, because the
        // click is what asks for the ad.
        if (ads) ads->SetAnswer(SDKAdsResponseType::Success);
        Send(true);
        // The curve belongs to the car, so it can be replaced only once Send() has created one,
        // and it has to be in place before the offer takes its amount from it.
        Testing::SetFields(*car, {{"_moneyCurveVIP", Flat(300, 1)}});
        // A constructor cannot use ASSERT_*, so these steps are EXPECTs and the set-up carries on
        // after a failure.
        EXPECT_TRUE(Until([&] { return car->IsVIPOfferShown(); }, 20));
        car->OnVIPRewardButtonClicked();
        EXPECT_TRUE(Until([&] { return pump->IsWaitingForVIPHose(); }, 5));
        hose = pump->GasPumperVIP();
        EXPECT_NE(hose, nullptr);
    }
    Player* ThePlayer() const { return Player::Instance(); }
    bool HoseShown() const { return hose->HoseController()->Hose()->GasHoseContainer()->gameObject().activeInHierarchy(); }
};

TEST(GasZoneVIP, ThePlayerCarriesTheVIPHoseToTheCarAndTheVIPPaysHisRewardInTwiceTheNotes) {
    VIPAtPump f;
    ASSERT_EQ(f.car->MoneyRewardForVIP, 300);
    EXPECT_TRUE(f.HoseShown()) << "the VIP hose is out for the player";
    EXPECT_EQ(f.hose->CurrentActionType(), GasPumper::ActionType::CanFillGas);
    EXPECT_EQ(f.Driver(), nullptr) << "the VIP stays in his car";
    Engine::Transform* filler = f.hose->GasTo()->GasHoseAttachPoint();
    // The far end of the hose has to be moved for each car, as the filler's place depends on the
    // vehicle standing at the pump.
    EXPECT_NEAR(glm::distance(filler->position(), f.vehicle->GasFillPoint->position()), 0, 1e-4f)
        << "the hose goes to the car's filler";
    EXPECT_FALSE(f.pump->IsFilling()) << "nothing flows before the hose is in";

    // Picked up at the pump: the end follows the player's hand.
    f.s.Stand(StationSite::ZoneCentre(f.hose->GasFrom()->gameObject()), 0.25f);
    ASSERT_EQ(f.ThePlayer()->Action().CurrentState(), CharacterAction::HoldingHose);
    GasTankHoseController& controller = *f.hose->HoseController();
    EXPECT_EQ(controller.Status, GasTankHoseStatus::Holding);
    // The hose end follows whatever it is parented to. It hangs on the player's attach point while
    // he carries it and on the car's filler once it is plugged in.
    EXPECT_EQ(controller.Hose()->GasHoseEnd()->parent(), f.ThePlayer()->GasHoseAttachPoint());

    // Plugged into the car: the pump fills it.
    f.s.Stand(StationSite::ZoneCentre(filler->gameObject()), 0.25f);
    EXPECT_EQ(f.ThePlayer()->Action().CurrentState(), CharacterAction::None);
    EXPECT_EQ(f.hose->CurrentActionType(), GasPumper::ActionType::Pumping);
    EXPECT_EQ(controller.Hose()->GasHoseEnd()->parent(), filler);
    EXPECT_TRUE(f.pump->IsFilling());
    EXPECT_TRUE(f.s.station->IsVIPAtGasPumpAttachHoseShownBefore) << "the first VIP hose is remembered";
    // Plugging in switches the action and the pump at once; the hose's own pumping state is
    // checked only after this further wait.
    f.s.Seconds(1.1f);
    EXPECT_TRUE(f.hose->IsStartedPumping());
    EXPECT_EQ(controller.Status, GasTankHoseStatus::Pumping);

    ASSERT_TRUE(f.Until([&] { return !f.car->gameObject().activeInHierarchy(); }, 40)) << "filled, paid and gone";
    EXPECT_FLOAT_EQ(f.vehicle->CurrentFuel, 30);
    EXPECT_NEAR(f.AmountPaid(), 20 * 1.5 + 300, 1e-6) << "the reward is added to the fuel";
    // 330 at 30 a note would be 11 notes. The pile's cap of 4 is doubled to 8 for a VIP, and the
    // cap decides.
    EXPECT_EQ(f.NotesPaid(), 8) << "twice the pile's 4 notes";
    ASSERT_TRUE(f.Until([&] { return !f.HoseShown(); }, 5)) << "the hose dropped off and was put away";
    EXPECT_EQ(controller.Status, GasTankHoseStatus::Ready);
}

TEST(GasZoneVIP, AVIPAtADryPumpStopsWithWhatThereWasAndPaysForIt) {
    VIPAtPump f(5);
    f.s.BringVIPHose(*f.pump);
    ASSERT_TRUE(f.pump->IsFilling());
    ASSERT_TRUE(f.Until([&] { return !f.car->gameObject().activeInHierarchy(); }, 40)) << "he does not wait";
    // The 10 units he came with and the 5 from the tank. Unlike an ordinary driver he drives off
    // without the other 15, and he pays 7.5 for fuel plus the full reward of 300.
    EXPECT_FLOAT_EQ(f.vehicle->CurrentFuel, 15);
    EXPECT_NEAR(f.AmountPaid(), 5 * 1.5 + 300, 1e-6);
}

TEST(GasZoneVIP, AProfitOfferScalesTheVIPRewardWithTheFuel) {
    VIPAtPump f;
    // Set after the offer was accepted but before any fuel flows. (30 + 300) * 2 makes 660; with
    // the reward added after the factor it would be only 360.
    f.s.station->SetIncomeScaler(2);
    f.s.BringVIPHose(*f.pump);
    ASSERT_TRUE(f.Until([&] { return !f.car->gameObject().activeInHierarchy(); }, 40));
    EXPECT_NEAR(f.AmountPaid(), (20 * 1.5 + 300) * 2, 1e-6) << "the reward joins the fuel before the factor";
    EXPECT_EQ(f.NotesPaid(), 8);
}

// Walks the hose through the ways it can come back before the fill: a quick step out and in that
// changes nothing, a proper return, and a drop far from the pump. After all of them the VIP must
// still be served and pay in full.
TEST(GasZoneVIP, AHoseBroughtBackIsPutAwayAndOfferedAgainAndOneCarriedTooFarIsOfferedAgainToo) {
    VIPAtPump f;
    const glm::vec3 at = StationSite::ZoneCentre(f.hose->GasFrom()->gameObject());
    f.s.Stand(at, 0.25f);
    ASSERT_EQ(f.ThePlayer()->Action().CurrentState(), CharacterAction::HoldingHose);
    // Out of the zone and straight back: too soon to count as putting it back.
    f.s.Stand(at + glm::vec3(0, 0, -3), 0.1f);
    f.s.Stand(at, 0.1f);
    EXPECT_EQ(f.ThePlayer()->Action().CurrentState(), CharacterAction::HoldingHose);
    // Away for longer, then back: the hose goes home and is offered again a second later.
    f.s.Stand(at + glm::vec3(0, 0, -3), 0.6f);
    f.s.Stand(at, 0.1f);
    EXPECT_EQ(f.ThePlayer()->Action().CurrentState(), CharacterAction::None);
    // Stepping out again matters here: a player still standing in the zone would pick the hose up
    // as soon as it is offered.
    f.s.Stand(at + glm::vec3(0, 0, -3), 1.2f);
    EXPECT_EQ(f.hose->CurrentActionType(), GasPumper::ActionType::CanFillGas);
    EXPECT_EQ(f.hose->HoseController()->Status, GasTankHoseStatus::Ready);
    // Taken again and carried far off: it falls and the VIP still gets his hose.
    f.s.Stand(at, 0.25f);
    ASSERT_EQ(f.ThePlayer()->Action().CurrentState(), CharacterAction::HoldingHose);
    // Roughly 22 units away from the pick-up point, against the 3 units of the steps above, which
    // the hose survives.
    f.s.Stand(at + glm::vec3(-21, 0, -8), 0.1f);
    EXPECT_EQ(f.ThePlayer()->Action().CurrentState(), CharacterAction::None) << "dropped";
    // A passing state: the dropped hose is on its way home, and the next wait sees it offered
    // again.
    EXPECT_EQ(f.hose->CurrentActionType(), GasPumper::ActionType::GetOut);
    ASSERT_TRUE(f.Until([&] { return f.hose->CurrentActionType() == GasPumper::ActionType::CanFillGas; }, 5))
        << "offered again once it is back";
    EXPECT_TRUE(f.pump->IsWaitingForVIPHose());
    f.s.BringVIPHose(*f.pump);
    ASSERT_TRUE(f.pump->IsFilling());
    ASSERT_TRUE(f.Until([&] { return !f.car->gameObject().activeInHierarchy(); }, 40));
    EXPECT_NEAR(f.AmountPaid(), 20 * 1.5 + 300, 1e-6);
}

TEST(GasZoneHose, ThePumpKnowsTheSupplyHosePluggedIntoItsTankUntilItComesOff) {
    StationSite s;
    GasZone* pump = s.Pump(1);
    pump->GasTank()->SetCurrentGasAmount(50);
    s.Seconds(1.3f);  // the rack gives hoses a moment after its zone opens
    // The first spot is at the hose rack, where the player takes a supply hose; the second,
    // further down, is at the inlet of pump 1's tank. Each stay of 0.25 s gives the zone time to
    // react.
    s.Stand({7.7f, 0, 0.8f}, 0.25f);
    ASSERT_EQ(Player::Instance()->Action().CurrentState(), CharacterAction::HoldingHose);
    EXPECT_FALSE(pump->IsGasTankHoseAttached());
    s.Stand({0.3f, 0, 9.3f}, 0.25f);
    ASSERT_TRUE(pump->IsGasTankHoseAttached());
    auto* rack = Engine::GameObject::Find("HoseRack")->GetComponent<GasTankHoseDistributer>();
    EXPECT_EQ(pump->CurrentAttachedGasTankHose(), rack->HoseControllers()[0].Get()) << "the rack's first hose";
    EXPECT_FALSE(s.Pump(2)->IsGasTankHoseAttached());
    // Full, the hose comes off by itself and the pump forgets it.
    for (int i = 0; i < 64 * 6 && pump->IsGasTankHoseAttached(); ++i) s.Frames(1, kFrame);
    EXPECT_FALSE(pump->IsGasTankHoseAttached());
    EXPECT_FLOAT_EQ(pump->GasTank()->CurrentGasAmount(), pump->GasTank()->MaxGasAmount());
}

TEST(GasZonePayment, FuelTimesTheLockedPriceAndAVIPRewardAddedBeforeTheProfitFactor) {
    // Each row gives the payment's input, then the expected amount, the note cap and the resulting
    // notes. For a VIP the doubling is in the cap (4 * 2 = 8), so the split below is called with a
    // scaler of 1. His 330 would make 11 notes and is cut to 8, while his 50 makes 1.67, rounded
    // to 2.
    struct Case {
        const char* name;
        GasPumpPaymentInput in;
        double amount;
        int maxCount;
        int notes;  // with split amount 30
    } cases[] = {
        {"the worked example", {.filled = 20, .lockedPrice = 1.5f}, 30, 4, 1},
        {"100 splits into 3", {.filled = 50, .lockedPrice = 2}, 100, 4, 3},
        {"200 is capped at 4", {.filled = 100, .lockedPrice = 2}, 200, 4, 4},
        {"a profit offer doubles it", {.filled = 50, .lockedPrice = 2, .incomeScaler = 2}, 200, 4, 4},
        {"a small payment still lands", {.filled = 3, .lockedPrice = 3}, 9, 4, 1},
        {"nothing bought", {.filled = 0, .lockedPrice = 3}, 0, 4, 0},
        {"a VIP: reward added, twice the notes",
         {.filled = 20, .lockedPrice = 1.5f, .isVIP = true, .moneyRewardForVIP = 300},
         330, 8, 8},
        {"the VIP reward is scaled by the offer too",
         {.filled = 20, .lockedPrice = 1.5f, .isVIP = true, .moneyRewardForVIP = 300, .incomeScaler = 2},
         660, 8, 8},
        {"the VIP money scaler",
         {.filled = 0, .lockedPrice = 1.5f, .isVIP = true, .moneyRewardForVIP = 100, .moneyScalerVIP = 0.5f},
         50, 8, 2},
    };
    for (const Case& c : cases) {
        const GasPumpPayment p = ComputeGasPumpPayment(c.in);
        EXPECT_NEAR(p.amount, c.amount, 1e-9) << c.name;
        EXPECT_EQ(p.maxMoneySplitCount, c.maxCount) << c.name;
        EXPECT_EQ(MoneySplitCount(p.amount, 30, p.maxMoneySplitCount, 1), c.notes) << c.name;
    }
}

TEST(GasZonePayment, OnTheSiteAProfitOfferAndASmallFillLandAsTheirNotes) {
    // The amount is share * 40 missing units * price * scaler. The first row gives 20 * 1.5 * 2 =
    // 60, or two notes of 30.
    struct Case {
        float share;
        float price;
        float scaler;
        double amount;
        int notes;
    } cases[] = {
        {0.5f, 1.5f, 2, 60, 2},     // doubled by the offer
        {0.05f, 1.5f, 1, 3, 1},     // 2 units: a single small note, not nothing
        {1, 5, 1, 200, 4},          // 40 units at 5: capped at the pile's 4 notes of 50
    };
    for (const Case& c : cases) {
        PumpFill f(c.share, c.price);
        f.s.station->SetIncomeScaler(c.scaler);
        f.Send();
        ASSERT_TRUE(f.UntilPaid()) << c.amount;
        EXPECT_NEAR(f.AmountPaid(), c.amount, 1e-4) << c.amount;
        EXPECT_EQ(f.NotesPaid(), c.notes) << c.amount;
        // New notes are appended after the ones already on the pile, so the payment's notes start
        // at index notesBefore. Each must carry an equal part, such as 50 for 200 in 4 notes.
        for (int i = f.notesBefore; i < f.pile->MoneyCount(); ++i)
            EXPECT_NEAR(f.pile->Moneys()[i]->MoneyAmount, c.amount / c.notes, 1e-4) << c.amount;
    }
}

TEST(GasZonePayment, EachPumpPaysOntoItsOwnPile) {
    StationSite s;
    for (int n = 1; n <= 4; ++n) {
        GasZone* pump = s.Pump(n);
        ASSERT_NE(pump, nullptr) << n;
        ASSERT_NE(pump->MoneyZone(), nullptr) << n;
        ASSERT_NE(pump->GasTank(), nullptr) << n;
        // Compares each pump with those before it, which covers every pair once.
        for (int m = 1; m < n; ++m) EXPECT_NE(pump->MoneyZone(), s.Pump(m)->MoneyZone()) << n << " and " << m;
        EXPECT_EQ(pump->MoneyZone()->gameObject().name(), "MoneyZone_Pump" + std::to_string(n));
    }
    // The unbought pumps' piles are not there until the pump is bought.
    EXPECT_FALSE(s.Pump(3)->MoneyZone()->gameObject().activeInHierarchy());
    EXPECT_TRUE(s.Pump(2)->MoneyZone()->gameObject().activeInHierarchy());
}

// Remote tuning read when the pump is made: present values replace the scene's, 0 included where
// the key allows it; values outside a key's range keep the scene's.
TEST(GasZoneRemote, RemoteKeysReplaceThePumpsTuning) {
    // Each row holds the remote settings as JSON text and the tuning expected from them. The first
    // row pins the scene's own values, which the last row must fall back to.
    struct Case {
        const char* name;
        const char* remote;
        float speed;
        int maxCount;
        float split;
        int countScalerVIP;
        float moneyScalerVIP;
        float tankStart;
    } cases[] = {
        {"nothing remote", "{}", 3, 4, 30, 2, 1, 100},
        {"every key",
         R"({"GasPumpZone_PumpSpeedToVehicle": 5, "Zone_GasPumps_MaxMoneySplitCount": 6,
             "Zone_GasPumps_MoneySplitAmount": 12.5, "GameSetting_VehicleVIPGasPumpSplitMoneyCountScaler": 3,
             "GameSetting_VehicleVIPGasPumpMoneyScaler": 1.5, "GasTank_StartGasAmount_11": 40})",
         5, 6, 12.5f, 3, 1.5f, 40},
        {"zeros where they mean something",
         R"({"GameSetting_VehicleVIPGasPumpMoneyScaler": 0, "GasTank_StartGasAmount_11": 0})", 3, 4, 30, 2, 0, 0},
        {"out of range keeps the scene",
         R"({"GasPumpZone_PumpSpeedToVehicle": -1, "Zone_GasPumps_MaxMoneySplitCount": 0})", 3, 4, 30, 2, 1, 100},
    };
    for (const Case& c : cases) {
        // The scene is loaded by hand, after the remote settings are in place. The pump reads them
        // when it is made, so settings supplied after loading would come too late.
        StationSite s(false);
        Testing::UseRemoteSettings(c.remote);
        s.rt.scenes().LoadScene("gas_station_1");
        s.Frames(2, kFrame);
        GasZone* pump = s.Pump(1);
        ASSERT_NE(pump, nullptr) << c.name;
        EXPECT_FLOAT_EQ(pump->PumpSpeedToVehicles(), c.speed) << c.name;
        EXPECT_EQ(pump->MoneyZone()->MaxMoneySplitCount, c.maxCount) << c.name;
        EXPECT_FLOAT_EQ(pump->MoneyZone()->MoneySplitAmount, c.split) << c.name;
        EXPECT_EQ(pump->MoneyCountScalerVIP(), c.countScalerVIP) << c.name;
        EXPECT_FLOAT_EQ(pump->MoneyScalerVIP(), c.moneyScalerVIP) << c.name;
        EXPECT_FLOAT_EQ(pump->GasTank()->StartGasAmount(), c.tankStart) << c.name;
        // The key ending in 11 belongs to pump 1 alone, so pump 2 must still start with 100 in
        // every case.
        EXPECT_FLOAT_EQ(s.Pump(2)->GasTank()->StartGasAmount(), 100) << "keyed by the pump's own id: " << c.name;
    }
}

}  // namespace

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
#include "engine/services/remote_settings.h"
#include "game/core/characters/money.h"
#include "game/core/services/ads_service.h"
#include "game/core/station/customer_with_anger.h"
#include "game/core/station/station_site.h"
#include "game/core/station/vehicle.h"
#include "game/core/zones/gas_tank.h"
#include "game/core/zones/gas_zone_payment.h"
#include "game/core/zones/money_zone.h"
#include "support/set_fields.h"

namespace {

using namespace StationSiteTesting;
using Action = CustomerInVehicle::ActionType;
constexpr float kFrame = 1.0f / 64;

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
        Testing::SetFields(*s.station, {{"_gasAngerCurve", Flat(share, 1)}});
        pump = s.Pump(1);
        tank = pump->GasTank();
        pile = pump->MoneyZone();
    }
    // The base price moves to `price` over the next frame; the player's price follows exactly.
    void SetPrice(float price) {
        Testing::SetFields(*s.station, {{"_gasPriceInflationCurve", Flat(price, 600)}});
        s.Frames(1, kFrame);
        s.station->SetGasPrice(price);
    }
    void Send(bool vip = false) {
        ASSERT_TRUE(s.station->SpawnCustomerInVehicle(*pump, vip));
        car = StationSite::Cars().at(0);
        vehicle = car->Vehicle();
        ASSERT_NE(vehicle, nullptr);
        vehicle->StartFuel = 10;
        vehicle->MaxFuel = 50;
        notesBefore = pile->MoneyCount();
        pileBefore = pile->MoneyAmount();
    }
    template <class F>
    bool Until(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 64) && !done(); ++i) s.Frames(1, kFrame);
        return done();
    }
    bool UntilPumping() { return Until([&] { return pump->IsPumping(); }, 25); }
    bool UntilPaid() { return Until([&] { return car->CurrentAction() == Action::GetInVehicle; }, 40); }
    int NotesPaid() const { return pile->MoneyCount() - notesBefore; }
    double AmountPaid() const { return pile->MoneyAmount() - pileBefore; }
    CustomerWithAnger* Driver() const { return car->CustomerAngered(); }
};

TEST(GasZoneFill, TheWorkedExampleFillsTwentyUnitsInSixAndTwoThirdSecondsAndPaysThirtyOntoThePile) {
    PumpFill f;
    ASSERT_NE(f.tank, nullptr);
    ASSERT_NE(f.pile, nullptr);
    f.Send();
    const float tankBefore = f.tank->CurrentGasAmount();
    ASSERT_TRUE(f.UntilPumping());
    EXPECT_EQ(f.vehicle->CurrentFuel, 10 + 3 * kFrame) << "from its start fuel, one frame at 3 a second";
    const float started = Engine::Time::time();
    Engine::LoopingSound* sound = f.pump->GetComponent<Engine::LoopingSound>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsPlaying()) << "the pump hums while it fills";
    ASSERT_TRUE(f.Until([&] { return !f.pump->IsPumping(); }, 10));
    EXPECT_NEAR(Engine::Time::time() - started, 20.0f / 3, 2 * kFrame);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FLOAT_EQ(f.vehicle->CurrentFuel, 30) << "10 + half of the 40 missing";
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
    f.s.Seconds(2);
    EXPECT_EQ(f.pump->GaugeAlpha(), 1.0f);
    EXPECT_NEAR(f.pump->GaugeFill(), f.vehicle->CurrentFuel / f.vehicle->MaxFuel, 1e-6f);
    EXPECT_EQ(f.pump->GaugeText(), fmt::format("{:.1f}", f.vehicle->CurrentFuel));
    EXPECT_GT(f.vehicle->CurrentFuel, 10.0f);
    ASSERT_TRUE(f.UntilPaid());
    EXPECT_EQ(f.pump->GaugeText(), "30.0");
    EXPECT_EQ(f.pump->GaugeAlpha(), 0.0f) << "faded before the money flies";
}

TEST(GasZoneFill, APriceChangeDuringTheFillDoesNotChangeWhatTheCustomerPaysPerUnit) {
    PumpFill f;
    f.Send();
    ASSERT_TRUE(f.UntilPumping());
    EXPECT_FLOAT_EQ(f.pump->LockedGasPrice(), 1.5f);
    f.SetPrice(3);
    ASSERT_NEAR(f.s.station->NewGasPrice(), 3, 1e-6) << "the price did change";
    ASSERT_TRUE(f.UntilPaid());
    EXPECT_FLOAT_EQ(f.vehicle->CurrentFuel, 30) << "the share bought was fixed at the start too";
    EXPECT_NEAR(f.AmountPaid(), 30, 1e-6) << "20 units at the locked 1.5";
}

TEST(GasZoneFill, ADryTankMakesTheDriverWaitWithTheNoFuelLineAndARefillResumesPumpingNextFrame) {
    PumpFill f;
    f.tank->SetCurrentGasAmount(5);
    f.Send();
    ASSERT_TRUE(f.UntilPumping());
    ASSERT_TRUE(f.Until([&] { return f.tank->IsTankEmpty(); }, 5));
    f.s.Frames(1, kFrame);
    CustomerWithAnger* driver = f.Driver();
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->IsAnyDialogueShown()) << "the no-fuel line";
    EXPECT_EQ(f.vehicle->CurrentFuel, 15.0f) << "all the tank had, exactly";
    // He waits: nothing flows, nothing is paid, the car stays.
    f.s.Seconds(3);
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
    EXPECT_FLOAT_EQ(f.vehicle->CurrentFuel, 30);
    EXPECT_NEAR(f.AmountPaid(), 30, 1e-6);
}

TEST(GasZoneFill, ATankHoldingLessThanAFrameWantsGivesAllItHas) {
    PumpFill f;
    f.tank->SetCurrentGasAmount(0.01f);
    float wanted = 0.5f;
    EXPECT_TRUE(f.pump->SpendGasFromTank(wanted));
    EXPECT_FLOAT_EQ(wanted, 0.01f);
    EXPECT_TRUE(f.tank->IsTankEmpty());
    wanted = 0.5f;
    EXPECT_FALSE(f.pump->SpendGasFromTank(wanted)) << "an empty tank gives nothing";
    EXPECT_EQ(wanted, 0.0f);
}

TEST(GasZoneFill, ADriverWhoBuysNothingSaysSoPaysNothingAndLeaves) {
    PumpFill f(0);
    f.Send();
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

TEST(GasZonePayment, FuelTimesTheLockedPriceAndAVIPRewardAddedBeforeTheProfitFactor) {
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
        StationSite s(false);
        auto source = std::make_unique<Engine::FileRemoteSettings>();
        source->AddText(c.remote, "test");
        Engine::RemoteSettings::Current().SetSource(std::move(source));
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
        EXPECT_FLOAT_EQ(s.Pump(2)->GasTank()->StartGasAmount(), 100) << "keyed by the pump's own id: " << c.name;
    }
}

}  // namespace

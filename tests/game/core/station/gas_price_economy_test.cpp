// The fuel-price arithmetic on its own: base prices over cycles, the price window, anger and the fuel
// it leaves drivers buying, the automatic price, the first inflation warning's look-ahead, remote
// curves and the saved snapshot.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "game/core/station/gas_price_economy.h"
#include "library/utils/animation_curve_serializer.h"
#include "support/log_capture.h"
#include "support/remote_settings_text.h"

namespace {

using namespace PebblewickGames::Game::Core;
namespace LibUtils = PebblewickGames::Library::Utils;

GasPriceEconomy NewPlayer() {
    GasPriceEconomy economy;
    economy.Initialize(nullptr, false);
    return economy;
}

// Anger bounds that do not move with time, so prices map to anger by plain arithmetic.
GasPriceEconomy WithAngerInterval(float lo, float hi) {
    GasPriceEconomy economy;
    economy.Tuning.AngerPercentIntervalCurve = {LibUtils::AnimationCurve::Constant(0, 1, lo),
                                                LibUtils::AnimationCurve::Constant(0, 1, hi)};
    economy.Initialize(nullptr, true);
    return economy;
}

// The default anger curve: keys (0, 1) and (1, 0) with flat tangents.
float EaseDown(float anger) { return 1 - (3 * anger * anger - 2 * anger * anger * anger); }

TEST(GasPriceEconomy, BasePriceFollowsTheCurveAndClimbsFromCycleToCycle) {
    const GasPriceEconomy economy = NewPlayer();
    struct Case {
        float time;
        int cycle;
        float base;
    };
    const Case cases[] = {
        {0, 0, 5},    {300, 0, 7.5f}, {600, 0, 10},  // cycle 0 runs 5 -> 10
        {0, 1, 10},   {300, 1, 12.5f}, {600, 1, 15},  // cycle 1 runs 10 -> 15
        {0, 2, 20},   {600, 2, 25},                    // cycle 2 starts at 20: Z x c - F
        {0, 3, 30},   {0, -1, 5},                      // a negative cycle reads the curve itself
        {900, 0, 10},                                  // past the last key the curve holds its value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.time << " cycle=" << c.cycle);
        EXPECT_NEAR(economy.GetEvaluatedBaseGasPrice(c.time, c.cycle), c.base, 1e-4);
    }
    EXPECT_EQ(economy.GetInitialBaseGasPrice(), 5);
    EXPECT_EQ(economy.CycleLength(), 600);
}

TEST(GasPriceEconomy, ANewPlayerStartsAboveTheBasePriceInsideTheWindow) {
    const GasPriceEconomy economy = NewPlayer();
    EXPECT_EQ(economy.NewBaseGasPrice, 5);
    EXPECT_EQ(economy.OldBaseGasPrice, 5);
    EXPECT_FLOAT_EQ(economy.NewGasPrice, 5.1f);
    EXPECT_FLOAT_EQ(economy.OldGasPrice, 5.1f);
    EXPECT_FLOAT_EQ(economy.GetPriceWindow().Min, 4.75f);
    EXPECT_FLOAT_EQ(economy.GetPriceWindow().Max, 5.25f);
    EXPECT_EQ(economy.InflationCycleIndex, 0);
    EXPECT_EQ(economy.CurrentStationTime, 0);
}

TEST(GasPriceEconomy, InflationTimeWrapsIntoTheNextCycleAndTheBaseJumpsAtCycleTwo) {
    GasPriceEconomy economy = NewPlayer();
    economy.InflationTime = 599.5f;
    economy.Step(1.0f);
    EXPECT_EQ(economy.InflationCycleIndex, 1);
    EXPECT_NEAR(economy.InflationTime, 0.5f, 1e-3);
    EXPECT_NEAR(economy.NewBaseGasPrice, 10, 1e-3);  // cycle 1 continues where cycle 0 ended

    economy.InflationTime = 599.5f;
    economy.Step(0.25f);
    EXPECT_EQ(economy.InflationCycleIndex, 1);
    EXPECT_NEAR(economy.NewBaseGasPrice, 15, 1e-3);
    economy.Step(0.5f);
    EXPECT_EQ(economy.InflationCycleIndex, 2);
    EXPECT_NEAR(economy.OldBaseGasPrice, 15, 1e-3);
    EXPECT_NEAR(economy.NewBaseGasPrice, 20, 1e-3);
    // The player's price was dragged up to the bottom of the new window.
    EXPECT_FLOAT_EQ(economy.NewGasPrice, economy.GetPriceWindow().Min);
    EXPECT_FLOAT_EQ(economy.CurrentStationTime, 1.75f);
    EXPECT_FLOAT_EQ(economy.TimeSinceLevelStarted, 1.75f);
}

TEST(GasPriceEconomy, EveryPriceWriteIsClampedIntoTheWindowAroundTheBase) {
    struct Case {
        float base;
        bool percent;
        float limit;
        float asked;
        float stored;
    };
    const Case cases[] = {
        {5, true, 5, 4.0f, 4.75f},  {5, true, 5, 4.75f, 4.75f}, {5, true, 5, 5.2f, 5.2f},
        {5, true, 5, 5.25f, 5.25f}, {5, true, 5, 9.0f, 5.25f},  {10, true, 5, 11.0f, 10.5f},
        {10, true, 5, 9.0f, 9.5f},  {20, true, 5, 20.9f, 20.9f}, {20, true, 5, 22.0f, 21.0f},
        {20, false, 0.5f, 22.0f, 20.5f}, {20, false, 0.5f, 19.0f, 19.5f},  // an absolute limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "base=" << c.base << " asked=" << c.asked);
        GasPriceEconomy economy;
        economy.Tuning.IsPriceLimitPercent = c.percent;
        economy.Tuning.PriceLimit = c.limit;
        economy.Initialize(nullptr, true);
        economy.SetGasBasePrice(c.base);
        economy.SetGasPrice(c.asked);
        EXPECT_FLOAT_EQ(economy.NewGasPrice, c.stored);
    }
}

TEST(GasPriceEconomy, SettingAndAddingReportWhetherThePriceChanged) {
    GasPriceEconomy economy = NewPlayer();
    EXPECT_FALSE(economy.SetGasPrice(economy.NewGasPrice));
    EXPECT_TRUE(economy.AddGasPrice(0.1f));
    EXPECT_FLOAT_EQ(economy.NewGasPrice, 5.2f);
    EXPECT_FLOAT_EQ(economy.OldGasPrice, 5.1f);
    EXPECT_TRUE(economy.AddGasPrice(1.0f));  // clamped, but still a change
    EXPECT_FLOAT_EQ(economy.NewGasPrice, 5.25f);
    EXPECT_FALSE(economy.AddGasPrice(1.0f));  // already at the top edge
}

TEST(GasPriceEconomy, ThePriceStaysInsideTheRisingWindowAndIsDraggedByItsLowerEdge) {
    GasPriceEconomy economy = NewPlayer();
    economy.SetGasPrice(100);
    const float top = economy.NewGasPrice;
    EXPECT_FLOAT_EQ(top, 5.25f);
    bool dragged = false;
    for (int frame = 0; frame < 400; ++frame) {
        economy.Step(0.5f);
        const PriceWindow window = economy.GetPriceWindow();
        ASSERT_GE(economy.NewGasPrice, window.Min) << "frame " << frame;
        ASSERT_LE(economy.NewGasPrice, window.Max) << "frame " << frame;
        if (economy.NewGasPrice == top) continue;  // inside the window the price is the player's
        ASSERT_EQ(economy.NewGasPrice, window.Min) << "frame " << frame;
        dragged = true;
    }
    EXPECT_TRUE(dragged);
    EXPECT_GT(economy.NewGasPrice, 5.9f);
}

TEST(GasPriceEconomy, AngerAndFuelBoughtAcrossTheWindow) {
    // Anger runs from 1 % to 4 % above the base price of 5.
    GasPriceEconomy economy = WithAngerInterval(1, 4);
    struct Case {
        float price;
        float anger;
    };
    const Case cases[] = {
        {4.75f, 0},        // below the base: calm
        {5.00f, 0},        // at the base
        {5.05f, 0},        // at the lower bound
        {5.10f, 1.0f / 3}, {5.15f, 2.0f / 3},
        {5.20f, 1},        // at the upper bound: buys nothing
        {5.25f, 1},        // the top of the window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "price=" << c.price);
        economy.SetGasPrice(c.price);
        EXPECT_NEAR(economy.GetAngerPercent01(), c.anger, 1e-3);
        EXPECT_NEAR(economy.GetGasPercentFromAnger01(), EaseDown(c.anger), 1e-3);
        EXPECT_NEAR(economy.GetGasToFill(40), 40 * EaseDown(c.anger), 1e-2);
    }
    EXPECT_FLOAT_EQ(economy.GetPriceForMinAnger(), 5.05f);
    economy.SetGasPrice(5.10f);
    EXPECT_NEAR(economy.GetPriceDiffPercent(), 2, 1e-3);
    EXPECT_NEAR(economy.GetPriceDiffPercent01(), 0.02, 1e-5);
}

TEST(GasPriceEconomy, EqualAngerBoundsAreAStepNotADivisionByZero) {
    GasPriceEconomy economy = WithAngerInterval(3, 3);
    struct Case {
        float price;
        float anger;
    };
    const Case cases[] = {{4.9f, 0}, {5.1f, 0}, {5.149f, 0}, {5.15f, 1}, {5.2f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "price=" << c.price);
        economy.SetGasPrice(c.price);
        EXPECT_EQ(economy.GetAngerPercent01(), c.anger);
        EXPECT_TRUE(std::isfinite(economy.GetGasToFill(40)));
    }
}

TEST(GasPriceEconomy, TheAngerBoundsFollowTimeSinceLevelStartUpToTheirShorterCurve) {
    GasPriceEconomy economy;
    economy.Tuning.AngerPercentIntervalCurve = {LibUtils::AnimationCurve::Linear(0, 2, 100, 0),
                                                LibUtils::AnimationCurve::Linear(0, 6, 50, 4)};
    economy.Initialize(nullptr, true);
    EXPECT_FLOAT_EQ(economy.GetAngerInterval().Min, 2);
    EXPECT_FLOAT_EQ(economy.GetAngerInterval().Max, 6);
    economy.TimeSinceLevelStarted = 25;
    EXPECT_FLOAT_EQ(economy.GetAngerInterval().Min, 1.5f);
    EXPECT_FLOAT_EQ(economy.GetAngerInterval().Max, 5);
    economy.TimeSinceLevelStarted = 400;  // capped at 50, where the upper curve ends
    EXPECT_FLOAT_EQ(economy.GetAngerInterval().Min, 1);
    EXPECT_FLOAT_EQ(economy.GetAngerInterval().Max, 4);
}

TEST(GasPriceEconomy, TheAutomaticPriceHoldsTheCalmestPriceForItsDurationThenLetsGo) {
    GasPriceEconomy economy = WithAngerInterval(1, 4);
    economy.Tuning.AutoAdjustGasPriceDuration = 1;
    economy.SetGasPrice(5.25f);
    EXPECT_FALSE(economy.ActivateAutoAdjustGasPrice(false));  // off while off: nothing
    ASSERT_TRUE(economy.ActivateAutoAdjustGasPrice(true));
    EXPECT_FLOAT_EQ(economy.NewGasPrice, economy.GetPriceForMinAnger());
    EXPECT_NEAR(economy.GetAngerPercent01(), 0, 1e-5);
    economy.GasPriceAutoAdjustTimePassed = 0.5f;
    EXPECT_FALSE(economy.ActivateAutoAdjustGasPrice(true));  // on twice: nothing, the timer runs on
    EXPECT_EQ(economy.GasPriceAutoAdjustTimePassed, 0.5f);
    economy.GasPriceAutoAdjustTimePassed = 0;

    for (int frame = 1; frame <= 3; ++frame) {  // 0.25, 0.5, 0.75 s
        const GasPriceStepResult r = economy.Step(0.25f);
        EXPECT_FALSE(r.AutoAdjustEnded) << frame;
        EXPECT_TRUE(economy.IsGasPriceAutoAdjustEnabled);
        EXPECT_FLOAT_EQ(economy.NewGasPrice, economy.GetPriceForMinAnger());
        EXPECT_FLOAT_EQ(economy.GasPriceAutoAdjustTimeLeft(), 1 - 0.25f * static_cast<float>(frame));
    }
    const float held = economy.NewGasPrice;
    EXPECT_TRUE(economy.Step(0.25f).AutoAdjustEnded);  // exactly at the duration
    EXPECT_FALSE(economy.IsGasPriceAutoAdjustEnabled);
    EXPECT_EQ(economy.GasPriceAutoAdjustTimePassed, 0);
    EXPECT_NEAR(economy.NewGasPrice, held, 1e-4);  // left where the automatic price put it
    EXPECT_FALSE(economy.Step(0.25f).AutoAdjustEnded);

    // Switched on again later, it runs its whole duration again.
    economy.SetGasPrice(5.25f);
    ASSERT_TRUE(economy.ActivateAutoAdjustGasPrice(true));
    EXPECT_FLOAT_EQ(economy.GasPriceAutoAdjustTimeLeft(), 1);
    economy.GasPriceAutoAdjustTimePassed = 5;  // a longer remote duration shortened since the save
    EXPECT_EQ(economy.GasPriceAutoAdjustTimeLeft(), 0);
}

TEST(GasPriceEconomy, TheFirstInflationWarningLooksAheadEveryTwoSecondsUntilTheBaseMoves) {
    // A new player, default curve: the base already creeps upward, so the first check fires.
    GasPriceEconomy economy = NewPlayer();
    for (int frame = 1; frame <= 3; ++frame) EXPECT_FALSE(economy.Step(0.5f).InflationWarningDue) << frame;
    EXPECT_TRUE(economy.Step(0.5f).InflationWarningDue);  // 2 s
    EXPECT_FALSE(economy.Step(0.5f).InflationWarningDue);  // the timer started again
    economy.StopListeningForInflationTutorial();
    for (int frame = 0; frame < 10; ++frame) EXPECT_FALSE(economy.Step(0.5f).InflationWarningDue);

    // A player who has seen it never gets it again.
    GasPriceEconomy seen;
    seen.Initialize(nullptr, true);
    for (int frame = 0; frame < 20; ++frame) EXPECT_FALSE(seen.Step(0.5f).InflationWarningDue);

    // A base flat for the first 10 s: once past 2 s the look repeats every frame, and fires on the
    // first frame whose look-ahead reaches past the flat part.
    GasPriceEconomy flat;
    flat.Tuning.GasPriceInflationCurve =
        LibUtils::AnimationCurve({LibUtils::Keyframe(0, 5, 0, 0), LibUtils::Keyframe(10, 5, 0, 0), LibUtils::Keyframe(600, 10, 0, 0)});
    flat.Initialize(nullptr, false);
    int firedAtFrame = -1;
    for (int frame = 1; frame <= 40 && firedAtFrame < 0; ++frame) {
        if (flat.Step(0.25f).InflationWarningDue) firedAtFrame = frame;
    }
    EXPECT_EQ(firedAtFrame, 35);  // 8.75 s: 8.75 + 1.5 lies past 10
}

TEST(GasPriceEconomy, ASnapshotRestoresTheSamePriceCycleAndAutomaticPrice) {
    GasPriceEconomy before = NewPlayer();
    before.InflationTime = 590;
    for (int frame = 0; frame < 40; ++frame) before.Step(0.5f);  // into cycle 1
    before.AddGasPrice(0.2f);
    before.ActivateAutoAdjustGasPrice(true);
    before.Step(0.5f);
    StationSnapshot saved;
    saved.IsTruckCalledBefore = true;  // the caller's fields are left alone
    before.FillSnapshot(saved);
    EXPECT_TRUE(saved.IsTruckCalledBefore);
    EXPECT_EQ(saved.InflationCycleIndex, 1);
    ASSERT_TRUE(saved.IsFinite());

    GasPriceEconomy after;
    after.Initialize(&saved, true);
    EXPECT_EQ(after.InflationCycleIndex, before.InflationCycleIndex);
    EXPECT_EQ(after.InflationTime, before.InflationTime);
    EXPECT_EQ(after.NewBaseGasPrice, before.NewBaseGasPrice);
    EXPECT_EQ(after.OldBaseGasPrice, before.NewBaseGasPrice);
    EXPECT_EQ(after.NewGasPrice, before.NewGasPrice);
    EXPECT_EQ(after.OldGasPrice, before.OldGasPrice);
    EXPECT_EQ(after.CurrentStationTime, before.CurrentStationTime);
    EXPECT_TRUE(after.IsGasPriceAutoAdjustEnabled);
    EXPECT_EQ(after.GasPriceAutoAdjustTimePassed, before.GasPriceAutoAdjustTimePassed);
    EXPECT_EQ(after.TimeSinceLevelStarted, 0);  // a new scene
    // Both go on alike.
    before.Step(0.5f);
    after.Step(0.5f);
    EXPECT_EQ(after.NewBaseGasPrice, before.NewBaseGasPrice);
    EXPECT_EQ(after.InflationCycleIndex, before.InflationCycleIndex);
}

TEST(GasPriceEconomy, ASnapshotWithANonFiniteTimeOrPriceIsNotUsable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(StationSnapshot{}.IsFinite());
    float StationSnapshot::*fields[] = {&StationSnapshot::InflationTime, &StationSnapshot::NewPrice, &StationSnapshot::OldPrice,
                                        &StationSnapshot::StationTime, &StationSnapshot::GasPriceAutoAdjustTimePassed};
    for (auto field : fields) {
        for (float bad : {nan, inf, -inf}) {
            StationSnapshot s;
            s.*field = bad;
            EXPECT_FALSE(s.IsFinite());
        }
    }
}

struct GasPriceRemoteTest : ::testing::Test {
    void Remote(const std::string& json) {
        Testing::UseRemoteSettings(json);
    }
    static std::string CurveSetting(const LibUtils::AnimationCurve& curve) {
        nlohmann::ordered_json j;
        j["StationManager_InflationGasPrice_AnimationCurve"] = LibUtils::AnimationCurveSerializer::GetJSONFromAnimationCurve(curve);
        j["GameSetting_GasPriceAutoAdjustTime"] = 60.0;
        return j.dump();
    }
    Engine::Runtime rt;
};

TEST_F(GasPriceRemoteTest, ARemoteInflationCurveIsTakenOnlyWhenItCanDriveThePrice) {
    using LibUtils::AnimationCurve;
    using LibUtils::Keyframe;
    struct Case {
        const char* what;
        AnimationCurve curve;
        bool taken;
    };
    const Case cases[] = {
        {"no keys", AnimationCurve(), false},
        {"one key", AnimationCurve({Keyframe(0, 7)}), false},
        {"last key at time 0", AnimationCurve({Keyframe(0, 7), Keyframe(0, 8)}), false},
        {"a value of 0", AnimationCurve({Keyframe(0, 0), Keyframe(300, 8)}), false},
        {"a negative value", AnimationCurve({Keyframe(0, 7), Keyframe(300, -1)}), false},
        {"a usable curve", AnimationCurve({Keyframe(0, 7), Keyframe(300, 8)}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Remote(CurveSetting(c.curve));
        Testing::LogCapture log;
        GasPriceEconomy economy;
        economy.ReadRemoteSettings();
        economy.Initialize(nullptr, true);
        EXPECT_EQ(economy.Tuning.AutoAdjustGasPriceDuration, 60);  // the other setting is read either way
        EXPECT_EQ(economy.CycleLength(), c.taken ? 300 : 600);
        EXPECT_EQ(economy.NewBaseGasPrice, c.taken ? 7 : 5);
        EXPECT_EQ(log.Contains(Engine::LogLevel::Warning, "not a usable inflation curve"), !c.taken) << log.Dump();
        // Whatever came, the price goes on as numbers through a cycle change.
        economy.InflationTime = economy.CycleLength() - 0.1f;
        economy.Step(0.5f);
        EXPECT_EQ(economy.InflationCycleIndex, 1);
        EXPECT_TRUE(std::isfinite(economy.NewBaseGasPrice));
        EXPECT_TRUE(std::isfinite(economy.NewGasPrice));
    }
}

TEST_F(GasPriceRemoteTest, WithoutRemoteValuesTheSceneTuningStays) {
    Remote("{}");
    GasPriceEconomy economy;
    economy.Tuning.AutoAdjustGasPriceDuration = 90;
    economy.ReadRemoteSettings();
    EXPECT_EQ(economy.Tuning.AutoAdjustGasPriceDuration, 90);
    EXPECT_EQ(economy.Tuning.GasPriceInflationCurve.length(), 2);
}

}  // namespace

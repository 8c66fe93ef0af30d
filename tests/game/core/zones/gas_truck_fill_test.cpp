/*
 * Checks the frame-by-frame arithmetic of a truck fill without any scene. Pump calls
 * StepGasTruckFill repeatedly and carries the fuel and money of each frame into the next until a
 * frame reports an end. The tests then compare the totals and the reason for ending, for paid
 * fills, free fills and fills that cannot start.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "game/core/zones/gas_truck_fill.h"

namespace {

using PebblewickGames::Game::Core::GasTruckFillFrame;
using PebblewickGames::Game::Core::GasTruckFillInput;
using PebblewickGames::Game::Core::StepGasTruckFill;

struct Visit {
    float filled = 0;
    double money = 0;
    int frames = 0;
    bool moneyLimited = false, tankFull = false;
    bool wentBelowZero = false;
};

// A whole truck visit, frame by frame, as the truck pumps it.
Visit Pump(double money, float basePrice, float room, bool isFree, float dt = 1.0f / 60.0f, float scaler = 1) {
    Visit v;
    v.money = money;
    // The cap keeps a fill that never ends from hanging the test. Such a visit returns with both
    // end flags false, so the flag checks fail instead.
    for (; v.frames < 100000; ++v.frames) {
        GasTruckFillInput in;
        in.pumpSpeed = 25;
        in.deltaTime = dt;
        in.room = room - v.filled;
        in.isFree = isFree;
        in.money = v.money;
        in.basePrice = basePrice;
        in.gasAmountScaler = scaler;
        const GasTruckFillFrame f = StepGasTruckFill(in);
        v.filled += f.amount;
        v.money = f.moneyAfter;
        v.wentBelowZero = v.wentBelowZero || v.money < 0;
        if (f.Ends()) {
            v.moneyLimited = f.isMoneyLimited;
            v.tankFull = f.isTankFull;
            // The break skips the loop's own increment, so the last frame is counted here. A visit
            // that ends at once has 1 frame, not 0.
            ++v.frames;
            break;
        }
    }
    return v;
}

TEST(GasTruckFill, MoneyLimitsThePaidFillAndEndsAtExactlyZero) {
    struct Case {
        double money;
        float basePrice;
        float expectedUnits;  // money / price
    };
    // The first is the worked example: 1.5 a unit, 30 of money, 100 units of room: 20 units, 0.8 s.
    for (Case c : {Case{30, 1.5f, 20}, Case{30, 1.2f, 25}, Case{7.77, 0.7f, 11.1f}, Case{50, 2.37f, 21.097f},
                   Case{12.34, 3.1f, 3.9806f}, Case{0.01, 1.3f, 0.0076923f}, Case{99.99, 1.0f, 99.99f}}) {
        const Visit v = Pump(c.money, c.basePrice, 100, false);
        EXPECT_TRUE(v.moneyLimited) << c.basePrice;
        EXPECT_FALSE(v.wentBelowZero) << c.basePrice;
        // Compared without a tolerance: even a tiny remainder left over from float rounding would
        // fail here, while the units on the next line may be off by 0.001.
        EXPECT_EQ(v.money, 0.0) << "money " << c.money << " at " << c.basePrice;
        EXPECT_NEAR(v.filled, c.expectedUnits, 1e-3f) << c.basePrice;
    }
    const Visit example = Pump(30, 1.5f, 100, false);
    // 20 units at 25 a second take 0.8 s, or 48 frames; two frames either way are accepted.
    EXPECT_NEAR(example.frames / 60.0f, 0.8f, 2.0f / 60.0f);
}

TEST(GasTruckFill, ARoomyWalletFillsTheTankAndPaysTheFrozenPrice) {
    for (float price : {0.8f, 1.5f, 2.25f}) {
        const Visit v = Pump(1000, price, 40, false);
        EXPECT_TRUE(v.tankFull);
        EXPECT_FALSE(v.moneyLimited);
        EXPECT_NEAR(v.filled, 40, 1e-3f);
        EXPECT_NEAR(v.money, 1000 - 40.0 * price, 1e-3) << price;
        // 40 units at 25 a second take 1.6 s, or 96 frames, whatever the price. The margin covers
        // a last frame that pumps only a remainder.
        EXPECT_NEAR(v.frames, 40 / 25.0f * 60, 1.5f);
    }
}

TEST(GasTruckFill, AFreeTruckNeverTouchesTheMoney) {
    for (double money : {0.0, 3.0, 1e6}) {
        const Visit v = Pump(money, 1.5f, 60, true);
        EXPECT_TRUE(v.tankFull);
        EXPECT_EQ(v.money, money);
        EXPECT_NEAR(v.filled, 60, 1e-3f);
    }
}

TEST(GasTruckFill, NoMoneyOrAFullTankEndsAtOnceWithNothingMoved) {
    const Visit broke = Pump(0, 1.5f, 100, false);
    EXPECT_EQ(broke.frames, 1);
    EXPECT_TRUE(broke.moneyLimited);
    EXPECT_EQ(broke.filled, 0);
    EXPECT_EQ(broke.money, 0);
    const Visit full = Pump(10, 1.5f, 0, false);
    EXPECT_EQ(full.frames, 1);
    EXPECT_TRUE(full.tankFull);
    EXPECT_EQ(full.money, 10);
}

}  // namespace

/*
 * Checks the functions that turn balances and prices into the display's texts, bar fill and sign,
 * as plain calls without a scene. Each test walks a table of inputs and expected results, chosen
 * around rounding edges and limits.
 */
#include <gtest/gtest.h>

#include "game/core/ui/hud_texts.h"

namespace {

using namespace PebblewickGames::Game::Core;

TEST(HudTexts, TheMoneyCounterHasRoomForEightDigits) {
    struct Case {
        double balance;
        const char* text;
    };
    // The cap looks at the balance before rounding: 99999999.4 would round to 99999999 but already
    // gets the plus. -0.2 must give "0", not "-0".
    for (Case c :
         {Case{0, "0"}, Case{50, "50"}, Case{1234.4, "1234"}, Case{1234.5, "1235"}, Case{99999999, "99999999"},
          Case{99999999.4, "99999999+"}, Case{100000000, "99999999+"}, Case{1e15, "99999999+"}, Case{-0.2, "0"}}) {
        EXPECT_EQ(MoneyCounterText(c.balance), c.text) << c.balance;
    }
}

TEST(HudTexts, StarsRoundHalfToEvenAndTheBarIsFullWithNothingToSaveFor) {
    struct Rounding {
        double balance;
        long long stars;
    };
    // Halves go to the even neighbour, 1.5 and 2.5 both to 2; other values go to the nearest.
    for (Rounding r : {Rounding{0.5, 0}, Rounding{1.5, 2}, Rounding{2.5, 2}, Rounding{3.5, 4}, Rounding{2.49, 2},
                       Rounding{2.51, 3}, Rounding{-0.5, 0}}) {
        EXPECT_EQ(RoundedStars(r.balance), r.stars) << r.balance;
    }
    struct Bar {
        long long stars, goal;
        const char* text;
        float fill;
    };
    // Above the goal the text keeps the true count, 20/15, while the fill stops at 1.
    for (Bar b : {Bar{3, 15, "3/15", 0.2f}, Bar{0, 15, "0/15", 0.0f}, Bar{15, 15, "15/15", 1.0f},
                  Bar{20, 15, "20/15", 1.0f}, Bar{3, 0, "3/0", 1.0f}, Bar{0, 0, "0/0", 1.0f}}) {
        EXPECT_EQ(StarCounterText(b.stars, b.goal), b.text);
        EXPECT_FLOAT_EQ(StarBarFill(b.stars, b.goal), b.fill) << b.text;
    }
}

TEST(HudTexts, ThePriceDifferenceNamesItsSideOfTheBasePrice) {
    struct Case {
        float price, base;
        const char* text;
        PriceDifferenceSign sign;
    };
    // The sign comes from the unrounded difference, so the text and the side always agree.
    for (Case c : {Case{2.25f, 2.0f, "+ 0.25 $", PriceDifferenceSign::Above},
                   Case{1.75f, 2.0f, "- 0.25 $", PriceDifferenceSign::Below},
                   Case{2.0f, 2.0f, "0.00 $", PriceDifferenceSign::Equal},
                   Case{13.5f, 10.0f, "+ 3.50 $", PriceDifferenceSign::Above},
                   // A difference too small to show keeps its side (and colour).
                   Case{2.001f, 2.0f, "+ 0.00 $", PriceDifferenceSign::Above},
                   Case{1.999f, 2.0f, "- 0.00 $", PriceDifferenceSign::Below}}) {
        const PriceDifferenceText d = PriceDifference(c.price, c.base);
        EXPECT_EQ(d.Text, c.text) << c.price << " vs " << c.base;
        EXPECT_EQ(d.Sign, c.sign) << c.price << " vs " << c.base;
    }
}

}  // namespace

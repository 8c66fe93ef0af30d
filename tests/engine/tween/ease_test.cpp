// The easing set against values worked out by hand from the standard curve definitions.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/tween/ease.h"

namespace {

using Engine::Ease;
using Engine::EaseValue;

// One row is a curve, the input time and the value worked out for it.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Ease, KnownValues) {
    // Rows can be checked against each other, since an Out curve is its In curve turned around:
    // Out(t) = 1 - In(1 - t). InBounce at 0.5 is thus 1 - 0.765625 = 0.234375. InOutQuad at 0.25
    // is 2 * 0.0625 = 0.125, and at 0.75 it mirrors to 0.875.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::OutSine, 1.0f / 3.0f, 0.5f},         // sin(pi/6)
        {Ease::InSine, 2.0f / 3.0f, 0.5f},          // 1 - cos(pi/3)
        {Ease::InExpo, 0.5f, 0.03125f},             // 2^-5
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.6f, 0.2f},                 // 1 - sqrt(1 - 0.36)
        {Ease::OutCirc, 0.4f, 0.8f},                // sqrt(1 - 0.36)
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InBack, 0.5f, -0.0876975f},          // overshoots below 0 on purpose
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::OutElastic, 0.5f, 1.015625f},        // 2^-5 * sin(4.25 * 2pi/3) + 1
        {Ease::InElastic, 0.5f, -0.015625f},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    }
}

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndInOutsMeetHalfway) {
    // The loop relies on the enum values being consecutive, with Linear first and InOutBounce
    // last. An ease added outside that range would go untested.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_FLOAT_EQ(EaseValue(e, 0), 0) << i;
        EXPECT_FLOAT_EQ(EaseValue(e, 1), 1) << i;
        // A point inside the range catches curves with a root or a power that give NaN away from
        // the ends.
        EXPECT_TRUE(std::isfinite(EaseValue(e, 0.37f))) << i;
    }
    // An in-out curve is made of two halves, and both must give 0.5 where they meet, or the motion
    // would jump. The list is written by hand, so a new in-out ease has to be added here.
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                   Ease::InOutExpo, Ease::InOutCirc, Ease::InOutElastic, Ease::InOutBack, Ease::InOutBounce}) {
        EXPECT_NEAR(EaseValue(e, 0.5f), 0.5f, 1e-5f) << static_cast<int>(e);
    }
}

}  // namespace

// The seeded random source: a seed gives one sequence, ranges keep to their bounds.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/runtime.h"

namespace {

std::vector<int> Draw(Engine::RandomSource& r, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.Range(0, 1000));
    return out;
}

TEST(RandomSource, ASeedGivesOneSequence) {
    Engine::RandomSource a(42), b(42), c(43);
    const auto first = Draw(a, 50);
    EXPECT_EQ(first, Draw(b, 50));
    EXPECT_NE(first, Draw(c, 50));
    a.Seed(42);
    EXPECT_EQ(Draw(a, 50), first);

    // The runtime's source takes the run's seed, so a headless run repeats itself.
    Engine::RuntimeOptions options;
    options.seed = 42;
    Engine::Runtime rt(options);
    std::vector<int> fromRuntime;
    for (int i = 0; i < 50; ++i) fromRuntime.push_back(Engine::Random::Range(0, 1000));
    EXPECT_EQ(fromRuntime, first);
}

TEST(RandomSource, RangesKeepToTheirBounds) {
    Engine::RandomSource r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(3, 7);  // max excluded
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
        const float f = r.Range(-2.0f, 5.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 5.0f);
        const float g = r.Range(5.0f, -2.0f);  // bounds either way round
        ASSERT_GE(g, -2.0f);
        ASSERT_LE(g, 5.0f);
        ASSERT_LE(glm::length(r.insideUnitSphere()), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(r.insideUnitCircle()), 1.0f + 1e-6f);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(9, 2), 9);  // an empty integer range gives its minimum
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

}  // namespace

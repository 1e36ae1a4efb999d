// The game's one random generator: seeded, repeatable, whole numbers in [a, b), floats in [a, b].
#include "platform/random/random.hpp"

#include <gtest/gtest.h>

#include <map>

namespace st::test {
namespace {

// Checks the generator with fixed seeds, so each run sees the same draws. Whole numbers are tested
// by counting many draws, floats by feeding the extreme raw values to in_closed_range and then by
// sampling.
TEST(Random, TheSameSeedGivesTheSameNumbersAndAnotherSeedOthers) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, WholeNumbersCoverTheHalfOpenRangeEvenly) {
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 9}, {0, 10}, {-3, 2}, {5, 6}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        Random r(7);
        // An ordered map, so its first and last keys are the smallest and largest numbers drawn.
        std::map<int, int> seen;
        const int draws = 20000;
        for (int i = 0; i < draws; ++i) ++seen[r.range(c.min, c.max)];
        EXPECT_EQ(seen.begin()->first, c.min);
        EXPECT_EQ(seen.rbegin()->first, c.max - 1) << "the upper end never comes";
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min);
        const double expected = static_cast<double>(draws) / (c.max - c.min);
        // For [0, 10) that is 2000 draws of each value, give or take 200.
        for (auto [value, count] : seen) EXPECT_NEAR(count, expected, expected * 0.1) << value;
    }
    Random r(1);
    EXPECT_EQ(r.range(4, 4), 4) << "an empty range answers its lower end";
}

TEST(Random, FloatsReachBothEndsOfTheClosedRange) {
    EXPECT_EQ(Random::in_closed_range(0, -2.5f, 4.0f), -2.5f);
    // The raw draw has 24 bits: 0 gives the lower end and 16777215 exactly the upper.
    EXPECT_EQ(Random::in_closed_range((1u << 24) - 1, -2.5f, 4.0f), 4.0f);
    Random r(3);
    // Each starts at the opposite end, so the draws must move both.
    float low = 1, high = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = r.range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
}

}  // namespace
}  // namespace st::test

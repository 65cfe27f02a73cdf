/*
 * Checks a seeded generator for repeatability and for its ranges: whole numbers include both
 * bounds, reals leave out the upper one. The fixed seeds make the statistical limits give the same
 * verdict on each run.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Random.h"

using namespace engine;

TEST(Random, SameSeedRepeatsExactly) {
    Random a, b;
    a.seed(1234);
    b.seed(1234);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.raw(), b.raw());
        // Mixing both kinds of draw shows that they also advance the state alike.
        ASSERT_EQ(a.uniformInt(-5, 5), b.uniformInt(-5, 5));
    }
    b.seed(1235);
    int same = 0;
    // Even a neighbouring seed must give another sequence; a chance match or two is tolerated.
    for (int i = 0; i < 100; ++i) same += a.raw() == b.raw();
    EXPECT_LT(same, 3);
}

TEST(Random, WholeNumbersIncludeBothBoundsAndNothingElse) {
    Random r;
    r.seed(7);
    std::map<int, int> seen;
    for (int i = 0; i < 6000; ++i) ++seen[r.uniformInt(1, 6)];
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 6);
    // 6000 draws over six values average 1000 each, so 800 leaves room for chance.
    for (auto [value, count] : seen) EXPECT_GT(count, 800) << value;
    EXPECT_EQ(r.uniformInt(3, 3), 3);
    // Bounds given in the wrong order still yield a number between them.
    int swapped = r.uniformInt(5, 2);
    EXPECT_TRUE(swapped >= 2 && swapped <= 5);
    int wide = r.uniformInt(INT32_MIN, INT32_MAX);
    (void)wide;  // the full range must not overflow
}

TEST(Random, RealsStayInTheHalfOpenRange) {
    Random r;
    r.seed(99);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        float v = r.uniformReal(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LT(v, 3.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The lowest 0.1 of a range 5 wide should receive about 200 of the 10000 draws.
    EXPECT_LT(lo, -1.9f);
    EXPECT_GT(hi, 2.9f);
}

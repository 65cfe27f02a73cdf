/*
 * Checks two number helpers against tables of input and expected result, naming the input when a
 * row fails.
 */
#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "common/Defaults.h"

namespace {

TEST(Defaults, ConvertToStringIsPlainDecimal) {
    const std::pair<int, const char*> cases[] = {
        {44, "44"}, {0, "0"}, {7, "7"}, {-12, "-12"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& [n, text] : cases) EXPECT_EQ(Defaults::convert_to_string(n), text) << n;
}

// The tiled backgrounds ask for a rectangle this wide and high.
TEST(Defaults, NextPowerOfTwoIsTheSmallestNotBelow) {
    // Values below one, negative ones included, give 1; an exact power stays, while 1025 goes up
    // to 2048. The last row expects 1e12 to stop at 1u << 30.
    const std::pair<float, unsigned> cases[] = {{-3.0f, 1},      {0.0f, 1},       {1.0f, 1},       {1.5f, 2},
                                                {1024.0f, 1024}, {1025.0f, 2048}, {2048.0f, 2048}, {2732.0f, 4096},
                                                {1e12f, 1u << 30}};
    for (const auto& [v, p] : cases) EXPECT_EQ(Defaults::nextPowerOfTwo(v), p) << v;
}

}  // namespace

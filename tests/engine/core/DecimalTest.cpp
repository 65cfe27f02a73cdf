/*
 * Checks that text and doubles turn into each other without loss. A table of accepted and refused
 * strings fixes what parseDecimal takes, and the second test sends values through shortestDecimal
 * and back through parseDecimal while a locale with a decimal comma may be set.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "engine/core/Decimal.h"

using engine::parseDecimal;
using engine::shortestDecimal;

TEST(Decimal, ReadsPlainDecimalsOnlyAndWholly) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"0.5", true, 0.5},       {"-1.25", true, -1.25}, {"2e3", true, 2000.0}, {"1E-2", true, 0.01},
        {"7", true, 7.0},         {"", false, 0},         {"+1", false, 0},      {"0x10", false, 0},
        {"-inf", true, -HUGE_VAL}, {"INF", true, HUGE_VAL}, {"1.5s", false, 0},  {" 1", false, 0},
        {"infinite", false, 0},   {"nanx", false, 0},
        {"1,5", false, 0},        {"--1", false, 0},      {"1e", false, 0},
    };
    for (const Case& c : cases) {
        // The marker value shows that a refused string leaves the output untouched: after "1.5s"
        // it must still be -99.
        double out = -99.0;
        EXPECT_EQ(parseDecimal(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : -99.0) << c.text;
    }
    // NaN is unequal even to itself, so it cannot be a row of the table, which compares with
    // EXPECT_EQ.
    double nan = 0;
    EXPECT_TRUE(parseDecimal("nan", nan));
    EXPECT_TRUE(std::isnan(nan));
}

TEST(Decimal, WritesTheFewestDigitsThatReadBackTheSameInAnyLocale) {
    // A decimal comma locale, where the machine has one, must change nothing.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0.5, "0.5"}, {0.1, "0.1"}, {-1.25, "-1.25"}, {100.0, "100"}, {1e21, "1e+21"}};
    for (const Case& c : cases) EXPECT_EQ(shortestDecimal(c.value), c.text) << c.value;
    // Widened to a double, 0.1f is about 0.100000001, so "0.1" comes out only if the digits are
    // chosen for a float.
    EXPECT_EQ(shortestDecimal(0.1f), "0.1");
    for (double v : {1.0 / 3.0, 2.0 / 7.0, 123456.789e-7, std::numeric_limits<double>::max()}) {
        double back = 0;
        ASSERT_TRUE(parseDecimal(shortestDecimal(v), back)) << shortestDecimal(v);
        EXPECT_EQ(back, v) << shortestDecimal(v);
    }
    // The locale belongs to the whole process and would otherwise carry over into later tests.
    std::setlocale(LC_ALL, "C");
}

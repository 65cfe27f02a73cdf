/*
 * Checks the easing curves as plain functions of progress, without nodes or a clock. One table,
 * allCurves(), names the curves with their rates already bound, so that the end-point test and the
 * bad-input test run over the same list. The tests between them pin the shapes: the power formula
 * at given points, the mirror relations between in and out curves, the overshoot of the back curve
 * and the landings of the bounce. A curve added to the table is held to the end-point and
 * bad-input rules at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/actions/Easing.h"

using namespace engine;

namespace {

struct Curve {
    std::string name;
    std::function<float(float)> f;
};

// The rated curves take two arguments, so small lambdas fix the rate and leave the one-argument
// form that Curve stores. Rate 0.5 covers an exponent below one, where in-out is steep at its
// ends.
std::vector<Curve> allCurves() {
    return {
        {"in2", [](float t) { return easing::in(t, 2.0f); }},
        {"in3", [](float t) { return easing::in(t, 3.0f); }},
        {"out2", [](float t) { return easing::out(t, 2.0f); }},
        {"inOut2", [](float t) { return easing::inOut(t, 2.0f); }},
        {"inOut0.5", [](float t) { return easing::inOut(t, 0.5f); }},
        {"backOut", easing::backOut},
        {"backIn", easing::backIn},
        {"bounceOut", easing::bounceOut},
        {"bounceIn", easing::bounceIn},
    };
}

}  // namespace

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const Curve& c : allCurves()) {
        EXPECT_NEAR(c.f(0.0f), 0.0f, 1e-6f) << c.name;
        EXPECT_NEAR(c.f(1.0f), 1.0f, 1e-6f) << c.name;
    }
}

TEST(Easing, PolynomialFamilyMatchesItsFormula) {
    struct Case {
        float t, rate, in, out, inOut;
    };
    // in = t^r, out = 1 - (1 - t)^r, in-out = in squeezed into each half.
    const Case cases[] = {
        {0.5f, 2.0f, 0.25f, 0.75f, 0.5f},
        {0.25f, 2.0f, 0.0625f, 0.4375f, 0.125f},
        {0.75f, 2.0f, 0.5625f, 0.9375f, 0.875f},
        {0.5f, 3.0f, 0.125f, 0.875f, 0.5f},
        {0.2f, 3.0f, 0.008f, 0.488f, 0.5f * 0.064f},
    };
    // The last row worked through: in is 0.2^3 = 0.008, out is 1 - 0.8^3 = 0.488, and in-out is
    // half of (2 * 0.2)^3 = 0.064, which gives 0.032.
    for (const Case& c : cases) {
        EXPECT_NEAR(easing::in(c.t, c.rate), c.in, 1e-6f) << c.t << " rate " << c.rate;
        EXPECT_NEAR(easing::out(c.t, c.rate), c.out, 1e-6f) << c.t << " rate " << c.rate;
        EXPECT_NEAR(easing::inOut(c.t, c.rate), c.inOut, 1e-6f) << c.t << " rate " << c.rate;
    }
}

TEST(Easing, InOutIsSymmetricAndMirrorCurvesAreDuals) {
    for (float rate : {0.5f, 2.0f, 3.0f}) {
        for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
            EXPECT_NEAR(easing::inOut(t, rate) + easing::inOut(1.0f - t, rate), 1.0f, 1e-5f) << t;
            EXPECT_NEAR(easing::out(t, rate), 1.0f - easing::in(1.0f - t, rate), 1e-5f) << t;
        }
    }
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
        EXPECT_NEAR(easing::backIn(t), 1.0f - easing::backOut(1.0f - t), 1e-5f) << t;
        EXPECT_NEAR(easing::bounceIn(t), 1.0f - easing::bounceOut(1.0f - t), 1e-5f) << t;
    }
}

TEST(Easing, BackOutOvershootsOneThenSettles) {
    // Penner: (t - 1)^2 ((s + 1)(t - 1) + s) + 1 with s = 1.70158.
    const float s = 1.70158f;
    for (float t : {0.2f, 0.5f, 0.8f}) {
        float u = t - 1.0f;
        EXPECT_NEAR(easing::backOut(t), u * u * ((s + 1.0f) * u + s) + 1.0f, 1e-6f);
    }
    // The top lies near t = 0.58 at about 1.1, and steps of 0.01 come close enough to it for the
    // bounds below.
    float peak = 0.0f;
    for (float t = 0.0f; t <= 1.0f; t += 0.01f) peak = std::max(peak, easing::backOut(t));
    EXPECT_GT(peak, 1.09f);  // about 10 % past the end
    EXPECT_LT(peak, 1.11f);
    EXPECT_LT(easing::backIn(0.3f), 0.0f);  // the mirror pulls back first
}

TEST(Easing, BounceOutIsContinuousAndTouchesOneAtItsBreakpoints) {
    for (float b : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
        float left = easing::bounceOut(b - 1e-4f);
        float right = easing::bounceOut(b + 1e-4f);
        // The arcs meet at an angle but without a jump: 1e-4 to either side of the first landing
        // the curve is within 0.001 of one, so 5e-3 leaves room for the slope yet catches a wrong
        // offset.
        EXPECT_NEAR(left, right, 5e-3f) << b;
        EXPECT_NEAR(easing::bounceOut(b), 1.0f, 1e-4f) << b;
    }
    // The bounces between the landings dip below one, each less.
    float dip1 = easing::bounceOut(1.5f / 2.75f), dip2 = easing::bounceOut(2.25f / 2.75f),
          dip3 = easing::bounceOut(2.625f / 2.75f);
    // Each dip is read halfway between two landings, as 1.5 lies between 1 and 2. The depths are
    // 1/4, 1/16 and 1/64.
    EXPECT_NEAR(dip1, 0.75f, 1e-5f);
    EXPECT_NEAR(dip2, 0.9375f, 1e-5f);
    EXPECT_NEAR(dip3, 0.984375f, 1e-5f);
    EXPECT_NEAR(easing::bounceOut(0.2f), 7.5625f * 0.04f, 1e-6f);
}

// Whatever time and rate reach a curve (a hair outside [0, 1] from frame
// sums, NaN from a broken node, nonsense rates), it answers a number, and
// times outside [0, 1] count as the nearer end.
TEST(Easing, NoInputGivesNaN) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float times[] = {-1e-7f, -0.5f, -inf, 1.0000001f, 2.0f, inf, nan};
    std::vector<Curve> curves = allCurves();
    for (float rate : {0.0f, -2.0f, nan, inf, 1e-30f}) {
        curves.push_back({"in rate " + std::to_string(rate), [rate](float t) { return easing::in(t, rate); }});
        curves.push_back({"out rate " + std::to_string(rate), [rate](float t) { return easing::out(t, rate); }});
        curves.push_back({"inOut rate " + std::to_string(rate), [rate](float t) { return easing::inOut(t, rate); }});
    }
    for (const Curve& c : curves) {
        for (float t : times) {
            const float v = c.f(t);
            EXPECT_TRUE(std::isfinite(v)) << c.name << " at " << t << " gives " << v;
            // NaN fails both comparisons with the ends, so the choice below would take it for a
            // late time; it is left out here and checked against the start after the loop.
            if (!std::isnan(t) && t != 0.0f) {
                const float end = t < 0.0f ? 0.0f : 1.0f;
                EXPECT_FLOAT_EQ(v, c.f(end)) << c.name << " at " << t;
            }
        }
        EXPECT_FLOAT_EQ(c.f(nan), c.f(0.0f)) << c.name;
    }
    // A rate that is no curve goes straight.
    EXPECT_FLOAT_EQ(easing::in(0.25f, 0.0f), 0.25f);
    EXPECT_FLOAT_EQ(easing::out(0.25f, nan), 0.25f);
}

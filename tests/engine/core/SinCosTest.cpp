#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/SinCos.h"

using namespace engine;

// A turning node's sin and cos go through SSE2 where the processor has it:
// every angle must give the very bits the plain form gives.
TEST(SinCos, BothFormsGiveTheSameBits) {
#if !defined(__SSE2__)
    GTEST_SKIP() << "no SSE2 form in this build";
#else
    std::vector<float> angles = {0.0f, -0.0f, 45.0f, -45.0f, 135.0f, 1e-30f, 89.99999f, 1e14f, -9.9e14f, 1e15f,
                                 std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::denorm_min()};
    for (int i = -4000; i <= 4000; ++i) angles.push_back(static_cast<float>(i) * 0.0937f);  // a spin, in small steps
    for (int q = -40; q <= 40; ++q) angles.push_back(static_cast<float>(q) * 90.0f);       // quarter turns
    for (float big = 1000.0f; big < 1e15f; big *= 3.7f) angles.push_back(big + 0.3f);       // spun for long
    for (const float degrees : angles) {
        float s1 = 0, c1 = 0, s2 = 0, c2 = 0;
        sinCosDegreesPlain(degrees, s1, c1);
        sinCosDegreesSse2(degrees, s2, c2);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(s1), std::bit_cast<std::uint32_t>(s2)) << degrees;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(c1), std::bit_cast<std::uint32_t>(c2)) << degrees;
    }
#endif
}

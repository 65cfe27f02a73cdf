#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/raster/PixelOps.h"

using namespace engine::raster;

namespace {

// Premultiplied words, as the renderer holds them: no channel above alpha;
// clear and opaque runs among them, as inside a picture.
std::vector<std::uint32_t> words(std::mt19937& random, int n) {
    std::vector<std::uint32_t> out(n);
    for (int i = 0; i < n; ++i) {
        const int kind = static_cast<int>(random() % 4);
        const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
        auto channel = [&] { return a == 0 ? 0u : static_cast<std::uint32_t>(random() % (a + 1)); };
        out[i] = a << 24 | channel() << 16 | channel() << 8 | channel();
    }
    return out;
}

}  // namespace

// What the SSE2 spans give is what the plain ones give, to the byte, for
// every blend, with and without tints, at every length round the four-pixel steps.
TEST(PixelOps, TheFastSpansMatchThePlainOnes) {
    std::mt19937 random(5);
    // Tints as a premultiplied colour makes them: no channel's factor above alpha's.
    Tint perChannel;
    perChannel.k[0] = 40, perChannel.k[1] = 200, perChannel.k[2] = 129, perChannel.k[3] = 200;
    Tint uniform;
    uniform.k[0] = uniform.k[1] = uniform.k[2] = uniform.k[3] = 97;
    const Tint tints[] = {Tint{}, uniform, perChannel};
    for (int n = 0; n <= 19; ++n) {
        SCOPED_TRACE(n);
        for (Blend blend : {Blend::Copy, Blend::Over, Blend::Add}) {
            for (const Tint& tint : tints) {
                const auto src = words(random, n), dst = words(random, n);
                auto fast = dst, plain = dst;
                compositeSpan(fast.data(), src.data(), n, blend, tint);
                portable::compositeSpan(plain.data(), src.data(), n, blend, tint);
                EXPECT_EQ(fast, plain) << "composite, blend " << static_cast<int>(blend);
            }
            const std::uint32_t colour = words(random, 1)[0];
            const auto dst = words(random, n);
            auto fast = dst, plain = dst;
            fillSpan(fast.data(), colour, n, blend);
            portable::fillSpan(plain.data(), colour, n, blend);
            EXPECT_EQ(fast, plain) << "fill, blend " << static_cast<int>(blend);
        }
        for (std::uint32_t fx : {0u, 1u, 128u, 255u})
            for (std::uint32_t fy : {0u, 77u, 255u}) {
                const auto row0 = words(random, n + 1), row1 = words(random, n + 1);
                std::vector<std::uint32_t> fast(n), plain(n);
                bilinearSpan(fast.data(), row0.data(), row1.data(), n, fx, fy);
                portable::bilinearSpan(plain.data(), row0.data(), row1.data(), n, fx, fy);
                EXPECT_EQ(fast, plain) << "bilinear span " << fx << ", " << fy;
                mixRows(fast.data(), row0.data(), row1.data(), n, fy);
                portable::mixRows(plain.data(), row0.data(), row1.data(), n, fy);
                EXPECT_EQ(fast, plain) << "rows mixed " << fy;
                if (n > 0)
                    EXPECT_EQ(bilinear(row0.data(), row1.data(), fx, fy), portable::bilinear(row0.data(), row1.data(), fx, fy));
            }
    }
}

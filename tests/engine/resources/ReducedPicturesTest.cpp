/*
 * Checks the arithmetic of shrinking pictures, from the name that asks for a reduced one to the
 * pixels that come out. The first three tests are tables for the parsing of names, the choice of a
 * name for a drawing scale, and the rounding of a side. The last two build small pictures in
 * memory with pictureOf, pass them through reducePicture and compare the result by way of pixelsOf
 * and expectPixels. No picture file or renderer is involved, and the tests share no state, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/resources/ReducedPictures.h"

using namespace engine;

namespace {

// Channels are plain ints so tables need no casts; pictureOf narrows them to bytes, so values must
// stay within 0 to 255 or they wrap.
struct Px {
    int r, g, b, a;
};

// Pixels go in row by row, four bytes each. Nothing checks that px holds w * h of them, so the
// caller has to match the two.
ImagePixels pictureOf(int w, int h, const std::vector<Px>& px) {
    ImagePixels out{w, h, {}};
    for (const Px& p : px)
        for (int v : {p.r, p.g, p.b, p.a}) out.rgba.push_back(static_cast<std::uint8_t>(v));
    return out;
}

std::vector<Px> pixelsOf(const ImagePixels& picture) {
    std::vector<Px> out;
    // Adding 3 to i, rather than taking 3 from the unsigned size, keeps an empty buffer from
    // wrapping round to a huge bound.
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
        out.push_back({picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2], picture.rgba[i + 3]});
    return out;
}

void expectPixels(const std::vector<Px>& got, const std::vector<Px>& want) {
    // A failed ASSERT leaves only this helper, before the loop could index past the shorter list;
    // the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("pixel " + std::to_string(i));
        // Within one step of rounding.
        EXPECT_NEAR(got[i].r, want[i].r, 1);
        EXPECT_NEAR(got[i].g, want[i].g, 1);
        EXPECT_NEAR(got[i].b, want[i].b, 1);
        EXPECT_NEAR(got[i].a, want[i].a, 1);
    }
}

}  // namespace

TEST(ReducedPictures, NamesCarryTheSixteenthsKeptASideAndNothingElseLooksLikeThem) {
    struct Case {
        std::string name;
        std::string file;
        int sixteenths;
    };
    // Sixteen stands for full size. Only 1 to 15, written without a leading zero and over 16,
    // count as a reduction.
    const Case cases[] = {
        {"polar/animals/full/5/01.png@6/16", "polar/animals/full/5/01.png", 6},
        {"a.png@1/16", "a.png", 1},
        {"a.png@15/16", "a.png", 15},
        {"a.png", "a.png", 16},
        // Not a reduction: the whole name is the file's.
        {"ui/icon@2x.png", "ui/icon@2x.png", 16},
        {"a.png@16/16", "a.png@16/16", 16},
        {"a.png@0/16", "a.png@0/16", 16},
        {"a.png@06/16", "a.png@06/16", 16},
        {"a.png@17/16", "a.png@17/16", 16},
        {"a.png@6/8", "a.png@6/8", 16},
        {"a.png@x/16", "a.png@x/16", 16},
        {"a.png@/16", "a.png@/16", 16},
        {"@/16", "@/16", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureName parsed = PictureName::parse(c.name);
        EXPECT_EQ(parsed.file, c.file);
        EXPECT_EQ(parsed.sixteenths, c.sixteenths);
        // The round trip must hold for rejected names too: at 16 sixteenths name() adds no suffix.
        EXPECT_EQ(parsed.name(), c.name);
    }
}

TEST(ReducedPictures, APictureDrawnSmallIsAskedForAtItsScaleRoundedUp) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The scale times 16 is rounded up: 0.26 gives 4.16, so 5. At 0.99 it gives 15.84, so 16,
    // which is the plain name. Zero, negative and NaN scales also fall back to the full picture.
    const std::pair<float, std::string> cases[] = {
        {0.22f, "a.png@4/16"},  {0.25f, "a.png@4/16"}, {0.26f, "a.png@5/16"}, {0.5f, "a.png@8/16"},
        {0.75f, "a.png@12/16"}, {0.9f, "a.png@15/16"}, {0.99f, "a.png"},      {1.0f, "a.png"},
        {1.5f, "a.png"},        {0.01f, "a.png@1/16"}, {0.0f, "a.png"},       {-0.5f, "a.png"},
        {nan, "a.png"},
    };
    for (const auto& [scale, name] : cases) EXPECT_EQ(pictureDrawnAt("a.png", scale), name) << scale;
}

TEST(ReducedPictures, SidesAreRoundedUpAndNeverVanish) {
    // side * sixteenths / 16, rounded up: 1001 * 6 / 16 is 375.375, so 376. A side of 1 stays 1,
    // and only an empty side gives 0.
    const struct {
        int side, sixteenths, kept;
    } cases[] = {{100, 8, 50}, {101, 8, 51}, {1000, 6, 375}, {1001, 6, 376}, {16, 1, 1},
                 {17, 1, 2},   {1, 1, 1},    {3, 15, 3},     {0, 8, 0}};
    for (const auto& c : cases) EXPECT_EQ(reducedSide(c.side, c.sixteenths), c.kept) << c.side << " " << c.sixteenths;
}

// Each new pixel is the mean of the old ones it covers, a partly covered one
// by its share; colours are weighted by alpha, so what is clear adds no
// colour of its own to an edge.
TEST(ReducedPictures, EachPixelIsTheAlphaWeightedMeanOfWhatItCovers) {
    struct Case {
        const char* what;
        int fromW, fromH;
        std::vector<Px> from;
        int w, h;
        std::vector<Px> want;
    };
    // Three into two: each new pixel covers one and a half old ones, so the first is (0 + 90 *
    // 0.5) / 1.5 = 30. Half-clear: red is 200 * 64 / 256 = 50, and alpha is the plain mean, 128.
    const Case cases[] = {
        {"two opaque pixels into one", 2, 1, {{0, 0, 0, 255}, {200, 100, 50, 255}}, 1, 1, {{100, 50, 25, 255}}},
        {"three into two: the middle one split", 3, 1, {{0, 0, 0, 255}, {90, 90, 90, 255}, {180, 180, 180, 255}}, 2, 1,
         {{30, 30, 30, 255}, {150, 150, 150, 255}}},
        {"three rows into two", 1, 3, {{0, 0, 0, 255}, {90, 90, 90, 255}, {180, 180, 180, 255}}, 1, 2,
         {{30, 30, 30, 255}, {150, 150, 150, 255}}},
        // A plain mean would give (128, 0, 0): a dark fringe.
        {"an edge keeps its colour", 2, 1, {{255, 0, 0, 255}, {0, 0, 0, 0}}, 1, 1, {{255, 0, 0, 128}}},
        {"half-clear pixels count by their alpha", 2, 1, {{200, 0, 0, 64}, {0, 0, 200, 192}}, 1, 1, {{50, 0, 150, 128}}},
        {"where nothing shows, the colours as they are", 2, 1, {{10, 20, 30, 0}, {30, 40, 50, 0}}, 1, 1,
         {{20, 30, 40, 0}}},
        {"four by four into two by two", 4, 4,
         {{0, 0, 0, 255}, {40, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 0},
          {80, 0, 0, 255}, {120, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 200, 255},
          {9, 9, 9, 255}, {9, 9, 9, 255}, {0, 100, 0, 255}, {0, 100, 0, 255},
          {9, 9, 9, 255}, {9, 9, 9, 255}, {0, 100, 0, 255}, {0, 100, 0, 255}},
         2, 2, {{60, 0, 0, 255}, {0, 0, 200, 64}, {9, 9, 9, 255}, {0, 100, 0, 255}}},
        {"no smaller: as it was", 2, 1, {{1, 2, 3, 4}, {5, 6, 7, 8}}, 2, 1, {{1, 2, 3, 4}, {5, 6, 7, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImagePixels out = reducePicture(pictureOf(c.fromW, c.fromH, c.from), c.w, c.h);
        EXPECT_EQ(out.width, c.w);
        EXPECT_EQ(out.height, c.h);
        expectPixels(pixelsOf(out), c.want);
    }
}

// At ratios that are no whole number either way every share still adds up:
// one colour stays that colour everywhere, and a picture comes out the
// size asked (never larger than it was).
TEST(ReducedPictures, OneColourStaysItselfAtAnyRatio) {
    // From 7 to 3 each new pixel covers 2 1/3 old ones, so the third old pixel is split 1/3 to
    // 2/3. The last row asks for more than there is and gets the original 4 x 3.
    const struct {
        int fromW, fromH, w, h, wantW, wantH;
    } cases[] = {{7, 5, 3, 2, 3, 2}, {1000, 640, 375, 240, 375, 240}, {13, 11, 12, 1, 12, 1},
                 {5, 5, 1, 1, 1, 1}, {4, 3, 9, 9, 4, 3}};
    // An alpha below 255 makes the weighting count: the colour is multiplied by it and must come
    // back out unchanged.
    const Px colour{12, 34, 56, 200};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromW) + "x" + std::to_string(c.fromH) + " to " + std::to_string(c.w) + "x" +
                     std::to_string(c.h));
        const ImagePixels out =
            reducePicture(pictureOf(c.fromW, c.fromH, std::vector<Px>(static_cast<std::size_t>(c.fromW) * c.fromH, colour)),
                          c.w, c.h);
        ASSERT_EQ(out.width, c.wantW);
        ASSERT_EQ(out.height, c.wantH);
        expectPixels(pixelsOf(out), std::vector<Px>(static_cast<std::size_t>(c.wantW) * c.wantH, colour));
    }
}

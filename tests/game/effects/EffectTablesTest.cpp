/*
 * Draws tens of thousands of random scales, start positions and leaf colours and compares them
 * with the tables and ranges they should come from. The expected chances are worked out here from
 * the rows of rolls and each effect's column of divisors. Hard limits are asserted on every draw,
 * while frequencies and averages are compared at the end with a margin for chance. The draws call
 * the effects directly, without a scene or passing time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "EffectsTestSupport.h"
#include "effects/BubblesSprite.h"
#include "effects/FlowersSprite.h"
#include "effects/LeavesSprite.h"
#include "effects/SnowSprite.h"

using namespace engine;

namespace {

// The rolls of the scale tables, row by row (of 1..200).
struct Rolls {
    // Both ends count, so {1, 49} stands for 49 of the 200 rolls.
    int from, to;
};
// The rows follow one another from 1 to 200 without a gap or an overlap, so their chances add up
// to 1.
constexpr Rolls kRows[20] = {{1, 49},    {50, 50},   {51, 99},   {100, 100}, {101, 154}, {155, 155}, {156, 159},
                             {160, 160}, {161, 168}, {169, 169}, {170, 179}, {180, 180}, {181, 189}, {190, 190},
                             {191, 194}, {195, 195}, {196, 196}, {197, 197}, {198, 198}, {199, 200}};
struct Divisors {
    // Both ends count here too. A divisor b means a scale of 10 / b, so a larger divisor gives a
    // smaller element: 30 gives 1/3.
    int low, high;
};

struct ScaleCase {
    const char* effect;
    std::function<EffectSprite*()> make;
    // Entry i belongs to row i of kRows, so both tables must keep the same order and length.
    Divisors column[20];
};

// Probability of each divisor, as the table gives it.
std::map<int, double> expectedDivisors(const Divisors (&column)[20]) {
    std::map<int, double> p;
    for (int row = 0; row < 20; ++row) {
        // The first row has 49 / 200 = 0.245. For snow that is shared by the 11 divisors from 20
        // to 30, about 0.022 each.
        const double mass = (kRows[row].to - kRows[row].from + 1) / 200.0;
        const int values = column[row].high - column[row].low + 1;
        // Added up rather than set, because a divisor may stand in several rows. For leaves, 8
        // collects 48 of the 200 rolls, which makes 0.24.
        for (int b = column[row].low; b <= column[row].high; ++b) p[b] += mass / values;
    }
    return p;
}

}  // namespace

TEST_F(EffectsTest, ScaleTablesGiveEachDivisorItsWeight) {
    const ScaleCase cases[] = {
        {"snow", [] { return SnowSprite::create(); },
         {{20, 30}, {20, 30}, {20, 30}, {20, 30}, {20, 30}, {20, 30}, {20, 30}, {10, 10}, {16, 19}, {16, 19},
          {16, 19}, {16, 19}, {16, 19}, {16, 19}, {16, 19}, {13, 15}, {10, 10}, {11, 12}, {10, 10}, {10, 10}}},
        {"leaves", [] { return LeavesSprite::create(1); },
         {{18, 24}, {8, 8}, {13, 17}, {8, 8}, {9, 12}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8},
          {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}}},
        {"bubbles", [] { return BubblesSprite::create(); },
         {{25, 45}, {13, 13}, {20, 24}, {13, 13}, {18, 19}, {13, 13}, {16, 17}, {16, 17}, {16, 17}, {16, 17},
          {16, 17}, {16, 17}, {16, 17}, {16, 17}, {16, 17}, {16, 17}, {14, 15}, {14, 15}, {14, 15}, {13, 13}}},
        {"flowers", [] { return FlowersSprite::create(); },
         {{20, 24}, {20, 24}, {20, 24}, {10, 10}, {18, 19}, {10, 10}, {16, 17}, {16, 17}, {16, 17}, {10, 10},
          {14, 15}, {10, 10}, {12, 13}, {10, 10}, {11, 11}, {11, 11}, {10, 10}, {10, 10}, {10, 10}, {10, 10}}},
    };
    constexpr int kDraws = 100000;
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.effect);
        RefPtr<EffectSprite> effect = c.make();
        const std::map<int, double> expected = expectedDivisors(c.column);
        std::map<int, int> seen;
        for (int i = 0; i < kDraws; ++i) {
            const float scale = effect->weightedRandomElementScale();
            ASSERT_GT(scale, 0.0f);
            // Turns the scale back into its divisor. The tolerance below absorbs float rounding
            // but still refuses scales that lie between two divisors.
            const double divisor = 10.0 / scale;
            const int b = static_cast<int>(std::lround(divisor));
            ASSERT_NEAR(divisor, b, 1e-3) << "scale " << scale << " is not 10 over a whole number";
            ASSERT_TRUE(expected.count(b)) << "divisor " << b << " is not in the table";
            ++seen[b];
        }
        // Goes over the expected divisors, so one that was not drawn at all counts as 0 and fails
        // unless its chance is tiny.
        for (const auto& [b, p] : expected) {
            const double freq = static_cast<double>(seen[b]) / kDraws;
            // Standard deviation of a frequency over kDraws draws. For p = 0.24 it is about
            // 0.00135, so five of them allow 0.0068 either way.
            const double sigma = std::sqrt(p * (1 - p) / kDraws);
            EXPECT_NEAR(freq, p, 5 * sigma + 1e-4) << "divisor " << b;
        }
    }
}

TEST_F(EffectsTest, StartPositionsAreWholeNumbersSpreadOverTheirRange) {
    struct Case {
        const char* effect;
        std::function<EffectSprite*()> make;
        int low, high;  // for an area 1000 wide
    };
    const Case cases[] = {
        {"snow", [] { return SnowSprite::create(); }, -500, 1000},
        {"leaves", [] { return LeavesSprite::create(3); }, 0, 1000},
        {"bubbles", [] { return BubblesSprite::create(); }, 0, 1000},
        {"flowers", [] { return FlowersSprite::create(); }, -500, 1000},
    };
    constexpr int kDraws = 30000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        RefPtr<EffectSprite> effect = c.make();
        // The range depends on the area's width, so the launch has to come before the first draw.
        effect->launchEffectOnScreenWithSize({1000, 600});
        float lowest = 1e9f, highest = -1e9f;
        double sum = 0;
        for (int i = 0; i < kDraws; ++i) {
            const float x = effect->weightedRandomElementPosition();
            ASSERT_EQ(x, std::floor(x));
            ASSERT_GE(x, c.low);
            ASSERT_LE(x, c.high);
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
            sum += x;
        }
        // Both ends must turn up exactly. Even the widest range has only 1501 values, so an even
        // spread draws each about 20 times in 30000.
        EXPECT_EQ(lowest, c.low);
        EXPECT_EQ(highest, c.high);
        // An even spread averages at the middle. From -500 to 1000 that is 250, give or take 2% of
        // 1500, which is 30.
        EXPECT_NEAR(sum / kDraws, (c.low + c.high) / 2.0, (c.high - c.low) * 0.02);
    }
}

TEST_F(EffectsTest, LeafColoursStayInTheirThemesVariants) {
    // Inclusive limits for one colour variant. The three channels must fit the same box, so a mix
    // of two variants is refused.
    struct Box {
        int r0, r1, g0, g1, b0, b1;
        bool holds(Rgb c) const {
            return c.r >= r0 && c.r <= r1 && c.g >= g0 && c.g <= g1 && c.b >= b0 && c.b <= b1;
        }
    };
    const Box polar[] = {{10, 60, 100, 220, 20, 80}, {120, 200, 100, 220, 0, 50}, {150, 200, 80, 120, 0, 30}};
    const Box halloween[] = {{150, 255, 90, 190, 0, 40}, {60, 120, 60, 110, 0, 40}, {60, 210, 40, 140, 0, 40}};
    struct Case {
        int theme;
        const Box* boxes;
        // A test only its first variant passes, to see it drawn a third of the time.
        std::function<bool(Rgb)> firstOnly;
    };
    const Case cases[] = {
        {1, polar, [](Rgb c) { return c.r <= 60; }},
        {3, halloween, [](Rgb c) { return c.r > 210; }},
    };
    constexpr int kDraws = 30000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        RefPtr<LeavesSprite> leaves = LeavesSprite::create(c.theme);
        EXPECT_EQ(leaves->theme(), c.theme);
        int first = 0;
        for (int i = 0; i < kDraws; ++i) {
            // A fresh sprite for each draw, so no colour is carried over from the one before.
            RefPtr<Sprite> leaf = Sprite::create();
            leaves->colorElement(leaf.get());
            const Rgb col = leaf->color();
            ASSERT_TRUE(c.boxes[0].holds(col) || c.boxes[1].holds(col) || c.boxes[2].holds(col))
                << int(col.r) << "," << int(col.g) << "," << int(col.b);
            if (c.firstOnly(col)) ++first;
        }
        // Theme 3's first variant reaches past 210 in 45 of its 106 reds.
        const double expected = c.theme == 1 ? 1.0 / 3 : (1.0 / 3) * 45.0 / 106.0;
        // For theme 3 the expected share is 45 / 318, about 0.14: the reds 211 to 255 out of 150
        // to 255, a third of the time.
        EXPECT_NEAR(static_cast<double>(first) / kDraws, expected, 0.015);
    }

    // Any other theme keeps the picture's own colours.
    RefPtr<LeavesSprite> plain = LeavesSprite::create(0);
    RefPtr<Sprite> leaf = Sprite::create();
    plain->colorElement(leaf.get());
    EXPECT_EQ(leaf->color(), Rgb::white());
}

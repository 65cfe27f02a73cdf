/*
 * Renders words with fonts installed on the machine and checks the textures' size, colour and
 * ownership. The content scale, the file search, the font cache and the count of missing resources
 * are shared by the whole process, so the fixture sets them before each test and tidies up after
 * it. Returned textures belong to the autorelease pool, so a plain pointer is good only until the
 * next drain, and a test that drains in between holds its textures in a RefPtr.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/FontCache.h"

using namespace engine;

namespace {

class Fonts : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::shared().setAssetsRoot("/usr/share/fonts/truetype");
        // Font names are found like other resources, here in the quicksand folder under the root
        // set above.
        FileUtils::shared().setSearchPaths({"quicksand"});
        Director::shared().setContentScaleFactor(1.0f);
        // Starts the count from zero, which the missing-font test relies on to find exactly one.
        resetMissingResources();
    }
    void TearDown() override {
        // The cache lets go first and the pool is drained after it, so that textures held by both
        // are freed between tests.
        FontCache::shared().clear();
        AutoreleasePool::shared().drain();
        Director::shared().setContentScaleFactor(1.0f);
    }
};

}  // namespace

TEST_F(Fonts, TextSizeGrowsWithTheTextAndIsWhiteOnTransparent) {
    auto& fonts = FontCache::shared();
    Texture* one = fonts.renderText("Quicksand-Regular.ttf", 40, "Fox");
    ASSERT_NE(one, nullptr);
    // The bounds are wide because the exact pixels depend on the installed font and its
    // rasterizer.
    EXPECT_GT(one->pixelWidth(), 20);
    EXPECT_GE(one->pixelHeight(), 30);
    EXPECT_LE(one->pixelHeight(), 80);

    Texture* longer = fonts.renderText("Quicksand-Regular.ttf", 40, "Fox and Polar Bear");
    ASSERT_NE(longer, nullptr);
    EXPECT_GT(longer->pixelWidth(), 3 * one->pixelWidth());
    // The height comes from the font and the number of lines, not from which letters the text has.
    EXPECT_EQ(longer->pixelHeight(), one->pixelHeight());

    Texture* twoLines = fonts.renderText("Quicksand-Regular.ttf", 40, "Fox\nFox");
    ASSERT_NE(twoLines, nullptr);
    // Two pixels of slack for rounding: if one line is 50 high, two must be at least 98.
    EXPECT_GE(twoLines->pixelHeight(), 2 * one->pixelHeight() - 2);
    EXPECT_LE(twoLines->pixelWidth(), one->pixelWidth() + 2);

    Texture* bigger = fonts.renderText("Quicksand-Regular.ttf", 80, "Fox");
    ASSERT_NE(bigger, nullptr);
    EXPECT_GT(bigger->pixelHeight(), one->pixelHeight() * 3 / 2);

    // Glyph pixels are white with coverage in alpha; the rest is transparent.
    std::size_t inked = 0, clear = 0;
    const auto& px = one->pixels();
    ASSERT_EQ(px.size(), static_cast<std::size_t>(one->pixelWidth()) * one->pixelHeight() * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        // Colour is checked only where there is some coverage.
        if (px[i + 3] == 0) { ++clear; continue; }
        ++inked;
        // Soft edge pixels have to be full white too: coverage goes into alpha alone and is not
        // multiplied into the colour.
        EXPECT_EQ(px[i], 255);
        EXPECT_EQ(px[i + 1], 255);
        EXPECT_EQ(px[i + 2], 255);
    }
    EXPECT_GT(inked, 50u);
    EXPECT_GT(clear, inked);
}

TEST_F(Fonts, SizeIsInPointsAtAnyContentScale) {
    auto& fonts = FontCache::shared();
    Texture* normal = fonts.renderText("Quicksand-Bold.ttf", 30, "Owl");
    ASSERT_NE(normal, nullptr);
    // The scale is not an argument of renderText; it is read from the director at the time of the
    // call.
    Director::shared().setContentScaleFactor(2.0f);
    Texture* sharp = fonts.renderText("Quicksand-Bold.ttf", 30, "Owl");
    ASSERT_NE(sharp, nullptr);
    EXPECT_GT(sharp->pixelWidth(), normal->pixelWidth() * 3 / 2);
    // Twice the scale gives about twice the pixels but the same size in points: 60 pixels at 1 and
    // 120 at 2 are both 60 points. The slack covers rounding to whole pixels.
    EXPECT_NEAR(sharp->contentSize().width, normal->contentSize().width, 3.0f);
    EXPECT_NEAR(sharp->contentSize().height, normal->contentSize().height, 3.0f);

    Texture* empty = fonts.renderText("Quicksand-Bold.ttf", 30, "");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->pixelWidth(), 0);
    // An empty text has no width but keeps the height of a line.
    EXPECT_GT(empty->pixelHeight(), 0);
}

TEST_F(Fonts, MissingFontGivesNullAndIsLoggedOnce) {
    EXPECT_EQ(FontCache::shared().renderText("fonts/hts-hand.ttf", 40, "Wolf"), nullptr);
    // Another size of the same missing file adds nothing to the count, as it goes by the file.
    EXPECT_EQ(FontCache::shared().renderText("fonts/hts-hand.ttf", 20, "Wolf"), nullptr);
    EXPECT_EQ(missingResourceCount(), 1u);
}

TEST_F(Fonts, WordsRenderedAheadAreTheOnesShownOnceAndOnlyForTheSameFontSizeAndAlignment) {
    auto& fonts = FontCache::shared();
    const std::string font = "Quicksand-Regular.ttf";
    fonts.renderAhead(font, 40, "Walrus");
    fonts.renderAhead(font, 40, "Walrus");  // asked twice, rendered once
    EXPECT_EQ(fonts.aheadCount(), 1u);
    // Something else than what was rendered ahead is rendered as ever, leaving it.
    struct Case {
        const char* name;
        std::string text;
        float size;
        TextAlign align;
        // Set on the director before the render, since it is part of what has to match without
        // being passed in.
        float scale;
    } others[] = {
        {"other words", "Walruses", 40, TextAlign::Center, 1.0f},
        {"another size", "Walrus", 41, TextAlign::Center, 1.0f},
        {"another alignment", "Walrus", 40, TextAlign::Left, 1.0f},
        {"another content scale", "Walrus", 40, TextAlign::Center, 2.0f},
    };
    for (const Case& c : others) {
        SCOPED_TRACE(c.name);
        Director::shared().setContentScaleFactor(c.scale);
        EXPECT_NE(fonts.renderText(font, c.size, c.text, c.align), nullptr);
        // A render that does not match neither uses up nor throws away what is waiting.
        EXPECT_EQ(fonts.aheadCount(), 1u);
    }
    Director::shared().setContentScaleFactor(1.0f);
    AutoreleasePool::shared().drain();  // a frame between the two, as under the game logo

    // The same: the texture rendered ahead, with the pixels a fresh render has.
    RefPtr<Texture> fresh = fonts.renderText(font, 40, "Walrus");
    fonts.renderAhead(font, 40, "Walrus");
    // Nobody else holds the waiting texture across this drain, so the cache must keep its own
    // reference to it.
    AutoreleasePool::shared().drain();
    RefPtr<Texture> shown = fonts.renderText(font, 40, "Walrus");
    ASSERT_NE(shown.get(), nullptr);
    EXPECT_EQ(fonts.aheadCount(), 0u);
    EXPECT_NE(shown.get(), fresh.get());
    EXPECT_EQ(shown->pixels(), fresh->pixels());
    AutoreleasePool::shared().drain();
    // Once the pool has given up its share, a count of one shows that the cache kept no reference
    // after handing the texture out.
    EXPECT_EQ(shown->referenceCount(), 1u) << "held by its user alone";
    RefPtr<Texture> again = fonts.renderText(font, 40, "Walrus");
    // The earlier texture is still alive here, so its address cannot have been reused, and a
    // different pointer proves a new texture.
    EXPECT_NE(again.get(), shown.get()) << "taken once";
}

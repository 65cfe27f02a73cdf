#include <gtest/gtest.h>

#include "tests/support/ShellTestSupport.h"
#include "engine/resources/Image.h"
#include "scenes/TouchScene.h"

using namespace engine;

namespace {

class TapsOnNonTransparentTest : public ShellTest {};

// A 4 x 2 picture, rows from the top:
//   row 0: (0,0,0,0)  (0,0,0,1)  (1,0,0,0)  (0,0,0,0)
//   row 1: (0,0,0,0)  (0,0,0,0)  (0,0,0,0)  (9,9,9,9)
// shown on a node of 400 x 200 points, so a pixel is 100 x 100 points.
TEST_F(TapsOnNonTransparentTest, ReadsThePixelUnderThePoint) {
    pixels("hit.png", 4, 2,
           {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0,  //
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9});
    RefPtr<Image> image(Image::create("hit.png"));
    ASSERT_TRUE(image);
    const Size size(400, 200);
    struct Case {
        Vec2 point;
        bool hit;
    };
    const Case cases[] = {
        {{50, 150}, false},   // row 0, column 0: all four bytes 0
        {{150, 150}, true},   // alpha 1 alone
        {{250, 150}, true},   // red 1 alone
        {{350, 150}, false},
        {{350, 50}, true},    // row 1, column 3
        {{250, 50}, false},
        {{199.9f, 100.1f}, true},   // snaps down to whole points: column 1, row 0
        {{100, 200}, true},   // the top edge reads row 0
        {{0, 200}, false},
        {{350, 0}, true},     // the bottom edge reads the last row
        {{400, 50}, true},    // the right edge reads the last column
        {{400, 0}, true},     // the bottom-right corner: the last pixel
        {{5000, -300}, true}, // far outside: the nearest pixel, no read past the picture
        {{-50, 250}, false},  // left of and above the node: the first pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(TouchScene::tapsOnNonTransparent(c.point, image.get(), size), c.hit);
    }
}

TEST_F(TapsOnNonTransparentTest, NoPictureOrNoSizeIsNoHit) {
    picture("full.png", 2, 2, {255, 255, 255, 255});
    RefPtr<Image> image(Image::create("full.png"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(TouchScene::tapsOnNonTransparent({1, 1}, image.get(), {2, 2}));
    EXPECT_FALSE(TouchScene::tapsOnNonTransparent({1, 1}, nullptr, {2, 2}));
    EXPECT_FALSE(TouchScene::tapsOnNonTransparent({1, 1}, image.get(), {0, 2}));
    EXPECT_FALSE(TouchScene::tapsOnNonTransparent({1, 1}, image.get(), {2, 0}));
}

}  // namespace

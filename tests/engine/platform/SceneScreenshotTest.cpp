/*
 * Checks what the engine draws by building small scenes, running one frame and comparing single
 * pixels with the colours expected there. The fixture tests set up the shared Director, and
 * shoot() steps it, turns its tree into a RenderQueue, renders that offscreen and reads the frame
 * back. The last test goes through HeadlessPlatform instead and loads the PNG it saved. Director
 * and AutoreleasePool outlive each test, so both are cleared at the end, or one test's scene could
 * reach the next.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdio>

#include "PixelProbe.h"
#include "engine/director/Director.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/RenderQueue.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

using namespace engine;

namespace {

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlack{0, 0, 0}, kWhite{255, 255, 255};

// Design 2048 x 1536 on a 256 x 192 frame: one pixel is 8 design points.
constexpr int kFrameW = 256, kFrameH = 192;

// Columns below size / 2 take the left colour, so at the default 16 columns 0 to 7 are left and 8
// to 15 right. The hard edge lets a test tell which way round a sprite was drawn.
RefPtr<Texture> halves(Rgb left, Rgb right, int size = 16) {
    return Texture::createWithPixels("halves", size, size,
                                     picture(size, size, [&](int x, int) { return Rgba(x < size / 2 ? left : right); }),
                                     1.0f);
}

RefPtr<Texture> solid(Rgb c, int size = 8) {
    return Texture::createWithPixels("solid", size, size, picture(size, size, [&](int, int) { return Rgba(c); }), 1.0f);
}

class SceneScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        Director& d = Director::shared();
        d.reset();
        d.setDesignResolution({2048, 1536});
        d.setFrameSize({kFrameW, kFrameH});
        renderer = offscreenRenderer(kFrameW, kFrameH);
        // With no renderer the skip returns from here, so the test body does not run and scene
        // stays null. TearDown still runs, and it uses neither member.
        if (!renderer) GTEST_SKIP();
        scene = Scene::create();
        d.runWithScene(scene.get());
    }
    void TearDown() override {
        Director::shared().reset();
        AutoreleasePool::shared().drain();
    }
    // Steps one frame (so the tree is current) and draws what the director would.
    Frame shoot() {
        Director& d = Director::shared();
        d.stepFrame();
        RenderQueue q;
        d.buildRenderQueue(q);
        renderer->render(q, d.designToPixels(), d.clearColor());
        return Frame::read(*renderer);
    }
    // Pixel of a design point (y up) in the frame (rows from the top).
    static int px(float x) { return static_cast<int>(std::floor(x / 8)); }
    // Rows count from the top, so y is taken from the design height first: py(832) is (1536 - 832)
    // / 8 = 88, eight rows above the centre row 96. The bottom edge y = 0 gives 192, one past the
    // last row.
    static int py(float y) { return static_cast<int>(std::floor((1536 - y) / 8)); }

    std::unique_ptr<SdlRenderer> renderer;
    RefPtr<Scene> scene;
};

TEST_F(SceneScreenshot, RotatedAndScaledSprite) {
    Sprite* s = Sprite::createWithTexture(halves(kRed, kGreen).get());
    s->setPosition(1024, 768);
    s->setScale(16);         // 16 points -> 256 points, 32 pixels
    s->setRotation(90);      // clockwise: the red left half ends on top
    scene->addChild(s);
    Frame f = shoot();
    EXPECT_TRUE(colorNear(f, px(1024), py(768 + 64), kRed));
    EXPECT_TRUE(colorNear(f, px(1024), py(768 - 64), kGreen));
    EXPECT_TRUE(colorNear(f, px(1024 + 200), py(768), kBlack)) << "scaled to 256 points, not more";
    // 100 points off centre on both axes is inside the 128-point half side, so this corner is
    // filled after a square turn; a 45-degree turn would leave it black.
    EXPECT_TRUE(colorNear(f, px(1024 - 100), py(768 + 100), kRed));
}

TEST_F(SceneScreenshot, MirroredSprite) {
    Sprite* s = Sprite::createWithTexture(halves(kRed, kGreen).get());
    s->setPosition(1024, 768);
    // Only x is negated, so the sprite flips about its centre: the red half, left in the texture,
    // covers x from 1024 to 1152.
    s->setScale(-16, 16);
    scene->addChild(s);
    Frame f = shoot();
    EXPECT_TRUE(colorNear(f, px(1024 + 64), py(768), kRed));
    EXPECT_TRUE(colorNear(f, px(1024 - 64), py(768), kGreen));
}

TEST_F(SceneScreenshot, TintedBatchIsOneDrawCall) {
    RefPtr<Texture> white = solid(kWhite);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(white.get());
    scene->addChild(batch);
    const Rgb tints[3] = {{255, 0, 0}, {0, 128, 255}, {255, 255, 0}};
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(white.get());
        s->setScale(16);  // 128 points
        s->setPosition(400 + 400.0f * i, 768);
        s->setColor(tints[i]);
        batch->addChild(s);
    }
    Frame f = shoot();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(colorNear(f, px(400 + 400.0f * i), py(768), tints[i])) << i;
    // The first sprite ends at 464 and the second starts at 736, so 600 falls in the gap.
    EXPECT_TRUE(colorNear(f, px(600), py(768), kBlack));
    EXPECT_EQ(renderer->lastDrawCalls(), 1u);
}

TEST_F(SceneScreenshot, TiledBackgroundRepeatsThePicture) {
    Sprite* s = Sprite::createWithTexture(halves(kRed, kGreen).get(), Rect(0, 0, 64, 16));  // four repeats
    s->setAnchorPoint({0, 0});
    s->setPosition(0, 0);
    s->setScale(8);  // each repeat 128 points, 16 pixels
    scene->addChild(s);
    Frame f = shoot();
    for (int tile = 0; tile < 4; ++tile) {
        // A repeat is 16 pixels wide with 8 of each colour, so offsets 4 and 12 are the middles of
        // the halves. The strip is 16 pixels high, and py(64) = 184 is midway through its rows 176
        // to 191.
        EXPECT_TRUE(colorNear(f, tile * 16 + 4, py(64), kRed)) << tile;
        EXPECT_TRUE(colorNear(f, tile * 16 + 12, py(64), kGreen)) << tile;
    }
    EXPECT_TRUE(colorNear(f, 4 * 16 + 4, py(64), kBlack)) << "four repeats, no fifth";
}

TEST_F(SceneScreenshot, OpacityCascadesToChildrenWhereTheParentAsksForIt) {
    Node* fading = Node::create();
    fading->setCascadeOpacityEnabled(true);
    fading->setOpacity(128);
    scene->addChild(fading);
    // Both parents have the same opacity and differ only in the cascade flag, so a difference
    // between the two sprites comes from that flag.
    Node* plain = Node::create();
    plain->setOpacity(128);  // does not cascade
    scene->addChild(plain);
    for (auto [parent, x] : {std::pair{fading, 600.0f}, std::pair{plain, 1400.0f}}) {
        Sprite* s = Sprite::createWithTexture(solid(kWhite).get());
        s->setScale(16);
        s->setPosition(x, 768);
        parent->addChild(s);
    }
    Frame f = shoot();
    EXPECT_TRUE(colorNear(f, px(600), py(768), {128, 128, 128}, 4));
    EXPECT_TRUE(colorNear(f, px(1400), py(768), kWhite));
}

TEST_F(SceneScreenshot, LabelShowsItsGlyphsInItsColour) {
    FileUtils::shared().setAssetsRoot("/usr/share/fonts/truetype/dejavu");
    Label* label = Label::create("II", "DejaVuSans.ttf", 40);
    ASSERT_GT(label->contentSize().width, 0) << "DejaVu Sans is installed with fonts-dejavu-core";
    label->setPosition(1024, 768);
    label->setScale(8);
    label->setTextColor({0, 255, 0, 255});
    scene->addChild(label);
    Frame f = shoot();
    // Some pixels of the label are green glyph, none are anything but green or black.
    int lit = 0, wrong = 0;
    Size box = label->contentSize() * 8;
    for (int y = py(768 + box.height / 2); y < py(768 - box.height / 2); ++y)
        for (int x = px(1024 - box.width / 2); x < px(1024 + box.width / 2); ++x) {
            Rgba c = f.at(x, y);
            // Soft glyph edges are darker green and count as neither: (0, 120, 0) is not lit, and
            // with no red or blue it is not wrong.
            if (c.g > 200 && c.r < 30 && c.b < 30) ++lit;
            else if (c.r > 30 || c.b > 30) ++wrong;
        }
    EXPECT_GT(lit, 20);
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(colorNear(f, px(1024), py(768 + box.height / 2 + 40), kBlack));
}

// Whichever renderer the rule picks (here, with no GPU, the CPU one unless GL is asked for).
TEST(HeadlessScreenshot, ACheapRunDrawsNothingUntilAShotAsksForOneFrame) {
    for (RendererChoice choice : {RendererChoice::Auto, RendererChoice::Cpu, RendererChoice::Gl}) {
        SCOPED_TRACE(static_cast<int>(choice));
        Director& d = Director::shared();
        d.reset();
        d.setFrameSize({kFrameW, kFrameH});
        HeadlessPlatform platform({kFrameW, kFrameH}, choice);
        EXPECT_FALSE(platform.renderer().drawsPixels());
        RefPtr<Scene> scene = Scene::create();
        Sprite* s = Sprite::createWithTexture(solid(kRed).get());
        s->setAnchorPoint({0, 0});
        s->setScale(64);  // 512 points from the origin
        scene->addChild(s);
        d.runWithScene(scene.get());
        d.stepFrame();

        const std::string path = ::testing::TempDir() + "/headless-shot.png";
        // The path is the same for every renderer choice, so an old file has to go first or it
        // could pass for this round's shot.
        std::remove(path.c_str());
        ASSERT_TRUE(platform.saveScreenshot(path))
            << "a headless shot draws with the CPU renderer, or with GL offscreen on a machine with a GPU";
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr);
        // RGBA32 puts the bytes in the order r, g, b, a on any machine, whatever format the PNG
        // was loaded in.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        Frame f;
        f.width = rgba->w;
        f.height = rgba->h;
        for (int y = 0; y < rgba->h; ++y) {
            // A surface row can be padded, so its start comes from pitch and only w * 4 bytes are
            // copied; the rows in Frame are packed.
            auto* row = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            f.rgba.insert(f.rgba.end(), row, row + rgba->w * 4);
        }
        SDL_FreeSurface(rgba);
        EXPECT_EQ(f.width, kFrameW);
        EXPECT_EQ(f.height, kFrameH);
        EXPECT_TRUE(colorNear(f, 10, kFrameH - 10, kRed)) << "the sprite sits at the bottom-left";
        EXPECT_TRUE(colorNear(f, 200, 10, kBlack));
        d.reset();
        AutoreleasePool::shared().drain();
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "PixelProbe.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPictures.h"
#include "engine/core/Ref.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

using namespace engine;

namespace {

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0}, kWhite{255, 255, 255};

// Quad over [x0, x1] x [y0, y1] in design points, texture coordinates u0..u1 left to right, v0 at the top.
void quad(RenderQueue& q, Texture* t, float x0, float y0, float x1, float y1, Rgba c = {255, 255, 255, 255},
          float u0 = 0, float u1 = 1, float v0 = 0, float v1 = 1) {
    const RenderVertex corners[4] = {{{x0, y0}, c, u0, v1}, {{x1, y0}, c, u1, v1}, {{x0, y1}, c, u0, v0},
                                     {{x1, y1}, c, u1, v0}};
    q.addQuad(t, corners);
}

// Design points with y up onto a 64 x 64 target with y down.
const Transform2D kFlip{1, 0, 0, -1, 0, 64};

RefPtr<Texture> leftRightTexture(Rgb left, Rgb right, int w = 4, int h = 4) {
    return Texture::createWithPixels("left-right", w, h,
                                     picture(w, h, [&](int x, int) { return Rgba(x < w / 2 ? left : right); }), 1.0f);
}

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = offscreenRenderer(64, 64);
        if (!renderer) GTEST_SKIP();
    }
    void TearDown() override { AutoreleasePool::shared().drain(); }
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(SdlRendererTest, ColourQuadsLandWhereTheTransformPutsThemAndBlendStraightAlpha) {
    RenderQueue q;
    quad(q, nullptr, 0, 0, 32, 32, {255, 0, 0, 255});          // bottom-left in design points
    quad(q, nullptr, 32, 32, 64, 64, {0, 0, 255, 255});        // top-right
    quad(q, nullptr, 0, 32, 32, 64, {255, 255, 255, 128});     // half-transparent white over the clear colour
    renderer->render(q, kFlip, {0, 0, 0, 255});
    Frame f = Frame::read(*renderer);
    ASSERT_EQ(f.width, 64);
    ASSERT_EQ(f.height, 64);
    EXPECT_TRUE(colorNear(f, 16, 48, kRed));    // rows from the top: design y 16 is row 48
    EXPECT_TRUE(colorNear(f, 48, 16, kBlue));
    EXPECT_TRUE(colorNear(f, 48, 48, kBlack));  // cleared, nothing drawn
    EXPECT_TRUE(colorNear(f, 16, 16, {128, 128, 128}, 3));
    EXPECT_EQ(renderer->lastDrawCalls(), 1u) << "colour quads in a row are one batch";
}

TEST_F(SdlRendererTest, TexturesAreUploadedOnceSampledInOrderAndCountedPerBatch) {
    RefPtr<Texture> a = leftRightTexture(kRed, kGreen);
    RefPtr<Texture> b = leftRightTexture(kBlue, kWhite);
    RenderQueue q;
    quad(q, a.get(), 0, 32, 32, 64);
    quad(q, b.get(), 32, 32, 64, 64);
    // Mirrored: u runs right to left, so green shows on the left.
    quad(q, a.get(), 0, 0, 32, 32, {255, 255, 255, 255}, 1, 0);
    renderer->render(q, kFlip, {0, 0, 0, 255});
    Frame f = Frame::read(*renderer);
    EXPECT_TRUE(colorNear(f, 4, 16, kRed));
    EXPECT_TRUE(colorNear(f, 28, 16, kGreen));
    EXPECT_TRUE(colorNear(f, 36, 16, kBlue));
    EXPECT_TRUE(colorNear(f, 60, 16, kWhite));
    EXPECT_TRUE(colorNear(f, 4, 48, kGreen));
    EXPECT_TRUE(colorNear(f, 28, 48, kRed));
    EXPECT_EQ(renderer->lastDrawCalls(), 3u);
    EXPECT_NE(a->backendHandle(), nullptr);
    EXPECT_TRUE(a->pixels().empty()) << "the CPU copy goes once the picture is on the GPU";

    // The second frame draws from the uploaded picture.
    renderer->render(q, kFlip, {0, 0, 0, 255});
    EXPECT_TRUE(colorNear(Frame::read(*renderer), 4, 16, kRed));
}

TEST_F(SdlRendererTest, TintModulatesTheTextureAndLinearFilteringBlendsNeighbours) {
    RefPtr<Texture> t = leftRightTexture(kWhite, kBlack, 2, 1);
    RenderQueue q;
    quad(q, t.get(), 0, 0, 64, 64, {255, 128, 0, 255});
    renderer->render(q, kFlip, {0, 0, 0, 255});
    Frame f = Frame::read(*renderer);
    EXPECT_TRUE(colorNear(f, 2, 32, {255, 128, 0}));
    EXPECT_TRUE(colorNear(f, 61, 32, kBlack));
    // Half-way between the two texels a linear filter gives the mean; nearest would give one of them.
    EXPECT_TRUE(colorNear(f, 32, 32, {128, 64, 0}, 12));
}

TEST_F(SdlRendererTest, TextureCoordinatesPastTheEdgeRepeatThePicture) {
    RefPtr<Texture> t = leftRightTexture(kRed, kGreen, 2, 2);
    RenderQueue q;
    quad(q, t.get(), 0, 0, 64, 64, {255, 255, 255, 255}, 0, 2, 0, 1);  // twice across
    renderer->render(q, kFlip, {0, 0, 0, 255});
    Frame f = Frame::read(*renderer);
    EXPECT_TRUE(colorNear(f, 3, 32, kRed));
    EXPECT_TRUE(colorNear(f, 29, 32, kGreen));
    EXPECT_TRUE(colorNear(f, 35, 32, kRed));
    EXPECT_TRUE(colorNear(f, 61, 32, kGreen));
    EXPECT_EQ(renderer->lastDrawCalls(), 1u);
}

TEST_F(SdlRendererTest, SavesTheFrameAsPng) {
    RenderQueue q;
    quad(q, nullptr, 0, 0, 64, 64, {0, 255, 0, 255});
    renderer->render(q, kFlip, {0, 0, 0, 255});
    const std::string path = ::testing::TempDir() + "/frame.png";
    std::remove(path.c_str());
    ASSERT_TRUE(renderer->savePng(path));
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, file), 8u);
    std::fclose(file);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
    EXPECT_FALSE(renderer->savePng("/nonexistent-folder/frame.png"));
}

TEST(SdlRendererLifetime, ATextureOutlivingItsRendererIsFreedSafely) {
    RefPtr<Texture> t = leftRightTexture(kRed, kGreen);
    {
        auto renderer = offscreenRenderer(16, 16);
        if (!renderer) return;
        RenderQueue q;
        quad(q, t.get(), 0, 0, 16, 16);
        renderer->render(q, Transform2D::identity(), {0, 0, 0, 255});
        ASSERT_NE(t->backendHandle(), nullptr);
    }
    // The renderer took its GL pictures with it; a new one cannot draw this texture
    // (its pixels went with the upload) and says nothing was drawn.
    auto other = offscreenRenderer(16, 16);
    if (!other) return;
    RenderQueue q;
    quad(q, t.get(), 0, 0, 16, 16);
    other->render(q, Transform2D::identity(), {0, 0, 0, 255});
    EXPECT_EQ(other->lastDrawCalls(), 0u);
    t = nullptr;  // destroying it must not touch the dead renderer's picture
    AutoreleasePool::shared().drain();
}

}  // namespace

TEST_F(SdlRendererTest, WaitingPicturesGoUpAFewRowsAFrameAndDrawWhole) {
    TempDir dir;
    // 64 x 64: red rows above, blue below; 16 KiB in all, 256 bytes a row.
    std::vector<std::uint8_t> rgba = bandPixels(64, 64, 0, 64, {255, 0, 0, 255});
    for (std::size_t i = 32 * 64 * 4; i < rgba.size(); i += 4) rgba[i] = 0, rgba[i + 2] = 255;
    ASSERT_TRUE(savePng(dir / "ipadhd/halves.png", 64, 64, rgba));
    FileUtils::shared().setAssetsRoot(dir.path());
    FileUtils::shared().setSearchPaths({"ipadhd"});
    TextureCache& cache = TextureCache::shared();
    cache.removeAll();
    RefPtr<Texture> t = cache.addImage("halves.png");
    ASSERT_TRUE(t);

    renderer->uploadWaiting(4096);  // 16 rows of 64
    EXPECT_EQ(renderer->textureBytes(), 16384u);
    EXPECT_FALSE(t->pixels().empty()) << "a part only";
    for (int frame = 0; frame < 3; ++frame) renderer->uploadWaiting(4096);
    EXPECT_TRUE(t->pixels().empty()) << "all sent in four frames";
    EXPECT_EQ(cache.nextWaitingUpload(), nullptr);

    RenderQueue q;
    quad(q, t.get(), 0, 0, 64, 64);
    renderer->render(q, kFlip, {0, 0, 0, 255});
    Frame f = Frame::read(*renderer);
    EXPECT_TRUE(colorNear(f, 32, 8, kRed));
    EXPECT_TRUE(colorNear(f, 32, 56, kBlue));

    // An opaque picture is drawn without blending only at full opacity.
    q.clear();
    quad(q, nullptr, 0, 0, 64, 64, {0, 255, 0, 255});
    quad(q, t.get(), 0, 0, 64, 64, {255, 255, 255, 128});
    renderer->render(q, kFlip, {0, 0, 0, 255});
    f = Frame::read(*renderer);
    EXPECT_TRUE(colorNear(f, 32, 8, {128, 127, 0}, 4));

    t = nullptr;
    cache.removeAll();
    AutoreleasePool::shared().drain();
    EXPECT_EQ(renderer->textureBytes(), 0u);
    EXPECT_EQ(renderer->peakTextureBytes(), 16384u);
}

TEST_F(SdlRendererTest, APictureDrawnBeforeItsRowsAllWentUpIsFinishedFirst) {
    TempDir dir;
    ASSERT_TRUE(saveSolidPng(dir / "ipadhd/red.png", 64, 64, {255, 0, 0, 255}));
    FileUtils::shared().setAssetsRoot(dir.path());
    FileUtils::shared().setSearchPaths({"ipadhd"});
    TextureCache::shared().removeAll();
    RefPtr<Texture> t = TextureCache::shared().addImage("red.png");
    ASSERT_TRUE(t);
    renderer->uploadWaiting(256);  // the top row only
    RenderQueue q;
    quad(q, t.get(), 0, 0, 64, 64);
    renderer->render(q, kFlip, {0, 0, 0, 255});
    Frame f = Frame::read(*renderer);
    EXPECT_TRUE(colorNear(f, 32, 60, kRed));  // the bottom rows are there too
    EXPECT_TRUE(t->pixels().empty());
    t = nullptr;
    TextureCache::shared().removeAll();
}

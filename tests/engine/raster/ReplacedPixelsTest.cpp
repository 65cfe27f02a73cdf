/*
 * Checks that new pixels given to a texture already drawn reach the picture the renderer holds for
 * it, without another being made. Each case draws once, replaces the pixels and draws again, then
 * reads the centre of the frame. drawReplaced runs the same cases on the CPU and GL renderers,
 * comparing handle, bytes and picture count with those noted after the first draw. A last test
 * covers tiled textures, which refuse new pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/platform/PixelProbe.h"
#include "engine/core/Ref.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/raster/CpuRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr int kSide = 64;
const Transform2D kFlip{1, 0, 0, -1, 0, kSide};
const Rgba kClear{30, 40, 50, 255};

std::vector<std::uint8_t> filled(int side, Rgba c) {
    return picture(side, side, [&](int, int) { return c; });
}

// What a pixel of `c` shows drawn over the clear colour with straight alpha.
Rgb over(Rgba c) {
    // Adding 127 before dividing by 255 rounds to the nearest. Red 200 at alpha 128 over 30 gives
    // (25600 + 3810 + 127) / 255 = 115.
    auto mix = [&](int top, int below) { return std::uint8_t((top * c.a + below * (255 - c.a) + 127) / 255); };
    return {mix(c.r, kClear.r), mix(c.g, kClear.g), mix(c.b, kClear.b)};
}

// A video's frames as a renderer sees them: one picture, given new pixels
// between draws, some of them a size it must refuse.
struct Replacement {
    Rgba color;
    // A side of 4 makes 64 bytes and one of 5 makes 100, so the byte count alone gives the misfit
    // away.
    int side = 4;  // the picture's own is 4: any other is refused
};
struct Case {
    const char* what;
    Rgba first;
    // One outer entry per draw; its inner list holds the replacements made before that draw, in
    // order.
    std::vector<std::vector<Replacement>> frames;  // replacements before each draw after the first
    Rgb drawn;                                     // at the last draw
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"each frame's new pixels are drawn",
         {255, 0, 0, 255},
         {{{{0, 255, 0, 255}}}, {{{0, 0, 255, 255}}}},
         {0, 0, 255}},
        {"two replacements before a draw: the last is drawn",
         {255, 0, 0, 255},
         {{{{0, 255, 0, 255}}, {{250, 250, 0, 255}}}},
         {250, 250, 0}},
        {"opaque, then see-through pixels: they blend",
         {255, 0, 0, 255},
         {{{{200, 100, 0, 128}}}},
         over({200, 100, 0, 128})},
        {"see-through, then opaque pixels: they cover",
         {200, 100, 0, 128},
         {{{{0, 200, 90, 255}}}},
         {0, 200, 90}},
        {"pixels of another size are refused: the picture before stays",
         {255, 0, 0, 255},
         {{{{0, 255, 0, 255}}}, {{{0, 0, 255, 255}, 5}}},
         {0, 255, 0}},
    };
    return all;
}

void drawWhole(Renderer& renderer, Texture* t) {
    RenderQueue q;
    q.setView({0, 0, kSide, kSide});
    const Rgba white{255, 255, 255, 255};
    // v is 1 at y = 0 and 0 at y = 64, which undoes kFlip and keeps the picture upright.
    const RenderVertex corners[4] = {
        {{0, 0}, white, 0, 1}, {{kSide, 0}, white, 1, 1}, {{0, kSide}, white, 0, 0}, {{kSide, kSide}, white, 1, 0}};
    q.addQuad(t, corners);
    renderer.render(q, kFlip, kClear);
}

// The renderer's own picture is rewritten: the same handle, no other picture
// taken in, and what is drawn is the newest pixels it accepted.
template <class R>
void drawReplaced(R& renderer) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        RefPtr<Texture> t = Texture::createWithPixels("clip", 4, 4, filled(4, c.first), 1.0f);
        // The first draw has to come before the handle and counts are noted, as it is what makes
        // the renderer take the picture in.
        drawWhole(renderer, t.get());
        void* const handle = t->backendHandle();
        ASSERT_NE(handle, nullptr);
        const std::size_t bytes = renderer.textureBytes(), made = renderer.picturesMade();
        std::uint32_t version = t->pixelsVersion();
        for (const auto& frame : c.frames) {
            for (const Replacement& r : frame) {
                const bool fits = r.side == 4;
                EXPECT_EQ(t->replacePixels(filled(r.side, r.color)), fits);
                // Adds 1 for accepted pixels and 0 for refused ones, so a refusal must leave the
                // version as it was.
                version += fits;
                EXPECT_EQ(t->pixelsVersion(), version);
            }
            drawWhole(renderer, t.get());
            // Holds after a refusal too: the earlier draw already took the pixels, and the refused
            // ones must not be kept.
            EXPECT_TRUE(t->pixels().empty()) << "the new pixels went into the renderer's picture";
        }
        EXPECT_TRUE(colorNear(Frame::read(renderer), kSide / 2, kSide / 2, c.drawn, 2));
        EXPECT_EQ(t->backendHandle(), handle);
        EXPECT_EQ(renderer.textureBytes(), bytes);
        // A picture thrown away and remade at the same size would leave textureBytes unchanged;
        // this count would still rise.
        EXPECT_EQ(renderer.picturesMade(), made);
        // Released case by case, so that the callers can expect zero bytes once all cases have
        // run.
        t = nullptr;
        AutoreleasePool::shared().drain();
    }
}

TEST(ReplacedPixels, TheCpuRendererDrawsTheNewPixelsInItsOwnPicture) {
    CpuRenderer cpu(2);
    cpu.setSize(kSide, kSide);
    drawReplaced(cpu);
    EXPECT_EQ(cpu.textureBytes(), 0u);
}

TEST(ReplacedPixels, TheGLRendererSendsTheNewPixelsIntoItsOwnTexture) {
    auto gl = SdlRenderer::createOffscreen(kSide, kSide);
    if (!gl) GTEST_SKIP() << "no offscreen GL";
    drawReplaced(*gl);
    EXPECT_EQ(gl->textureBytes(), 0u);
}

TEST(ReplacedPixels, ATiledPictureTakesNoNewPixels) {
    RefPtr<Texture> t = Texture::createTiled("big", cutIntoTiles(8, 8, filled(8, {1, 2, 3, 255}), 4), 1.0f);
    ASSERT_TRUE(t && t->isTiled());
    // These pixels have the right size for 8 x 8, so it is the tiling that gets them refused.
    EXPECT_FALSE(t->replacePixels(filled(8, {9, 9, 9, 255})));
    EXPECT_EQ(t->pixelsVersion(), 0u);
    AutoreleasePool::shared().drain();
}

}  // namespace

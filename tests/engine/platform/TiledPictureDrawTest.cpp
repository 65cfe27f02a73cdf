/*
 * Checks that the shorter ways of drawing look the same as the plain one. Each test draws two
 * queues with the same renderer onto a 160 x 160 target and compares the frames channel by
 * channel: a whole picture against its tiles, a full queue against one after hideCovered, and a
 * layered veil against a folded one. Each first asserts that the shortcut was taken, as two equal
 * frames would otherwise prove nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "PixelProbe.h"
#include "engine/core/Ref.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/render/PictureTiles.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr int kSize = 160;
// Turns design y, which grows upwards, into rows counted down: y becomes 160 - y, so the constant
// has to match the target's height.
const Transform2D kFlip{1, 0, 0, -1, 0, kSize};

// A picture with soft edges, a clear hole and an opaque body: what the maps' layers hold.
Rgba landscape(int x, int y) {
    const float dx = (x - 70.0f) / 60.0f, dy = (y - 55.0f) / 45.0f;
    const float r = std::sqrt(dx * dx + dy * dy);
    // r is 1 on an ellipse around (70, 55). Alpha is full up to r = 1.2 - 255 / 400, about 0.56,
    // and zero from 1.2. The clamp comes before the cast, since a float far outside 0 to 255 has
    // no defined value as a uint8_t.
    const auto a = static_cast<std::uint8_t>(std::clamp((1.2f - r) * 400.0f, 0.0f, 255.0f));
    const bool hole = x > 60 && x < 75 && y > 40 && y < 52;
    // x * 2 wraps past column 127, so red falls from 254 to 0 at column 128 and gives the picture
    // a hard edge inside.
    return {static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 2), static_cast<std::uint8_t>(255 - x),
            hole ? std::uint8_t{0} : a};
}

// Walks a's bytes and indexes b with them, so both frames must be of one size. The bytes are
// widened to int before subtracting, so the sign is not lost: 10 against 250 gives 240.
int largestDifference(const Frame& a, const Frame& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
    return worst;
}

class TiledPictureDraw : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = offscreenRenderer(kSize, kSize);
        if (!renderer) GTEST_SKIP();
    }
    void TearDown() override { AutoreleasePool::shared().drain(); }
    Frame draw(const RenderQueue& q) {
        renderer->render(q, kFlip, {30, 40, 50, 255});
        return Frame::read(*renderer);
    }
    std::unique_ptr<SdlRenderer> renderer;
};

// Scaled and placed off the pixel grid, the tiles filter across their seams
// as the whole picture does, and the tiles left out held nothing.
TEST_F(TiledPictureDraw, ATiledPictureLooksAsTheWholeOneDoes) {
    const int w = 150, h = 110;
    const auto rgba = picture(w, h, landscape);
    RefPtr<Texture> whole = Texture::createWithPixels("whole", w, h, rgba, 1.0f);
    RefPtr<Texture> tiled = Texture::createTiled("tiled", cutIntoTiles(w, h, rgba, 32), 1.0f);
    ASSERT_TRUE(tiled && tiled->isTiled());
    const Transform2D place{1.13f, 0, 0, 1.13f, 3.4f, 7.7f};
    RenderQueue a, b;
    a.addPicture(whole.get(), place, {0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0, 1, 1,
                 {255, 255, 255, 255});
    b.addPicture(tiled.get(), place, {0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0, 1, 1,
                 {255, 255, 255, 255});
    ASSERT_GT(b.batches().size(), 4u) << "drawn tile by tile";
    const Frame wholeFrame = draw(a);
    const Frame tiledFrame = draw(b);
    EXPECT_LE(largestDifference(wholeFrame, tiledFrame), 2);
}

// What hideCovered leaves out or cuts could not be seen anyway.
TEST_F(TiledPictureDraw, LeavingOutWhatIsCoveredChangesNoPixel) {
    const int w = 150, h = 110;
    RefPtr<Texture> back = Texture::createTiled("back", cutIntoTiles(w, h, picture(w, h, landscape), 32), 1.0f);
    // The top 20 rows are clear, so whatever lies under them must stay although the rest of the
    // picture covers it.
    const auto solid = picture(96, 64, [](int x, int y) {
        return Rgba{static_cast<std::uint8_t>(x), 90, static_cast<std::uint8_t>(y * 3), y < 20 ? std::uint8_t{0} : std::uint8_t{255}};
    });
    RefPtr<Texture> front = Texture::createTiled("front", cutIntoTiles(96, 64, solid, 32), 1.0f);
    // A round stone: its edge tiles are opaque only in boxes inside them.
    const auto stone = picture(96, 96, [](int x, int y) {
        // Opaque up to r = 39.75, where (44 - r) * 60 reaches 255, then fading to clear at 44.
        const float r = std::hypot(x - 47.5f, y - 47.5f);
        return Rgba{90, static_cast<std::uint8_t>(x + y), 40, static_cast<std::uint8_t>(std::clamp((44 - r) * 60, 0.0f, 255.0f))};
    });
    RefPtr<Texture> round = Texture::createTiled("stone", cutIntoTiles(96, 96, stone, 32), 1.0f);
    auto fill = [&](RenderQueue& q) {
        q.setView({0, 0, kSize, kSize});
        const Rgba white{255, 255, 255, 255};
        const RenderVertex full[4] = {{{0, 0}, {200, 30, 30, 255}, 0, 0}, {{kSize, 0}, {200, 30, 30, 255}, 0, 0},
                                      {{0, kSize}, {200, 30, 30, 255}, 0, 0}, {{kSize, kSize}, {200, 30, 30, 255}, 0, 0}};
        q.addQuad(nullptr, full);
        q.addPicture(back.get(), {1.2f, 0, 0, 1.2f, -10.3f, 2.6f}, {0, 0, 150, 110}, 0, 0, 1, 1, white);
        q.addPicture(front.get(), {1.41f, 0, 0, 1.41f, 5.5f, -3.2f}, {0, 0, 96, 64}, 0, 0, 1, 1, white);
        q.addPicture(front.get(), {1.0f, 0, 0, 1.0f, 70.25f, 90.5f}, {0, 0, 96, 64}, 0, 0, 1, 1, white);
        q.addPicture(round.get(), {1.3f, 0, 0, 1.3f, 20.6f, 15.35f}, {0, 0, 96, 96}, 0, 0, 1, 1, white);
    };
    RenderQueue all, trimmed;
    fill(all);
    fill(trimmed);
    trimmed.hideCovered();
    // Counted in indices, since a picture may be cut and not just dropped, and the number of
    // batches could then stay the same.
    std::size_t before = 0, after = 0;
    for (const RenderBatch& batch : all.batches()) before += batch.indexCount;
    for (const RenderBatch& batch : trimmed.batches()) after += batch.indexCount;
    ASSERT_NE(before, after) << "something was covered";
    const Frame a = draw(all);
    const Frame b = draw(trimmed);
    EXPECT_LE(largestDifference(a, b), 1);
}

// A night's blue over an opaque tiled picture, drawn as part of the picture:
// the same pixels as the picture and the blue drawn one over the other.
TEST_F(TiledPictureDraw, AVeilFoldedIntoWhatItCoversChangesNoPixel) {
    const int w = 150, h = 110;
    const auto rgba = picture(w, h, [](int x, int y) {
        Rgba c = landscape(x, y);
        // Opaque everywhere, the hole and the soft edges included; only the colours of landscape
        // are kept.
        c.a = 255;
        return c;
    });
    RefPtr<Texture> back = Texture::createTiled("back", cutIntoTiles(w, h, rgba, 32), 1.0f);
    RefPtr<Texture> soft = Texture::createWithPixels("soft", w, h, picture(w, h, landscape), 1.0f);
    struct Case {
        const char* what;
        Transform2D place;
        Rgba under, veil;
    } cases[] = {
        {"the night's blue over the whole frame", {1.25f, 0, 0, 1.5f, -7.3f, -2.6f}, {255, 255, 255, 255},
         {0, 113, 188, 135}},
        {"a tinted picture, larger, under a faint dark veil", {1.7f, 0, 0, 1.6f, -20.4f, -11.1f},
         {200, 180, 255, 255}, {10, 0, 20, 40}},
        {"a nearly opaque veil", {1.25f, 0, 0, 1.5f, -7.3f, -2.6f}, {255, 255, 255, 255}, {250, 240, 0, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fill = [&](RenderQueue& q) {
            q.setView({0, 0, kSize, kSize});
            // In each case the picture reaches past all four sides of the target; in the first, x
            // runs from -7.3 to 1.25 * 150 - 7.3 = 180.2 and y from -2.6 to 162.4.
            q.addPicture(back.get(), c.place, {0, 0, 150, 110}, 0, 0, 1, 1, c.under);
            const RenderVertex veil[4] = {{{0, 0}, c.veil, 0, 0}, {{kSize, 0}, c.veil, 0, 0},
                                          {{0, kSize}, c.veil, 0, 0}, {{kSize, kSize}, c.veil, 0, 0}};
            q.addQuad(nullptr, veil);
            // Drawn after the veil, so it must come out untinted in both queues.
            q.addPicture(soft.get(), {0.5f, 0, 0, 0.5f, 40.5f, 30.25f}, {0, 0, 150, 110}, 0, 0, 1, 1,
                         {255, 255, 255, 255});
        };
        RenderQueue layered, folded;
        fill(layered);
        fill(folded);
        folded.foldVeil();
        // The colour passed in comes back changed once the veil is part of the queue's clear
        // colour. Blending the first veil over it gives about (14, 79, 123).
        ASSERT_NE(folded.clearColor({30, 40, 50, 255}), (Rgba{30, 40, 50, 255})) << "the veil was folded";
        const Frame a = draw(layered);
        const Frame b = draw(folded);
        EXPECT_LE(largestDifference(a, b), 2);
    }
}

}  // namespace

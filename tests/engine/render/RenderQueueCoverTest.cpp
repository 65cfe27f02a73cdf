/*
 * Fills a queue in drawing order, asks it to hide what later opaque quads cover, and measures what
 * is left of the quads underneath. A helper turns the batches, indices and vertices back into
 * boxes, and most checks compare the summed area of one texture's boxes with a figure worked out
 * by hand. The later tests add tiled pictures, where the queue makes a quad per visible tile and
 * an opaque part of a tile can hide things as well. Quads must be added before the hiding step,
 * since what covers a quad is decided by what follows it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/PictureTiles.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"
#include "tests/support/QueueQuads.h"

using namespace engine;

namespace {

using ::quad;
// The whole picture over `r`, faded to `alpha`.
void quad(RenderQueue& q, Texture* t, Rect r, std::uint8_t alpha) { ::quad(q, t, r, Rgba{255, 255, 255, alpha}); }

// The quads a renderer would draw, by texture, as boxes.
struct Drawn {
    const Texture* texture;
    Rect box;
    float u0, v0, u1, v1;  // u at its left and right, v at its top and bottom
};
// Rebuilds boxes from the index list six at a time, so it suits batches made of quads alone. Two
// opposite corners are enough for an upright quad; for a turned one the box would be wrong, which
// is why the turned case below measures just the upright quad under it.
std::vector<Drawn> drawn(const RenderQueue& q) {
    std::vector<Drawn> out;
    const auto& v = q.vertices();
    const auto& idx = q.indices();
    for (const RenderBatch& b : q.batches())
        for (std::uint32_t i = 0; i + 6 <= b.indexCount; i += 6) {
            // Indices count from the batch's first vertex, not from the start of the vertex list.
            // A quad is indexed 0, 1, 2, 2, 1, 3, so the first entry is the bottom left corner and
            // the sixth the top right.
            const std::uint32_t* k = idx.data() + b.firstIndex + i;
            const RenderVertex& bl = v[b.firstVertex + k[0]];
            const RenderVertex& tr = v[b.firstVertex + k[5]];
            out.push_back({b.texture,
                           {bl.position.x, bl.position.y, tr.position.x - bl.position.x, tr.position.y - bl.position.y},
                           bl.u, tr.v, tr.u, bl.v});
        }
    return out;
}

// Overlapping boxes count twice, so a total equal to the visible area also shows that the pieces
// of a cut quad do not overlap. A null texture selects the plain colour quads.
double area(const std::vector<Drawn>& quads, const Texture* only) {
    double sum = 0;
    for (const Drawn& d : quads)
        if (d.texture == only) sum += std::fabs(static_cast<double>(d.box.size.width) * d.box.size.height);
    return sum;
}

class RenderQueueCover : public ::testing::Test {
protected:
    void SetUp() override { queue.setView({0, 0, 100, 100}); }
    // Drained here while the queue and textures still exist, as fixture members are destroyed
    // after TearDown.
    void TearDown() override { AutoreleasePool::shared().drain(); }
    RenderQueue queue;
    RefPtr<Texture> under = pictureOf(200, "under");
    RefPtr<Texture> opaque = pictureOf(255, "opaque");
    RefPtr<Texture> clear = pictureOf(100, "clear");
};

// The quad underneath spans 10..30 both ways, 400 in area. An opaque quad from 11,11 leaves a
// strip one wide on two sides: 400 - 19 * 19 = 39. One reaching up to y 14 takes 4 * 20 = 80 and
// leaves 320. The thin strip covers 2 * 20 = 40, and there the quad must stay whole.
TEST_F(RenderQueueCover, WhatOpaqueQuadsAfterAQuadCoverIsLeftOutOfIt) {
    struct Case {
        const char* what;
        std::function<void(RenderQueue&, Texture* opaque, Texture* clear)> over;
        double shows;  // of the 20 x 20 quad under them
    } cases[] = {
        {"one opaque quad over it", [](RenderQueue& q, Texture* o, Texture*) { quad(q, o, {0, 0, 50, 50}); }, 0},
        {"two opaque quads meeting across it",
         [](RenderQueue& q, Texture* o, Texture*) {
             // Neither half covers 10..30 alone; the quad goes away only if the two are taken
             // together across the seam at x 25.
             quad(q, o, {0, 0, 25, 50});
             quad(q, o, {25, 0, 25, 50});
         },
         0},
        {"an opaque colour", [](RenderQueue& q, Texture*, Texture*) { quad(q, nullptr, {0, 0, 50, 50}); }, 0},
        {"a see-through picture", [](RenderQueue& q, Texture*, Texture* c) { quad(q, c, {0, 0, 50, 50}); }, 400},
        {"an opaque picture faded", [](RenderQueue& q, Texture* o, Texture*) { quad(q, o, {0, 0, 50, 50}, 254); },
         400},
        {"an opaque quad leaving an edge on two sides: those are drawn",
         [](RenderQueue& q, Texture* o, Texture*) { quad(q, o, {11, 11, 40, 40}); }, 20 * 20 - 19 * 19},
        {"an opaque quad along one side: that side is cut off",
         [](RenderQueue& q, Texture* o, Texture*) { quad(q, o, {0, 0, 50, 14}); }, 400 - 4 * 20},
        {"a thin opaque strip through the middle: pieces would save too little",
         [](RenderQueue& q, Texture* o, Texture*) { quad(q, o, {15, 0, 2, 50}); }, 400},
        {"an opaque quad turned a little",
         [](RenderQueue& q, Texture* o, Texture*) {
             const Rgba w{255, 255, 255, 255};
             // Corners run bottom left, bottom right, top left, top right. The shape does contain
             // the whole quad under it, but its sides are slanted, and such a quad must hide
             // nothing.
             const RenderVertex c[4] = {{{-5, 0}, w, 0, 1}, {{50, -5}, w, 1, 1}, {{0, 55}, w, 0, 0}, {{55, 50}, w, 1, 0}};
             q.addQuad(o, c);
         },
         400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One queue serves the whole table, so it is emptied first; otherwise the quads of the
        // case before would add to the measured area.
        queue.clear();
        quad(queue, under.get(), {10, 10, 20, 20});
        c.over(queue, opaque.get(), clear.get());
        queue.hideCovered();
        EXPECT_DOUBLE_EQ(area(drawn(queue), under.get()), c.shows);
    }
}

TEST_F(RenderQueueCover, WhatComesAfterAnOpaqueQuadIsAlwaysDrawn) {
    // Same two places as in the first case above, added the other way round: being opaque hides
    // what came earlier, not what comes later.
    quad(queue, opaque.get(), {0, 0, 50, 50});
    quad(queue, under.get(), {10, 10, 20, 20});
    queue.hideCovered();
    EXPECT_EQ(area(drawn(queue), under.get()), 400.0);
    EXPECT_EQ(area(drawn(queue), opaque.get()), 2500.0);
}

TEST_F(RenderQueueCover, AQuadMostlyCoveredIsCutToWhatShowsWithItsPictureWhereItWas) {
    // 0..40 across, 0..10 up; an opaque quad over x 0..30: x 30..40 shows.
    const Rgba tint{255, 255, 255, 255};
    // The u runs from 0 to 1 over 40 units, so a cut at x 30 must give u 30 / 40 = 0.75. The v
    // range stops at 0.5, which shows that the cut keeps the quad's own coordinates instead of
    // assuming the full picture.
    const RenderVertex c[4] = {{{0, 0}, tint, 0.0f, 0.5f}, {{40, 0}, tint, 1.0f, 0.5f},
                               {{0, 10}, tint, 0.0f, 0.0f}, {{40, 10}, tint, 1.0f, 0.0f}};
    queue.addQuad(under.get(), c);
    quad(queue, opaque.get(), {0, -5, 30, 20});
    queue.hideCovered();
    const auto quads = drawn(queue);
    // What shows is 10 wide and 10 high. Asserting this first also keeps the loop below from
    // passing with no piece to look at.
    ASSERT_EQ(area(quads, under.get()), 100.0);
    for (const Drawn& d : quads) {
        if (d.texture != under.get()) continue;
        EXPECT_FLOAT_EQ(d.box.minX(), 30.0f);
        EXPECT_FLOAT_EQ(d.box.maxX(), 40.0f);
        EXPECT_FLOAT_EQ(d.u0, 0.75f) << "the picture stays where it was";
        EXPECT_FLOAT_EQ(d.u1, 1.0f);
        EXPECT_FLOAT_EQ(d.v0, 0.0f);
        EXPECT_FLOAT_EQ(d.v1, 0.5f);
    }
}

TEST_F(RenderQueueCover, OnlyWhatIsOnScreenNeedsCovering) {
    // It spans x -50..50 and the opaque quad starts at 0, so the left half is never covered; it
    // may still be dropped because the view starts at 0.
    quad(queue, under.get(), {-50, 10, 100, 20});  // half of it off the left edge
    quad(queue, opaque.get(), {0, 0, 100, 100});
    queue.hideCovered();
    EXPECT_EQ(area(drawn(queue), under.get()), 0.0);
}

TEST_F(RenderQueueCover, WithNothingOpaqueTheQueueStaysAsItIs) {
    quad(queue, under.get(), {10, 10, 20, 20});
    quad(queue, clear.get(), {0, 0, 50, 50});
    const auto before = drawn(queue);
    queue.hideCovered();
    EXPECT_EQ(drawn(queue).size(), before.size());
    EXPECT_EQ(queue.batches().size(), 2u);
}

// A 3 x 1 tiled picture of 4-pixel tiles: clear, half (left columns opaque), opaque.
RefPtr<Texture> tiledStrip() {
    // By column, alpha is 0 for 0..4, 128 for 5 and 255 for 6..11. Cut every 4 pixels, the middle
    // tile holds 0, 128, 255, 255: its first pixel is clear and its second see-through.
    std::vector<std::uint8_t> rgba(12 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x) rgba[(y * 12 + x) * 4 + 3] = x >= 6 ? 255 : (x >= 5 ? 128 : 0);
    return Texture::createTiled("strip", cutIntoTiles(12, 4, rgba, 4), 1.0f);
}

TEST_F(RenderQueueCover, ATiledPictureDrawsOneQuadPerTileThatShowsSharingTheirEdges) {
    RefPtr<Texture> strip = tiledStrip();
    ASSERT_TRUE(strip);
    // Twice the size, the whole picture over 0..24 x 0..8.
    queue.addPicture(strip.get(), Transform2D::identity(), {0, 0, 24, 8}, 0, 0, 1, 1, {255, 255, 255, 255});
    const auto quads = drawn(queue);
    ASSERT_EQ(quads.size(), 2u) << "the clear tile is left out";
    // The middle tile shows only from its content (pixel 4, a pixel before
    // the first that shows); the last one from where the middle one ends.
    EXPECT_FLOAT_EQ(quads[0].box.minX(), 8.0f);
    // The picture is 12 pixels over 24 units, two units a pixel, so the middle tile's pixels 4..8
    // land on 8..16.
    EXPECT_FLOAT_EQ(quads[0].box.maxX(), 16.0f);
    EXPECT_EQ(quads[0].box.maxX(), quads[1].box.minX()) << "the seam is the same float";
    EXPECT_FLOAT_EQ(quads[1].box.maxX(), 24.0f);
    EXPECT_FLOAT_EQ(quads[0].box.minY(), 0.0f);
    EXPECT_FLOAT_EQ(quads[0].box.maxY(), 8.0f);
    // Pixels 4..8 of the picture lie at 1..5 of the middle tile's 6 stored columns.
    EXPECT_FLOAT_EQ(quads[0].u0, 1.0f / 6);
    EXPECT_FLOAT_EQ(quads[0].u1, 5.0f / 6);
    EXPECT_NE(quads[0].texture, quads[1].texture);
    EXPECT_TRUE(quads[1].texture->isOpaque());
}

TEST_F(RenderQueueCover, AnOpaqueBandOfATileHidesWhatLiesUnderIt) {
    // 8 x 16 tiles: the lower half opaque, the upper half clear.
    std::vector<std::uint8_t> rgba(8 * 17 * 4, 0);
    // Row 0 is the top of the picture while y goes up on screen, so the opaque rows 8..16 land on
    // y 0..9 and the clear rows on 9..17. With tiles 16 high, row 16 falls into a second tile.
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 8; ++x) rgba[(y * 8 + x) * 4 + 3] = y >= 8 ? 255 : 0;
    RefPtr<Texture> ground = Texture::createTiled("ground", cutIntoTiles(8, 17, rgba, 16), 1.0f);
    ASSERT_TRUE(ground);
    quad(queue, under.get(), {1, 1, 6, 5});   // under the opaque rows (y up: the picture's bottom)
    quad(queue, under.get(), {1, 12, 6, 3});  // under the clear rows
    queue.addPicture(ground.get(), Transform2D::identity(), {0, 0, 8, 17}, 0, 0, 1, 1, {255, 255, 255, 255});
    queue.hideCovered();
    // The quad at y 1..6 lies wholly under the opaque rows and goes; the one at y 12..15 keeps its
    // 6 * 3 = 18.
    EXPECT_EQ(area(drawn(queue), under.get()), 18.0) << "only the quad under the clear rows is left";
}

}  // namespace

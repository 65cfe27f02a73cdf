/*
 * Lays a see-through colour quad over a scene and checks when the queue may fold it away: the quad
 * disappears, the quads under it are dimmed and marked as adding, and the clear colour takes over
 * what the veil gave. The first test decides by a table which scenes qualify, and the second
 * follows the colours through one fold. In both, something drawn after the veil must come out
 * unchanged. The scene, the veil and what lies over it are added in drawing order before the fold
 * is asked for.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"
#include "tests/support/QueueQuads.h"

using namespace engine;

namespace {

// Counts six indices to a quad and rounds down per batch, so it is used where the batches hold
// quads alone.
std::size_t quadsDrawn(const RenderQueue& q) {
    std::size_t n = 0;
    for (const RenderBatch& b : q.batches()) n += b.indexCount / 6;
    return n;
}

// An alpha of 135 leaves 255 - 135 = 120 parts in 255 of what lies below.
const Rgba kNight{0, 113, 188, 135};
// Handed in as the frame's own clear colour; getting it back unchanged tells that no veil was
// folded.
const Rgba kGrey{30, 40, 50, 255};

class RenderQueueVeil : public ::testing::Test {
protected:
    void SetUp() override { queue.setView({0, 0, 100, 100}); }
    void TearDown() override { AutoreleasePool::shared().drain(); }
    RenderQueue queue;
    RefPtr<Texture> opaque = pictureOf(255, "opaque");
    RefPtr<Texture> clear = pictureOf(100, "clear");
};

TEST_F(RenderQueueVeil, AVeilOverOpaqueQuadsThatFillTheViewWithoutOverlapIsFoldedIntoThem) {
    struct Case {
        const char* what;
        std::function<void(RenderQueue&, Texture* opaque, Texture* clear)> under;
        Rect veil;
        Rgba veilColor;
        bool folds;
    } cases[] = {
        {"two opaque pictures side by side",
         [](RenderQueue& q, Texture* o, Texture*) {
             quad(q, o, {0, 0, 50, 100});
             quad(q, o, {50, 0, 50, 100});
         },
         {0, 0, 100, 100}, kNight, true},
        {"an opaque colour and a picture partly off screen",
         [](RenderQueue& q, Texture* o, Texture*) {
             // The two meet at x 20 and together cover 0..100 both ways; what hangs over the
             // view's edges, here and on the veil, must not prevent folding.
             quad(q, nullptr, {-20, -10, 40, 120}, {10, 20, 30, 255});
             quad(q, o, {20, 0, 200, 100});
         },
         {-5, -5, 110, 110}, kNight, true},
        {"nothing under it: the clear colour would show", [](RenderQueue&, Texture*, Texture*) {}, {0, 0, 100, 100},
         kNight, false},
        {"opaque pictures that leave a strip clear", [](RenderQueue& q, Texture* o, Texture*) {
             // The gap from 50 to 50.5 is half a unit wide, and that is enough to refuse.
             quad(q, o, {0, 0, 50, 100});
             quad(q, o, {50.5f, 0, 49.5f, 100});
         },
         {0, 0, 100, 100}, kNight, false},
        {"opaque pictures that overlap", [](RenderQueue& q, Texture* o, Texture*) {
             // Both cover x 50..60. Once folded, quads add to what is already there, so the lower
             // picture would show through the upper one in that band.
             quad(q, o, {0, 0, 60, 100});
             quad(q, o, {50, 0, 50, 100});
         },
         {0, 0, 100, 100}, kNight, false},
        {"a see-through picture under it",
         [](RenderQueue& q, Texture*, Texture* c) { quad(q, c, {0, 0, 100, 100}); }, {0, 0, 100, 100}, kNight, false},
        {"an opaque picture faded under it",
         [](RenderQueue& q, Texture* o, Texture*) { quad(q, o, {0, 0, 100, 100}, {255, 255, 255, 200}); },
         {0, 0, 100, 100}, kNight, false},
        {"a veil short of the view's edge",
         [](RenderQueue& q, Texture* o, Texture*) { quad(q, o, {0, 0, 100, 100}); }, {0, 0, 100, 99}, kNight, false},
        {"an opaque colour over everything is no veil",
         [](RenderQueue& q, Texture* o, Texture*) { quad(q, o, {0, 0, 100, 100}); }, {0, 0, 100, 100},
         {0, 113, 188, 255}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        queue.clear();
        c.under(queue, opaque.get(), clear.get());
        // Counted before the veil goes in. Afterwards the small picture on top always adds one
        // quad, and the veil a second one if it stays.
        const std::size_t under = quadsDrawn(queue);
        quad(queue, nullptr, c.veil, c.veilColor);
        quad(queue, clear.get(), {40, 40, 10, 10});  // drawn over the veil as it is
        queue.foldVeil();
        EXPECT_EQ(quadsDrawn(queue), c.folds ? under + 1 : under + 2);
        EXPECT_EQ(queue.clearColor(kGrey) == kGrey, !c.folds);
        bool anyAdds = false;
        for (const RenderBatch& b : queue.batches()) anyAdds = anyAdds || b.adds;
        EXPECT_EQ(anyAdds, c.folds);
        // The see-through picture on top was added last, so it sits in the last batch and must
        // keep its ordinary blending even when the ones below now add.
        EXPECT_FALSE(queue.batches().back().adds) << "what lies over the veil draws as it did";
    }
}

// Each channel under the veil keeps (255 - a) / 255 of itself; the clear
// colour holds what the veil adds.
TEST_F(RenderQueueVeil, FoldingDimsWhatIsUnderAndTintsTheClearColour) {
    quad(queue, opaque.get(), {0, 0, 100, 100}, {255, 100, 0, 255});
    quad(queue, nullptr, {0, 0, 100, 100}, kNight);
    // A line drawn after it joins its batch, as the trail of a level does.
    const Rgba line{9, 9, 9, 90};
    const RenderVertex stroke[3] = {{{40, 40}, line, 0, 0}, {{50, 40}, line, 0, 0}, {{45, 50}, line, 0, 0}};
    const std::uint32_t order[3] = {0, 1, 2};
    // Both have no texture, so the batch holds 6 + 3 indices and the fold has to take out the
    // veil's six without dropping the batch.
    queue.addTriangles(nullptr, stroke, 3, order, 3);
    queue.foldVeil();
    ASSERT_EQ(queue.batches().size(), 2u);
    const RenderBatch& picture = queue.batches()[0];
    EXPECT_EQ(picture.indexCount, 6u);
    // With 120 parts of 255 kept, 255 becomes 120, 100 becomes 47 (47.06 rounded) and 0 stays 0.
    // Alpha is not dimmed.
    EXPECT_EQ(queue.vertices()[picture.firstVertex].color, (Rgba{120, 47, 0, 255}));
    const RenderBatch& after = queue.batches()[1];
    ASSERT_EQ(after.indexCount, 3u) << "the veil is gone, the line stays";
    for (int k = 0; k < 3; ++k) {
        // Looked up through the batch's own first index and first vertex, so the check holds
        // wherever the fold leaves the line in the lists.
        const RenderVertex& drawn = queue.vertices()[after.firstVertex + queue.indices()[after.firstIndex + k]];
        EXPECT_EQ(drawn.position, stroke[k].position);
        EXPECT_EQ(drawn.color, line);
    }
    // The veil's own share is 135 / 255 of its colour: 113 gives 59.8, so 60, and 188 gives 99.5,
    // so 100. The grey passed in has no part in it, as the scene covers the view.
    EXPECT_EQ(queue.clearColor(kGrey), (Rgba{0, 60, 100, 255}));
    queue.clear();
    EXPECT_EQ(queue.clearColor(kGrey), kGrey) << "a new frame has no veil";
}

}  // namespace

/*
 * Plays a run of different frames through one queue that is cleared and refilled, and checks the
 * indices it gives against those of a new queue filled the same way. Quads, free triangles,
 * folding and cutting are mixed so that indices left from one frame could be wrong for the next.
 * Some frames are filled but their indices never read, which leaves the kept queue to carry its
 * state on to the frame after. A last part checks a fresh queue against indices written out by
 * hand, since the comparison alone would miss a mistake both queues share.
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

// Five vertices and nine indices break the pattern of quads: a quad that follows in the same batch
// starts at vertex 5 rather than 4, and at index 9 rather than 6.
void fan(RenderQueue& q, Texture* t, float x) {
    const RenderVertex v[5] = {{{x, 0}, {}, 0, 0}, {{x + 10, 0}, {}, 1, 0}, {{x + 10, 10}, {}, 1, 1},
                               {{x, 10}, {}, 0, 1}, {{x + 5, 15}, {}, 0.5f, 1}};
    const std::uint32_t i[9] = {0, 1, 2, 0, 2, 3, 3, 2, 4};
    q.addTriangles(t, v, 5, i, 9);
}

}  // namespace

// Batches of quads alone get their indices when the renderer asks for them,
// and keep last frame's where they are the same: whatever the frames before
// left in the queue, a frame's indices are those a fresh queue gives.
TEST(RenderQueueIndices, AKeptQueueGivesTheIndicesAFreshOneGives) {
    // The two at 128 are not opaque, so in the frames that hide covered quads just the one at 255
    // does the covering.
    RefPtr<Texture> a = pictureOf(128, "a.png"), b = pictureOf(128, "b.png"), opaque = pictureOf(255, "o.png");
    const Rgba night{0, 113, 188, 135};
    struct Frame {
        const char* what;
        std::function<void(RenderQueue&)> fill;
        // When false, the loop skips the frame's comparison, so the kept queue is cleared again
        // before anyone calls indices() on it.
        bool asked = true;  // the renderer reads the indices (not when nothing draws)
    };
    auto quads = [&](int n) {
        // The count is copied because this closure is called after the outer one has returned; the
        // texture is taken by reference and lives to the end of the test.
        return [&, n](RenderQueue& q) {
            for (int i = 0; i < n; ++i) quad(q, a.get(), {i * 5.0f, 0, 4, 4});
        };
    };
    // Order matters here: each frame starts from what the one before left behind. Repeating,
    // growing from three quads to five and shrinking to two come first, then the frames that mix
    // shapes.
    const Frame frames[] = {
        {"three quads", quads(3)},
        {"the same again", quads(3)},
        {"five quads", quads(5)},
        {"two quads", quads(2)},
        {"a fan, then quads in its batch",
         [&](RenderQueue& q) {
             fan(q, nullptr, 0);
             quad(q, nullptr, {20, 0, 5, 5});
             quad(q, nullptr, {30, 0, 5, 5});
         }},
        {"quads, then a fan in their batch",
         [&](RenderQueue& q) {
             quad(q, nullptr, {20, 0, 5, 5});
             quad(q, nullptr, {30, 0, 5, 5});
             fan(q, nullptr, 40);
         }},
        {"quads of two pictures in turn",
         [&](RenderQueue& q) {
             for (int i = 0; i < 4; ++i) quad(q, i % 2 ? b.get() : a.get(), {i * 5.0f, 0, 4, 4});
         }},
        {"a night folded into the picture under it, a colour quad after it",
         [&](RenderQueue& q) {
             // The opaque picture fills the 0..100 view and the night colour lies over all of it,
             // so folding removes a quad from the middle. The small quad after it has the same
             // colour but must stay.
             quad(q, opaque.get(), {0, 0, 100, 100});
             quad(q, nullptr, {0, 0, 100, 100}, night);
             quad(q, nullptr, {10, 10, 5, 5}, night);
             q.foldVeil();
         }},
        {"quads cut where an opaque picture covers them",
         [&](RenderQueue& q) {
             // The opaque picture covers x 0..40 of this quad, leaving a strip 10 wide. The quad
             // at x 60 is untouched but shares the batch with it.
             quad(q, a.get(), {0, 0, 50, 50});
             quad(q, a.get(), {60, 0, 10, 10});
             quad(q, opaque.get(), {0, 0, 40, 50});
             q.hideCovered();
         }},
        {"five quads once more", quads(5)},
        {"a quad hidden under an opaque one, the rest moving up, not asked for",
         [&](RenderQueue& q) {
             // This one lies wholly inside the opaque 12 x 12 and is hidden, so the quads behind
             // it take other places in the lists than they were added at.
             quad(q, a.get(), {0, 0, 10, 10});
             for (int i = 0; i < 3; ++i) quad(q, b.get(), {20 + i * 10.0f, 0, 4, 4});
             quad(q, opaque.get(), {0, 0, 12, 12});
             q.hideCovered();
         },
         false},
        {"five quads after the cut", quads(5)},
        {"fans where the quads were, indices not asked for",
         [&](RenderQueue& q) {
             for (int i = 0; i < 4; ++i) fan(q, i % 2 ? b.get() : a.get(), i * 12.0f);
         },
         false},
        {"three quads after that", quads(3)},
        {"quads, then a fan in their batch, not asked for",
         [&](RenderQueue& q) {
             quad(q, a.get(), {20, 0, 5, 5});
             fan(q, a.get(), 40);
         },
         false},
        {"three quads again", quads(3)},
    };
    RenderQueue kept;
    kept.setView({0, 0, 100, 100});
    for (const Frame& f : frames) {
        // Clearing instead of making a new queue is the point: whatever storage survives it is
        // what could leak into the next frame's indices.
        kept.clear();
        f.fill(kept);
        if (!f.asked) continue;
        RenderQueue fresh;
        fresh.setView({0, 0, 100, 100});
        f.fill(fresh);
        // What each batch draws (a veil folded away leaves indices no batch uses).
        ASSERT_EQ(kept.batches().size(), fresh.batches().size()) << f.what;
        for (std::size_t i = 0; i < kept.batches().size(); ++i) {
            const RenderBatch &k = kept.batches()[i], &r = fresh.batches()[i];
            // Start and length are asserted before the contents, because the ranges below use the
            // kept batch's start for both queues.
            ASSERT_EQ(k.firstIndex, r.firstIndex) << f.what;
            ASSERT_EQ(k.indexCount, r.indexCount) << f.what;
            const auto first = static_cast<std::ptrdiff_t>(k.firstIndex);
            EXPECT_EQ(std::vector<std::uint32_t>(kept.indices().begin() + first,
                                                 kept.indices().begin() + first + k.indexCount),
                      std::vector<std::uint32_t>(fresh.indices().begin() + first,
                                                 fresh.indices().begin() + first + r.indexCount))
                << f.what << ", batch " << i;
        }
        EXPECT_EQ(kept.vertices().size(), fresh.vertices().size()) << f.what;
    }

    // And what a fresh queue gives is the quads' own corners, batch by batch.
    RenderQueue q;
    quad(q, a.get(), {0, 0, 4, 4});
    quad(q, a.get(), {5, 0, 4, 4});
    quad(q, b.get(), {10, 0, 4, 4});
    fan(q, b.get(), 20);
    quad(q, b.get(), {40, 0, 4, 4});
    // Numbers restart at 0 with each batch. In the second, the first quad uses 0..3, the fan's
    // 0..4 become 4..8, and the last quad starts at 4 + 5 = 9.
    EXPECT_EQ(q.indices(), (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7,              // a
                                                       0, 1, 2, 2, 1, 3, 4, 5, 6, 4, 6, 7, 7, 6, 8,  // b, fan
                                                       9, 10, 11, 11, 10, 12}));
}

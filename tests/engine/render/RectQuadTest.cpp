/*
 * Runs the plain and the SSE2 form of the rect quad writer over one table of transforms, sizes and
 * views, and compares whether each form asked for room and which bytes it left there. One helper
 * gives both forms the same uvs, colour and prefilled buffer, so a mismatch comes from the form
 * itself. The table also fixes which quads must be left out, so two forms that agree on a wrong
 * answer still fail. Without SSE2 the test skips, and the closing check of the plain corners is
 * skipped with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/RenderQueue.h"

using namespace engine;

namespace {

// What one form of writeRectQuad wrote: four vertices, or nothing.
struct Written {
    bool wrote = false;
    RenderVertex v[4];
};

template <class Form>
Written write(Form form, const RenderQueue::View& view, const Transform2D& t, float w, float h) {
    // Four different values, so that a swapped u or v changes the bytes; the last checks read them
    // back as u 0.125 to 0.75 and v 0.25 to 1.
    static const float uv[4] = {0.125f, 0.25f, 0.75f, 1.0f};
    Written out;
    std::memset(static_cast<void*>(out.v), 0xA5, sizeof out.v);  // what is not written shows
    // The form calls this for room when it keeps the quad, so the call itself records that the
    // quad was drawn. A form that leaves the quad out must not call it.
    form(view, t, w, h, uv, Rgba{10, 20, 30, 40}, nullptr, [&](Texture*) {
        out.wrote = true;
        return out.v;
    });
    return out;
}

}  // namespace

// A sprite's quad goes through SSE2 where the processor has it: it must
// write the very bytes the plain form writes, and leave out the same quads.
TEST(RectQuad, BothFormsWriteTheSameBytesAndLeaveOutTheSameQuads) {
#if !defined(__SSE2__)
    GTEST_SKIP() << "no SSE2 form in this build";
#else
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The wide view reaches far enough for the "large" case, whose x lies near 1e29, yet 3e38
    // still falls to the right of it.
    const RenderQueue::View everywhere{-1e30f, -1e30f, 1e30f, 1e30f}, screen{0, 0, 1024, 768};
    struct Case {
        const char* what;
        Transform2D t;
        float w, h;
        RenderQueue::View view;
        // Bounds are strict: a quad ending exactly at x 0 (-20 + 20) is drawn. The NaN case has to
        // be drawn too, though its offset of -30 alone would put it off screen.
        bool drawn;
    } cases[] = {
        {"identity", {1, 0, 0, 1, 10, 20}, 32, 16, screen, true},
        {"turned", {0.8386706f, -0.5446391f, 0.5446391f, 0.8386706f, 300.25f, -7.5f}, 48, 30, screen, true},
        {"mirrored and scaled", {-1.5f, 0, 0, 2.25f, 100, 100}, 20, 40, screen, true},
        {"negative zeros", {-0.0f, 1, -1, -0.0f, -0.0f, 5}, 8, 8, everywhere, true},
        {"straddles the left edge", {1, 0, 0, 1, -10, 5}, 20, 20, screen, true},
        {"left of the view", {1, 0, 0, 1, -30, 5}, 20, 20, screen, false},
        {"right of the view", {1, 0, 0, 1, 1025, 5}, 20, 20, screen, false},
        {"below the view", {0, -1, 1, 0, 50, -1}, 20, 30, screen, false},
        {"above the view", {0.5f, 0.5f, -0.5f, 0.5f, 50, 770}, 20, 30, screen, false},
        {"touches the edge", {1, 0, 0, 1, -20, 5}, 20, 20, screen, true},
        {"corner past the corner only", {0.7071068f, 0.7071068f, -0.7071068f, 0.7071068f, -5, -5}, 10, 10, screen, true},
        {"no number in the transform", {nan, 0, 0, 1, -30, 5}, 20, 20, screen, true},
        {"past the largest float", {3e38f, 0, 0, 3e38f, 3e38f, 0}, 2, 2, everywhere, false},
        {"large", {3e20f, 0, 0, -3e20f, 1e29f, 0}, 2, 2, everywhere, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Written plain = write([](auto&&... a) { writeRectQuadPlain(a...); }, k.view, k.t, k.w, k.h);
        const Written sse2 = write([](auto&&... a) { writeRectQuadSse2(a...); }, k.view, k.t, k.w, k.h);
        EXPECT_EQ(plain.wrote, k.drawn);
        EXPECT_EQ(sse2.wrote, plain.wrote);
        // Bytes are compared, not floats, because -0.0f equals 0.0f and NaN differs from itself.
        // For a quad left out, both buffers must still hold the fill.
        EXPECT_EQ(std::memcmp(plain.v, sse2.v, sizeof plain.v), 0);
    }
    // And the plain form puts the corners where the transform takes them.
    const Written q = write([](auto&&... a) { writeRectQuadPlain(a...); }, screen, {1, 0, 0, 1, 10, 20}, 32, 16);
    EXPECT_EQ(q.v[0].position, (Vec2{10, 20}));
    EXPECT_EQ(q.v[3].position, (Vec2{42, 36}));
    EXPECT_EQ(q.v[1].u, 0.75f);
    EXPECT_EQ(q.v[1].v, 1.0f);
    EXPECT_EQ(q.v[2].v, 0.25f);
#endif
}

/*
 * Checks that geometry whose texture coordinates run past 0..1 is rewritten to stay inside that
 * range. Quads are cut into one piece per repeat of the picture, while other triangles are
 * clamped.
 */
#include <gtest/gtest.h>

#include "engine/platform/QuadTiling.h"

using namespace engine;

namespace {

// v runs against y: the bottom corners take v1 and the top ones v0. The two triangles share the
// edge between vertices 1 and 2.
DrawGeometry quadGeometry(float u0, float u1, float v0, float v1) {
    DrawGeometry g;
    const Rgba c{10, 20, 30, 40};
    // bottom-left, bottom-right, top-left, top-right over [0, 100] x [0, 50]
    g.addVertex(0, 0, c, u0, v1);
    g.addVertex(100, 0, c, u1, v1);
    g.addVertex(0, 50, c, u0, v0);
    g.addVertex(100, 50, c, u1, v0);
    g.indices = {0, 1, 2, 2, 1, 3};
    return g;
}

TEST(QuadTiling, CutsAQuadAtEveryRepeatOfThePicture) {
    DrawGeometry out;
    tileRepeatedTexture(quadGeometry(0, 2.5f, 0, 1), out);
    // Three pieces, the last one half wide, at 6 indices each make 18.
    ASSERT_EQ(out.indices.size(), 18u) << "u 0..2.5 covers three repeats";
    EXPECT_FALSE(needsTiling(out.uv));
    // The cuts fall where u crosses 1 and 2: at x = 40 and 80.
    std::vector<float> xs;
    for (std::size_t i = 0; i < out.vertexCount(); ++i) xs.push_back(out.xy[2 * i]);
    for (float want : {0.0f, 40.0f, 80.0f, 100.0f})
        EXPECT_NE(std::find_if(xs.begin(), xs.end(), [&](float x) { return std::abs(x - want) < 1e-3f; }), xs.end())
            << want;
    // The last repeat shows the left half of the picture.
    float maxU = 0;
    // Looking past 80.5 skips the vertices on the cut at x = 80, where the previous piece ends
    // with u = 1.
    for (std::size_t i = 0; i < out.vertexCount(); ++i)
        if (out.xy[2 * i] > 80.5f) maxU = std::max(maxU, out.uv[2 * i]);
    EXPECT_NEAR(maxU, 0.5f, 1e-4f);
    for (const Rgba& c : out.colors) EXPECT_EQ(c, (Rgba{10, 20, 30, 40}));
}

TEST(QuadTiling, RepeatsInBothDirectionsAndLeavesInRangeQuadsWhole) {
    DrawGeometry out;
    tileRepeatedTexture(quadGeometry(0, 2, 0, 3), out);
    // Two repeats across and three up give 6 pieces of 6 indices.
    EXPECT_EQ(out.indices.size(), 6u * 6u);
    EXPECT_FALSE(needsTiling(out.uv));

    // out still holds the previous result; a count of 6 shows that it is replaced, not added to.
    tileRepeatedTexture(quadGeometry(0, 1, 0, 1), out);
    EXPECT_EQ(out.indices.size(), 6u);
}

TEST(QuadTiling, TrianglesThatAreNoQuadAreClamped) {
    DrawGeometry in;
    // u reaches -1 and 3 and v reaches 2. The triangle must stay a single one, with its
    // coordinates brought into range.
    in.addVertex(0, 0, {}, -1, 0);
    in.addVertex(1, 0, {}, 3, 0.5f);
    in.addVertex(0, 1, {}, 0.5f, 2);
    in.indices = {0, 1, 2};
    DrawGeometry out;
    tileRepeatedTexture(in, out);
    ASSERT_EQ(out.indices.size(), 3u);
    EXPECT_FALSE(needsTiling(out.uv));
}

}  // namespace

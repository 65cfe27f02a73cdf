/*
 * Pins down the edge rules of rectangles and the conventions of transforms: positive angles turn
 * clockwise with y pointing up, and the right-hand factor of a product is applied first.
 * Rectangles made of whole numbers are compared exactly, transformed points within a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/core/Geometry.h"

using namespace engine;

TEST(Rect, EdgesCountAsInside) {
    Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_TRUE(r.contains({40, 60}));
    EXPECT_FALSE(r.contains({40.01f, 60}));
    EXPECT_FALSE(r.contains({9.99f, 30}));
}

TEST(Rect, IntersectionAndUnion) {
    // The last one starts at x = 10, just where a ends: the overlap has no width, yet it counts as
    // intersecting.
    Rect a(0, 0, 10, 10), b(5, 5, 10, 10), far(20, 20, 1, 1), touching(10, 0, 5, 5);
    EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
    EXPECT_EQ(a.unionWith(b), Rect(0, 0, 15, 15));
    EXPECT_FALSE(a.intersects(far));
    EXPECT_EQ(a.intersection(far), Rect());
    EXPECT_TRUE(a.intersects(touching));
    // The union spans the gap as well, up to 20 + 1 = 21.
    EXPECT_EQ(a.unionWith(far), Rect(0, 0, 21, 21));
}

TEST(Transform2D, PositiveRotationTurnsClockwise) {
    Vec2 p = Transform2D::rotation(90).apply({1, 0});
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, -1.0f, 1e-6f);
}

TEST(Transform2D, CompositionAppliesInnerFirstAndInverseUndoes) {
    // The uneven, mirroring scale makes the order matter, so a product taken the wrong way round
    // gives another point.
    Transform2D t = Transform2D::translation(5, 7) * Transform2D::scaling(2, -3) * Transform2D::rotation(30);
    Vec2 p{3, -4};
    Vec2 manual = Transform2D::translation(5, 7).apply(Transform2D::scaling(2, -3).apply(Transform2D::rotation(30).apply(p)));
    Vec2 q = t.apply(p);
    EXPECT_NEAR(q.x, manual.x, 1e-4f);
    EXPECT_NEAR(q.y, manual.y, 1e-4f);
    Vec2 back = t.inverse().apply(q);
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
}

TEST(Transform2D, RectBoundsOfARotatedSquare) {
    Rect r = Transform2D::rotation(45).applyToRect({-1, -1, 2, 2});
    // The corners lie sqrt(2) from the origin and land on the axes after 45 degrees, hence twice
    // that as the width.
    EXPECT_NEAR(r.size.width, 2.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(r.midX(), 0.0f, 1e-5f);
}

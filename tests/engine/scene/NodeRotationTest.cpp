/*
 * Checks the rotation part of a node's transform: exact values at quarter turns, near-exact ones
 * at other angles, and NaN for angles that are not finite. The tests set an angle on a plain node,
 * mostly through sinCosOf, which reads sine and cosine out of the matrix and checks that its four
 * entries agree. The fixture resets the shared director around each test, then drains the
 * autorelease pool.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

class NodeRotationTest : public ::testing::Test {
protected:
    void SetUp() override { Director::shared().reset(); }
    void TearDown() override {
        Director::shared().reset();
        AutoreleasePool::shared().drain();
    }
};

// The transform's sin and cos of the rotation, read back from a unit node.
void sinCosOf(Node* n, float degrees, float& s, float& c) {
    n->setRotation(degrees);
    const Transform2D t = n->nodeToParentTransform();
    c = t.a;
    s = t.c;
    // NaN equals nothing, not even itself, so the equality checks below would fail on a NaN angle
    // whatever the matrix holds.
    if (std::isnan(degrees)) return;
    EXPECT_EQ(t.d, c);
    EXPECT_EQ(t.b, -s);
}

TEST_F(NodeRotationTest, QuarterTurnsAreExactAtAnyNumberOfTurns) {
    Node* n = Node::create();
    struct Case {
        float degrees, s, c;
    } cases[] = {{0, 0, 1},        {90, 1, 0},      {180, 0, -1},    {270, -1, 0},    {-90, -1, 0},
                 {360, 0, 1},      {-180, 0, -1},   {3600, 0, 1},    {36090, 1, 0},   {-36270, 1, 0},
                 {3.6e7f, 0, 1},     {720 + 450, 1, 0}};
    // 36090 is 100 turns plus 90 and -36270 is -101 turns plus 90, so both must give sine 1 and
    // cosine 0 with no tolerance.
    for (const Case& k : cases) {
        float s = 0, c = 0;
        sinCosOf(n, k.degrees, s, c);
        EXPECT_EQ(s, k.s) << k.degrees;
        EXPECT_EQ(c, k.c) << k.degrees;
    }
}

TEST_F(NodeRotationTest, SinAndCosWithinAFloatStepOfTheTrueValue) {
    Node* n = Node::create();
    // Spinning nodes pile up turns: angles far from zero must lose nothing.
    for (float degrees : {0.001f, 1.0f, 30.0f, 44.99f, 45.0f, 45.01f, 89.999f, 123.4f, 200.0f, 315.5f, -17.25f,
                          -359.9f, 7230.0f, -72030.5f, 1234567.0f}) {
        float s = 0, c = 0;
        sinCosOf(n, degrees, s, c);
        const long double r = static_cast<long double>(degrees) * 3.14159265358979323846264338327950288L / 180.0L;
        const float trueS = static_cast<float>(std::sin(r)), trueC = static_cast<float>(std::cos(r));
        // The allowed error is the gap from the true value to the next float above it, so it
        // shrinks as the value nears zero.
        EXPECT_LE(std::fabs(s - trueS), std::fabs(std::nextafter(trueS, 2.0f) - trueS)) << degrees;
        EXPECT_LE(std::fabs(c - trueC), std::fabs(std::nextafter(trueC, 2.0f) - trueC)) << degrees;
    }
}

TEST_F(NodeRotationTest, AngleWithoutAValueGivesNoNumbers) {
    Node* n = Node::create();
    float s = 0, c = 0;
    sinCosOf(n, NAN, s, c);
    EXPECT_TRUE(std::isnan(s));
    EXPECT_TRUE(std::isnan(c));
    // Infinity is not NaN, so sinCosOf would go on to compare NaN entries and fail; the angle is
    // set directly instead.
    n->setRotation(INFINITY);
    EXPECT_TRUE(std::isnan(n->nodeToParentTransform().a));
    // and a finite angle afterwards is computed afresh
    sinCosOf(n, 90, s, c);
    EXPECT_EQ(s, 1.0f);
}

}  // namespace

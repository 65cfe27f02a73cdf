/*
 * Checks the scroll view: dragging, coasting after release, edges with and without bounce,
 * placement by code, and how touches are shared with the scene and with a button inside. The
 * fixture's view is 1000 × 500 at the origin over a 3000 × 500 inner container, so in normal
 * scrolling the container's x runs from 1000 - 3000 = -2000 to 0. Tests send touches, run frames
 * and read the container's position through x(). A second fixture adds a button to that view and
 * records its events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace {

class ScrollViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        view = ScrollView::create();
        view->setDirection(ScrollView::Direction::Horizontal);
        view->setContentSize({1000, 500});
        view->setInnerContainerSize({3000, 500});
        scene->addChild(view);
    }

    // A steady drag of `frameCount` frames, `step` points a frame, then release.
    void fling(Vec2 from, Vec2 step, int frameCount) {
        down(from);
        Vec2 p = from;
        for (int i = 0; i < frameCount; ++i) move(p += step);
        up(p);
    }
    float x() const { return view->innerPosition().x; }

    ScrollView* view = nullptr;
};

}  // namespace

TEST_F(ScrollViewTest, DraggingFollowsTheFingerOnItsAxisWithinTheContainer) {
    down({500, 250});
    move({400, 300});
    EXPECT_EQ(view->innerPosition(), Vec2(-100, 0));  // vertical movement ignored
    move({0, 300});
    EXPECT_FLOAT_EQ(x(), -500.0f);
    // Without this pause the release would carry on at the speed of the last move and the
    // positions below would be off.
    frames(10);  // held still: no coasting
    up({0, 300});
    // A finger stays on the screen: the far end takes two more strokes.
    for (float expected : {-1490.0f, -2000.0f}) {  // the right edge reached the view's
        down({990, 250});
        move({0, 250});
        EXPECT_FLOAT_EQ(x(), expected);
        frames(10);
        up({0, 250});
    }
    frames(30);
    EXPECT_FLOAT_EQ(x(), -2000.0f);
    EXPECT_FALSE(view->isScrolling());

    down({100, 250});
    move({2048, 250});
    up({2048, 250});
    // The drag covers 1948 points, from -2000 to -52; coasting covers the rest and stops at 0.
    frames(60);
    EXPECT_FLOAT_EQ(x(), 0.0f);

    // A touch outside the view does not scroll it.
    down({1500, 250});
    move({1000, 250});
    up({1000, 250});
    EXPECT_FLOAT_EQ(x(), 0.0f);
}

TEST_F(ScrollViewTest, ReleasedInMotionItCoastsAndSlowsDown) {
    fling({900, 250}, {-30, 0}, 10);  // 1800 points a second
    // The frame of the release already coasts a little.
    const float afterOneFrame = 1800.0f * std::pow(ScrollView::kDecayPerSecond, 1.0f / 60.0f);
    EXPECT_NEAR(view->velocity().x, -afterOneFrame, 1.0f);
    // Ten steps of 30 make 300, and the release frame adds 1800 / 60 = 30 more. That frame moves
    // at the full speed; the slowing shows only in the velocity checked above.
    EXPECT_NEAR(x(), -330.0f, 0.01f);
    EXPECT_TRUE(view->isScrolling());

    std::vector<float> steps;
    float last = x();
    // 240 frames are 4 seconds, long enough for the speed to fade until the view reports that it
    // has stopped.
    for (int i = 0; i < 240; ++i) {
        frames(1);
        steps.push_back(last - x());
        last = x();
    }
    EXPECT_GT(steps.front(), 25.0f);
    // No step may be longer than the one before; the small allowance covers float rounding in the
    // differences.
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-4f) << i;
    EXPECT_FALSE(view->isScrolling());
    // Exponential decay: about v / ln(1 / 0.135) = 900 points further.
    const float coasted = -330.0f - x();
    EXPECT_GT(coasted, 800.0f);
    EXPECT_LT(coasted, 950.0f);
}

TEST_F(ScrollViewTest, CoastingStopsAtTheEdgeWithoutBounce) {
    view->setInnerPosition({-1700, 0});
    // Five steps of 40 bring it from -1700 to -1900. At 2400 points a second it could coast much
    // further than the 100 points left, so the edge has to stop it.
    fling({900, 250}, {-40, 0}, 5);
    frames(120);
    EXPECT_FLOAT_EQ(x(), -2000.0f);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, WithBounceItStretchesPastTheEdgeAndSpringsBack) {
    view->setBounceEnabled(true);
    down({100, 250});
    move({300, 250});
    EXPECT_NEAR(x(), 100.0f, 1e-3f);  // half the finger's way past the edge
    up({300, 250});
    frames(90);
    EXPECT_NEAR(x(), 0.0f, 0.5f);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, PlacedByHandItIsNotClamped) {
    view->setInnerPosition({250, 0});
    // Not even later frames pull a container placed by code back inside, though 250 is past the
    // left limit of 0.
    frames(30);
    EXPECT_EQ(view->innerPosition(), Vec2(250, 0));
    view->setInnerPosition({-2500, 0});
    EXPECT_EQ(view->innerPosition(), Vec2(-2500, 0));
}

TEST_F(ScrollViewTest, AContainerPlacedAtNoNumberComesBackInside) {
    const float nan = std::nanf("");
    for (bool bounce : {false, true}) {
        // Comparisons with NaN are false, so a limit check built on them alone would let it
        // through. Each mix of bounce and touch is tried, since the container comes back both at
        // rest and under a drag.
        for (bool held : {false, true}) {
            SCOPED_TRACE(testing::Message() << (bounce ? "with bounce, " : "without bounce, ")
                                            << (held ? "placed under the finger, then dragged" : "placed while still"));
            view->setBounceEnabled(bounce);
            // Every round starts from a known place inside the limits, so nothing carries over
            // from the round before.
            view->setInnerPosition({-500, 0});
            if (held) {
                down({500, 250});
                view->setInnerPosition({nan, 0});
                for (float fx = 490; fx >= 450; fx -= 10) move({fx, 250});
                up({450, 250});
            } else {
                view->setInnerPosition({nan, 0});
            }
            frames(120);
            EXPECT_TRUE(std::isfinite(x()));
            EXPECT_GE(x(), -2000.0f);
            EXPECT_LE(x(), 0.0f);
            EXPECT_FALSE(view->isScrolling());
        }
    }
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheInnerContainer) {
    Node* child = Node::create();
    view->addChild(child, 3);
    // The view passes its children on, so their parent is the inner container and not the view;
    // removeChild on the view finds them there.
    EXPECT_EQ(child->parent(), view->innerContainer());
    EXPECT_EQ(view->innerContainerSize(), Size(3000, 500));
    view->removeChild(child);
    EXPECT_EQ(view->innerContainer()->childCount(), 0u);
    // The container is never smaller than the view.
    view->setInnerContainerSize({200, 100});
    // Each side is raised to the view's own, 200 to 1000 and 100 to 500.
    EXPECT_EQ(view->innerContainerSize(), Size(1000, 500));
}

TEST_F(ScrollViewTest, SwallowingDecidesWhetherTheSceneSeesTheTouch) {
    int behind = 0;
    listenBehind(&behind);
    tap({500, 250});
    EXPECT_EQ(behind, 0);
    view->setSwallowTouches(false);
    down({500, 250});
    move({480, 250});
    move({460, 250});
    // One touch counts once behind the view, however many moves follow it.
    EXPECT_EQ(behind, 1);
    EXPECT_FLOAT_EQ(x(), -40.0f);  // and it still scrolls
    up({460, 250});
}

TEST_F(ScrollViewTest, AVerticalViewStartsAtItsTopAndScrollsUp) {
    ScrollView* list = ScrollView::create();
    list->setDirection(ScrollView::Direction::Vertical);
    // Stands to the right of the fixture's view, which ends at x 1000, so touches at x 1300 reach
    // only this one.
    list->setPosition(1100, 0);
    list->setContentSize({400, 500});
    list->setInnerContainerSize({400, 1500});
    scene->addChild(list);
    // The lowest position is 500 - 1500 = -1000. With y pointing up, that shows the top of the
    // content, where a list starts.
    EXPECT_EQ(list->innerPosition(), Vec2(0, -1000));
    down({1300, 100});
    move({1350, 400});
    up({1350, 400});
    frames(1);
    // The drag of 300 points gives -700; the release may coast further up, so only the lower bound
    // is fixed. The 50 points sideways must not count.
    EXPECT_GE(list->innerPosition().y, -700.0f);
    EXPECT_FLOAT_EQ(list->innerPosition().x, 0.0f);
    down({1300, 100});
    move({1300, 2000});
    // 1900 points are more than is left, so the container is held at 0 while the finger is still
    // down.
    EXPECT_FLOAT_EQ(list->innerPosition().y, 0.0f);
    up({1300, 2000});
}

class ButtonInScrollViewTest : public ScrollViewTest {
protected:
    void SetUp() override {
        ScrollViewTest::SetUp();
        picture("logo.png", 200, 200);
        logo = Button::create("logo.png");
        logo->setPosition(500, 250);
        logo->setTouchHandler([this](Button*, TouchEventType type) { heard.push_back(type); });
        // Goes into the inner container and so moves with it; at position 0 the button covers x
        // 400..600 of the view.
        view->addChild(logo);
    }
    Button* logo = nullptr;
    std::vector<TouchEventType> heard;
};

TEST_F(ButtonInScrollViewTest, ATapOnTheButtonIsATapAndADragOnItScrolls) {
    using T = TouchEventType;
    tap({500, 250});
    EXPECT_EQ(heard, (std::vector<T>{T::Began, T::Ended}));
    EXPECT_FLOAT_EQ(x(), 0.0f);

    heard.clear();
    down({500, 250});
    move({490, 250});  // within the tap tolerance
    move({400, 250});
    // 100 points from the start is past the tolerance: the touch has become a drag and the button
    // lets go of its pressed look.
    EXPECT_FALSE(logo->isHighlighted());
    move({500, 250});  // back over the button: still a drag
    up({500, 250});
    EXPECT_EQ(heard.front(), T::Began);
    // The finger lifts over the button, but once a touch has become a drag it can no longer end as
    // a tap.
    EXPECT_EQ(heard.back(), T::Cancelled);
    EXPECT_FLOAT_EQ(x(), 0.0f);  // went left 100 and came back

    heard.clear();
    down({500, 250});
    move({200, 250});
    up({200, 250});
    EXPECT_EQ(heard.back(), T::Cancelled);
    // The finger moved 300 points; the release may already have added some coasting, hence no
    // exact value.
    EXPECT_LE(x(), -300.0f);
}

TEST_F(ButtonInScrollViewTest, AButtonScrolledOutOfViewCannotBeTouched) {
    // The centre moves from 500 to 500 - 450 = 50, and the button is 200 wide.
    view->setInnerPosition({-450, 0});  // the logo now spans x -50..150 of the view
    tap({50, 250});
    EXPECT_EQ(heard.size(), 2u);
    heard.clear();
    // Its part left of the view (screen x < 0) is gone.
    view->setPosition(200, 0);           // the view spans 200..1200 on screen
    // The button now covers x 150..350 on screen and the view begins at 200, so 190 lies on the
    // part that is cut off.
    tap({190, 250});                     // on the logo, but outside the view
    EXPECT_TRUE(heard.empty());
}

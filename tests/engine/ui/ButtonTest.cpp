/*
 * Checks the button widget: which picture it shows, which touch events its handler hears, when it
 * lets a touch through, and what a handler may do to its own button. The fixture puts one button
 * in the scene and collects the events in heard; the tests then send touches with down, move, up
 * and tap and compare the list. Touch events and actions are carried forward by frames, so tests
 * that wait for an action run some before they look.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WidgetTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

class ButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        picture("b.png", 200, 100);
        picture("b-down.png", 220, 110);
        picture("b-off.png", 50, 50);
        button = Button::create("b.png", "b-down.png", "b-off.png");
        ASSERT_NE(button, nullptr);
        button->setPosition(500, 400);  // centred: covers x 400..600, y 350..450
        button->setTouchHandler([this](Button* sender, TouchEventType type) {
            EXPECT_EQ(sender, button);
            heard.push_back(type);
        });
        scene->addChild(button);
    }

    // Plain pointer to a button that the scene holds; it is not to be used once the button has
    // been removed.
    Button* button = nullptr;
    std::vector<TouchEventType> heard;
};

using T = TouchEventType;

}  // namespace

TEST_F(ButtonTest, SizedByItsNormalPictureAndShowsPressedWhileHeld) {
    EXPECT_EQ(button->contentSize(), Size(200, 100));
    NodeDumpExtras extras;
    button->fillDump(extras);
    EXPECT_EQ(extras.texture, "b.png");
    EXPECT_EQ(extras.enabled, true);

    down({450, 420});
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->shownPicture(), "b-down.png");
    // The pressed picture is 220 × 110, but the size stays that of the normal one, so the touch
    // area does not change under the finger.
    EXPECT_EQ(button->contentSize(), Size(200, 100));
    move({700, 420});  // off the button: the normal picture again
    EXPECT_EQ(button->shownPicture(), "b.png");
    move({550, 420});
    EXPECT_EQ(button->shownPicture(), "b-down.png");
    up({550, 420});
    EXPECT_EQ(button->shownPicture(), "b.png");

    button->setEnabled(false);
    extras = {};
    button->fillDump(extras);
    EXPECT_EQ(extras.texture, "b-off.png");
    EXPECT_EQ(extras.enabled, false);
}

TEST_F(ButtonTest, EndedOnTheButtonCancelledElsewhere) {
    down({450, 420});
    move({460, 430});
    up({460, 430});
    EXPECT_EQ(heard, (std::vector<T>{T::Began, T::Moved, T::Ended}));

    heard.clear();
    down({590, 360});
    up({900, 900});
    // Released off the button: the press ends in Cancelled, without Ended and without a Moved in
    // between.
    EXPECT_EQ(heard, (std::vector<T>{T::Began, T::Cancelled}));

    heard.clear();
    down({500, 400});
    Director::shared().touchCancelled(0, {500, 400});
    frames(1);
    EXPECT_EQ(heard, (std::vector<T>{T::Began, T::Cancelled}));

    heard.clear();
    // The button covers x 400..600 and y 350..450, so these two taps miss it by one point, to the
    // left and above.
    tap({399, 400});  // just outside
    tap({500, 451});
    EXPECT_TRUE(heard.empty());
}

TEST_F(ButtonTest, ADisabledButtonTakesNoTouchAndSwallowingIsAChoice) {
    int behind = 0;
    listenBehind(&behind);

    tap({500, 400});
    EXPECT_EQ(behind, 0);  // swallowed by default
    // A tap on the button is heard as two events, Began and Ended, so the counts below grow by two
    // for a tap that reaches it.
    EXPECT_EQ(heard.size(), 2u);

    button->setSwallowTouches(false);
    tap({500, 400});
    EXPECT_EQ(behind, 1);
    EXPECT_EQ(heard.size(), 4u);

    button->setSwallowTouches(true);
    button->setEnabled(false);
    tap({500, 400});
    // Swallowing is on again, but a disabled button does not take the touch, so the listener
    // behind gets it.
    EXPECT_EQ(behind, 2);
    EXPECT_EQ(heard.size(), 4u);

    button->setEnabled(true);
    button->setVisible(false);
    tap({500, 400});
    EXPECT_EQ(behind, 3);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(ButtonTest, DisabledDuringItsFeedbackItActsOnceForTwoQuickTaps) {
    int acted = 0;
    button->setTouchHandler([&](Button* b, TouchEventType type) {
        if (type != T::Ended) return;
        b->setEnabled(false);
        // The button is captured by value because the parameter is gone when the call runs 0.2
        // seconds later; the counter is a local of the test and outlives the action.
        b->runAction(Sequence::create({Delay::create(0.2f), Call::create([&acted, b] {
                                           ++acted;
                                           b->setEnabled(true);
                                       })}));
    });
    tap({500, 400});
    tap({500, 400});
    // 20 frames at 60 a second are about 0.33 seconds, enough for the 0.2 second delay. The second
    // tap came while the button was disabled, so it started no second action.
    frames(20);
    EXPECT_EQ(acted, 1);
    EXPECT_TRUE(button->isEnabled());
    tap({500, 400});
    frames(20);
    EXPECT_EQ(acted, 2);
}

TEST_F(ButtonTest, DisabledWhileHeldItEndsAsCancelled) {
    down({500, 400});
    button->setEnabled(false);
    up({500, 400});
    // The finger lifts on the button, yet the press must end in a single Cancelled and not in
    // Ended, or a disabled button would still act.
    EXPECT_EQ(heard, (std::vector<T>{T::Began, T::Cancelled}));
}

TEST_F(ButtonTest, AHandlerMayRemoveItsButton) {
    button->setTouchHandler([&](Button* b, TouchEventType type) {
        heard.push_back(type);
        // Takes the button out of the tree while its own event is being delivered, so delivery has
        // to cope with the button leaving the scene inside the handler.
        if (type == T::Ended) b->removeFromParent();
    });
    tap({500, 400});
    EXPECT_EQ(heard, (std::vector<T>{T::Began, T::Ended}));
    EXPECT_EQ(scene->childCount(), 0u);
    // Added again later, it listens again.
    Button* again = Button::create("b.png");
    again->setPosition(500, 400);
    int began = 0;
    // The comparison adds 1 for Began and 0 for other events.
    again->setTouchHandler([&](Button*, TouchEventType type) { began += type == T::Began; });
    scene->addChild(again);
    tap({500, 400});
    EXPECT_EQ(began, 1);
}

TEST_F(ButtonTest, AMissingPictureGivesAnEmptyButtonThatTakesNoTouch) {
    Button* ghost = Button::create("nothing-here.png");
    // A missing picture does not make create fail: the caller gets a button of size 0 × 0, which
    // even a tap at its exact position misses.
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->contentSize(), Size(0, 0));
    ghost->setPosition(100, 100);
    bool touched = false;
    ghost->setTouchHandler([&](Button*, TouchEventType) { touched = true; });
    scene->addChild(ghost);
    tap({100, 100});
    EXPECT_FALSE(touched);
}

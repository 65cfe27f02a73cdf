/*
 * Opens the restart, congratulations and result popups over a running scene, steps the clock frame
 * by frame, and checks their layout, sounds, events and removal. The fixture registers fake
 * pictures, so the expected positions follow from known sizes, and lays a touch-counting layer
 * underneath to show whether a touch leaks through. Most tests go through show(), which waits out
 * the opening and drops its sounds; those that examine the opening itself add the popup by hand. A
 * test that looks at a popup after it has closed must retain it first, because leaving the scene
 * can free it.
 */
#include <gtest/gtest.h>

#include "tests/support/SceneTestSupport.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "popups/CongratsPopup.h"
#include "popups/MoreGames.h"
#include "popups/RestartAlert.h"
#include "popups/ResultPopup.h"

using namespace engine;

namespace {

class PopupTest : public SceneTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since the pictures, the director and the audio records used
        // below rely on it.
        SceneTest::SetUp();
        picture("ui/restart-bg.png", 400, 300);  // 800 x 600 points
        picture("ui/yes.png", 100, 50);
        picture("ui/no.png", 100, 50);
        picture("ui/congrats.png", 500, 400);
        for (const char* p : {"polar/ui/congrats.png", "african/ui/congrats.png", "halloween/ui/congrats.png"})
            picture(p, 450, 350);
        // 80 x 80 points, by the same doubling as the box above; the corner position in the
        // congratulations test depends on it.
        picture("lock/close.png", 40, 40);
        picture("moregames/bubble.png", 80, 80);
        for (const char* p : {"ui/s1.png", "ui/s2.png", "ui/s3.png"}) picture(p, 30, 30);

        // What lies below: a layer that counts every touch that reaches it.
        below = Layer::create();
        TouchListener* touches = TouchListener::create();
        // Returning true claims the touch, but the count goes up first, so it records arrivals
        // whatever happens next.
        touches->onBegan = [this](Touch*, Event*) {
            ++touchesBelow;
            return true;
        };
        Director::shared().eventDispatcher().addForNode(touches, below);
        scene = run(below);
        frames(1);
        // Forgets whatever starting the scene recorded, so a test counts only its own sounds.
        audio->clearRecords();
    }

    // Puts the popup over the scene at the map's z-order and lets it spring open.
    template <class T>
    T* show(T* popup) {
        // The fatal ASSERT macros return void and can't be used in a function that returns a
        // value, so this records the failure and hands back null. Callers therefore repeat the
        // check with ASSERT_NE before they use the popup.
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        popup->setPosition(Director::shared().visibleOrigin());
        scene->addChild(popup, 10001);
        // Longer than the 0.3 s spring, so positions and touch areas are measured on a box at full
        // scale.
        advance(0.4);
        // Drops the opening sounds too, so a test of those can't use show().
        audio->clearRecords();
        return popup;
    }

    Scene* scene = nullptr;
    Layer* below = nullptr;
    // Stays 0 for as long as the popup swallows what is tapped.
    int touchesBelow = 0;
};

TEST_F(PopupTest, BoxSpringsOpenWithAnOvershootAndTheDarkLayerSwallowsTouches) {
    RestartAlert* alert = RestartAlert::create();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->contentSize(), Director::shared().visibleSize());
    EXPECT_EQ(Popup::getBackgroundColor(), Rgba(0, 0, 0, 200));
    Button* box = alert->boxNode();
    ASSERT_NE(box, nullptr);
    // The box starts at nothing, before the popup is even in the scene; the spring brings it up to
    // 1.
    EXPECT_FLOAT_EQ(box->scale(), 0.0f);
    EXPECT_EQ(box->position(), Vec2(1024, 768));

    scene->addChild(alert, 10001);
    float peak = 0;
    // 18 frames are 0.3 s at 60 a second. The scale is sampled on each one because the overshoot
    // above 1 has gone again by the end.
    for (int i = 0; i < 18; ++i) {
        frames(1);
        peak = std::max(peak, box->scale());
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_FLOAT_EQ(box->scale(), 1.0f);  // settled at 0.3 s

    tap({50, 50});  // the dark area
    tap(centreOf(box));  // the picture itself does nothing either
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_EQ(alert->parent(), scene);
    EXPECT_TRUE(records("effect").empty());
}

// The width left over is 800 - 2 x 200 = 400, shared by three gaps of 133.3. The yes button's
// centre is then at 133.3 + 100 = 233.3 and the no button's at 266.7 + 200 + 100 = 566.7.
TEST_F(PopupTest, RestartAlertButtonsSplitTheBoxInThreeGaps) {
    RestartAlert* alert = show(RestartAlert::create());
    ASSERT_NE(alert, nullptr);
    // Box 800 wide, buttons 200 x 100: gaps of 400 / 3.
    const float gap = 400.0f / 3;
    EXPECT_NEAR(alert->yesItem()->position().x, gap + 100, 1e-3);
    EXPECT_NEAR(alert->yesItem()->position().y, 100, 1e-3);
    EXPECT_NEAR(alert->noItem()->position().x, 2 * gap + 200 + 100, 1e-3);
    EXPECT_NEAR(alert->noItem()->position().y, 100, 1e-3);
}

TEST_F(PopupTest, YesBouncesClicksThenConfirmsOnceAndCloses) {
    RestartAlert* alert = show(RestartAlert::create());
    ASSERT_NE(alert, nullptr);
    // Keeps the popup alive past its own removal, so its parent and children can still be read at
    // the end; release() at the bottom pairs with this.
    alert->retain();
    EventCounter confirmed("RestartGameConfirmation");
    MenuItem* yes = alert->yesItem();

    // The press is split into its two halves so that the time is taken at the release, which is
    // what starts the bounce.
    Director::shared().touchBegan(0, centreOf(yes));
    frames(1);
    Director::shared().touchEnded(0, centreOf(yes));
    const double pressed = now();
    frames(1);
    auto clicks = records("effect", "sounds/click.mp3");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_FLOAT_EQ(clicks[0].volume, 0.7f);

    // Takes off the frame already run, to land 0.1 s after the release: halfway through the 0.2 s
    // bounce, where the button is at its smallest.
    advance(0.1 - (now() - pressed));
    EXPECT_NEAR(yes->scale(), 0.9f, 0.01f);
    EXPECT_EQ(confirmed.count, 0);
    // A second press within the 0.2 s starts over: still one confirmation.
    tap(centreOf(yes));
    const double second = now();
    advance(0.15);
    // By now about 0.25 s have passed since the first release, so a first press still pending
    // would have confirmed already. The zero shows that the second press replaced it.
    EXPECT_EQ(confirmed.count, 0);
    advance(0.1);
    ASSERT_EQ(confirmed.count, 1);
    // The delay counts from the second press; the margin of 0.04 s allows for a frame or two of
    // rounding.
    EXPECT_NEAR(confirmed.times[0] - second, 0.2, 0.04);
    EXPECT_FLOAT_EQ(yes->scale(), 1.0f);

    // On its way out a further press (the shrinking box moves the button
    // from under the finger, so press it directly) is not another answer.
    yes->activate();
    advance(0.5);
    EXPECT_EQ(confirmed.count, 1);
    EXPECT_EQ(alert->parent(), nullptr);
    // Closing also empties the popup, which can be seen only because of the retain above.
    EXPECT_EQ(alert->childCount(), 0u);
    alert->release();
}

TEST_F(PopupTest, NoOnlyCloses) {
    RestartAlert* alert = show(RestartAlert::create());
    ASSERT_NE(alert, nullptr);
    alert->retain();
    EventCounter confirmed("RestartGameConfirmation");
    tap(centreOf(alert->noItem()));
    advance(0.25);
    // At 0.25 s the popup is still attached, so the removal waits for the closing animation
    // instead of coming with the tap.
    EXPECT_EQ(alert->parent(), scene);  // shrinking
    advance(0.25);
    EXPECT_EQ(alert->parent(), nullptr);
    EXPECT_EQ(confirmed.count, 0);
    EXPECT_EQ(touchesBelow, 0);
    alert->release();
}

TEST_F(PopupTest, CongratsPictureByWorldWithCloseInTheCornerAndTheBubbleOverlapping) {
    struct Case {
        int world;
        const char* picture;
    };
    // World 7 has no picture of its own and falls back to the polar one.
    for (const Case& c : {Case{1, "polar/ui/congrats.png"}, Case{2, "african/ui/congrats.png"},
                          Case{3, "halloween/ui/congrats.png"}, Case{7, "polar/ui/congrats.png"}}) {
        SCOPED_TRACE(c.world);
        CongratsPopup* popup = CongratsPopup::create(c.world);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->boxNode()->shownPicture(), c.picture);
    }
    CongratsPopup* popup = show(CongratsPopup::create(1));
    ASSERT_NE(popup, nullptr);
    // Box 900 x 700, close 80 x 80.
    EXPECT_EQ(popup->closeItem()->position(), Vec2(900 - 80, 700 - 40));
    MoreGames* bubble = popup->moreGames();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->parent(), popup);
    EXPECT_FLOAT_EQ(bubble->scale(), 0.8f);
    const Rect box = popup->boxNode()->boundingBox();
    const Rect frame = bubble->getOverallFrame();
    // The overall frame includes the bubble's scale: 160 x 0.8 = 128 points. The bubble then sits
    // 128 / 3 = 42.7 left of the box's right edge and 85.3 above its bottom edge, so it overlaps
    // the corner.
    EXPECT_NEAR(frame.size.width, 160 * 0.8f, 1e-3);
    EXPECT_NEAR(bubble->position().x, box.maxX() - frame.size.width / 3, 1e-3);
    EXPECT_NEAR(bubble->position().y, box.minY() + 2 * frame.size.height / 3, 1e-3);

    EventCounter moreGames("ShowMoreGames");
    tap(centreOf(bubble->bubbleButton()));
    EXPECT_EQ(moreGames.count, 1);
    // Asking for more games leaves the popup open.
    EXPECT_EQ(popup->parent(), scene);
}

TEST_F(PopupTest, CongratsClosesFromTheCloseButtonOrATapOnThePicture) {
    for (bool onPicture : {false, true}) {
        SCOPED_TRACE(onPicture ? "picture" : "close button");
        CongratsPopup* popup = show(CongratsPopup::create(2));
        ASSERT_NE(popup, nullptr);
        popup->retain();
        // The cast gives both arms of the conditional one common type, Node*.
        Node* target = onPicture ? static_cast<Node*>(popup->boxNode()) : popup->closeItem();
        // Ten points in from the target's own lower left corner, which on the picture is far from
        // the close button at the upper right.
        tap(target->convertToWorldSpace({10, 10}));
        // Only the button clicks; a tap on the picture closes in silence.
        EXPECT_EQ(records("effect", "sounds/click.mp3").size(), onPicture ? 0u : 1u);
        advance(0.5);
        EXPECT_EQ(popup->parent(), nullptr);
        popup->release();
    }
}

TEST_F(PopupTest, ResultStarsPopInAt06And13WithYayAtOnceAndOnePuzzleSoundEach) {
    ResultPopup* popup = ResultPopup::create(2);
    ASSERT_NE(popup, nullptr);
    // Added by hand, since show() would erase the yay and use up 0.4 s before the clock is read.
    scene->addChild(popup, 10001);
    const double start = now();
    frames(1);
    auto yay = records("effect", "sounds/yay.mp3");
    ASSERT_EQ(yay.size(), 1u);
    EXPECT_NEAR(yay[0].time - start, 0.0, 0.02);
    EXPECT_FLOAT_EQ(yay[0].volume, 0.7f);

    auto stars = [&] {
        std::vector<Sprite*> out;
        // Picks out the stars by type, as the box may have children of other kinds.
        for (Node* child : popup->boxNode()->children())
            if (auto* s = dynamic_cast<Sprite*>(child)) out.push_back(s);
        return out;
    };
    auto bells = [&] {
        std::vector<double> out;
        for (const auto& r : records("effect"))
            if (r.file.rfind("sounds/bell-", 0) == 0) out.push_back(r.time - start);
        return out;
    };
    advance(2.5);
    const auto shown = stars();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->fileName(), "ui/s1.png");
    EXPECT_EQ(shown[1]->fileName(), "ui/s2.png");
    EXPECT_EQ(shown[0]->position(), Vec2(258, 673));
    EXPECT_EQ(shown[1]->position(), Vec2(496, 766));
    EXPECT_FLOAT_EQ(shown[1]->scale(), 1.0f);
    const auto times = bells();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 0.6, 0.04);
    EXPECT_NEAR(times[1], 1.3, 0.04);
    for (const auto& r : records("effect"))
        if (r.file.rfind("sounds/bell-", 0) == 0) {
            // "sounds/bell-" is 12 characters long, so the rest begins with the bell's number, and
            // stoi stops at the first character that isn't a digit.
            const int n = std::stoi(r.file.substr(12));
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 6);
            EXPECT_FLOAT_EQ(r.volume, 0.2f);
        }
    EXPECT_EQ(ResultPopup::starsPosition(3), Vec2(726, 672));
    // A star number outside 1 to 3 gives the origin.
    EXPECT_EQ(ResultPopup::starsPosition(4), Vec2(0, 0));
}

TEST_F(PopupTest, ClosingTheResultRaisesResultScreenClosedOnceBeforeItLeaves) {
    ResultPopup* popup = show(ResultPopup::create(1));
    ASSERT_NE(popup, nullptr);
    advance(2.0);
    bool attachedWhenClosed = false;
    // The listener notes whether the popup is still in the scene at the moment of the event. It
    // captures locals by reference, so it must be removed before the test returns.
    auto* listener = Director::shared().eventDispatcher().addCustomListener(
        "ResultScreenClosed", [&](CustomEvent*) { attachedWhenClosed = popup->parent() == scene; });
    EventCounter closed("ResultScreenClosed");
    tap(centreOf(popup->boxNode()));
    // The second tap lands while the popup is closing and must not raise the event again.
    tap(centreOf(popup->boxNode()));
    EXPECT_EQ(closed.count, 1);
    EXPECT_TRUE(attachedWhenClosed);
    Director::shared().eventDispatcher().remove(listener);
    advance(0.3);
    // The popup wasn't retained, so its pointer may be dead by now; the scene is searched instead.
    EXPECT_EQ(inRunningScene<ResultPopup>(), nullptr);
}

TEST_F(PopupTest, WithSoundOffTheClickAndTheYayAreSilent) {
    Sounds::getInstance()->soundOn = false;
    scene->addChild(ResultPopup::create(1), 10001);
    frames(1);
    auto yay = records("effect", "sounds/yay.mp3");
    ASSERT_EQ(yay.size(), 1u);
    // Sound off still plays the effect, at volume 0, so a record exists and its volume is what
    // counts.
    EXPECT_FLOAT_EQ(yay[0].volume, 0.0f);

    RestartAlert* alert = show(RestartAlert::create());
    ASSERT_NE(alert, nullptr);
    tap(centreOf(alert->noItem()));
    auto click = records("effect", "sounds/click.mp3");
    ASSERT_EQ(click.size(), 1u);
    EXPECT_FLOAT_EQ(click[0].volume, 0.0f);
}

}  // namespace

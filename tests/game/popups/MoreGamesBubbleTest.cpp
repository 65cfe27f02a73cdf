/*
 * Checks the bubble that leads to the other games: its "new" badge, its repeated wobble and the
 * event it raises when tapped. A bubble is built after the stored flag is written, since the flag
 * is read at building time, and then hangs on the fixture's layer at (400, 1000). Animation is
 * followed frame by frame from a start time taken right after the bubble is added, collecting the
 * largest values seen.
 */
#include <gtest/gtest.h>

#include "GateTestSupport.h"
#include "engine/resources/UserDefaults.h"
#include "engine/scene/Sprite.h"
#include "popups/MoreGames.h"

using namespace engine;

namespace {

class MoreGamesBubbleTest : public GateTest {
protected:
    MoreGames* showBubble(bool newGames) {
        // Must be written before create(), because a bubble already built does not react to a
        // later change of the flag.
        UserDefaults::shared().setBoolForKey("MoreGamesNew", newGames);
        MoreGames* bubble = MoreGames::create();
        EXPECT_NE(bubble, nullptr);
        if (!bubble) return nullptr;
        bubble->setPosition(400, 1000);
        below->addChild(bubble);
        return bubble;
    }
};

TEST_F(MoreGamesBubbleTest, BadgeFollowsTheStoredAnswerAndPopsInAfterASecond) {
    MoreGames* plain = showBubble(false);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->badgeSprite(), nullptr);
    // The node itself has no size and the button is centred on its origin, so the bubble's extent
    // has to come from its children.
    EXPECT_EQ(plain->contentSize(), Size(0, 0));
    // Bubble 200 x 160: label and whale on it.
    EXPECT_EQ(plain->bubbleButton()->position(), Vec2(0, 0));
    EXPECT_EQ(plain->labelSprite()->position(), Vec2(90, 112));
    EXPECT_EQ(plain->whaleSprite()->position(), Vec2(100, 64));

    MoreGames* marked = showBubble(true);
    ASSERT_NE(marked, nullptr);
    Sprite* badge = marked->badgeSprite();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->parent(), marked->bubbleButton());
    // The badge's centre sits 20 points in from the top right corner of the 200 x 160 bubble.
    EXPECT_EQ(badge->position(), Vec2(200 - 20, 160 - 20));
    const double t0 = now();
    EXPECT_FLOAT_EQ(badge->scale(), 0.0f);
    advance(0.95);
    EXPECT_FLOAT_EQ(badge->scale(), 0.0f);
    float peak = 0;
    // The overshoot lasts a moment, so the scale is sampled after each frame and the largest value
    // kept.
    while (now() < t0 + 1.5) {
        frames(1);
        peak = std::max(peak, badge->scale());
    }
    EXPECT_NEAR(peak, 1.35f, 0.01f);
    EXPECT_FLOAT_EQ(badge->scale(), 1.0f);

    // The overall frame takes in the badge, which stands out over the top
    // right of the bubble (centred on the node's origin).
    const Rect frame = marked->getOverallFrame();
    const Rect bubble = marked->bubbleButton()->boundingBox();
    EXPECT_EQ(frame, marked->cascadeBoundingBox());
    // Left edge 400 - 100 = 300, badge centre 180 further on, plus half its 60 points: 510, which
    // is 10 beyond the bubble's own edge at 500.
    EXPECT_NEAR(frame.maxX(), 400 - 100 + 180 + 30, 1e-3);
    EXPECT_NEAR(frame.maxY(), 1000 - 80 + 140 + 30, 1e-3);
    EXPECT_GT(frame.maxX(), 400 + bubble.maxX());
    EXPECT_NEAR(plain->getOverallFrame().size.width, 200, 1e-3);

    // A later "false" only shows on bubbles built afterwards.
    UserDefaults::shared().setBoolForKey("MoreGamesNew", false);
    EXPECT_NE(marked->badgeSprite(), nullptr);
    MoreGames* next = MoreGames::create();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->badgeSprite(), nullptr);
}

TEST_F(MoreGamesBubbleTest, WobblesFirstAfterFiveSecondsWithTheBadgeTwoWithoutThenEveryFifteen) {
    struct Case {
        bool badge;
        double first;
    };
    for (const Case c : {Case{true, 5.0}, Case{false, 2.0}}) {
        SCOPED_TRACE(c.badge);
        MoreGames* bubble = showBubble(c.badge);
        ASSERT_NE(bubble, nullptr);
        Button* b = bubble->bubbleButton();
        const double t0 = now();
        auto wobbling = [&] { return b->rotation() != 0.0f || b->scale() != 1.0f; };
        for (double start : {c.first, c.first + 15, c.first + 30}) {
            SCOPED_TRACE(start);
            // Stops 0.05 s before the wobble is due, to show that the button rests until then.
            advance(t0 + start - 0.05 - now());
            EXPECT_FALSE(wobbling());
            // Tilts up to 7 degrees for 0.8 s while it swells to 1.05 and back in 1.2 s.
            float tilt = 0, swell = 0;
            while (now() < t0 + start + 1.25) {
                frames(1);
                tilt = std::max(tilt, b->rotation());
                swell = std::max(swell, b->scale());
                // The tilt is over after 0.8 s while the swelling goes on to 1.2 s, so in this
                // window the button must be upright though not yet at its normal size.
                if (now() > t0 + start + 0.85 && now() < t0 + start + 1.1) {
                    EXPECT_NEAR(b->rotation(), 0.0f, 1e-3);
                }
            }
            EXPECT_NEAR(tilt, 7.0f, 0.5f);
            EXPECT_NEAR(swell, 1.05f, 0.005f);
            EXPECT_NEAR(b->scale(), 1.0f, 1e-4);
            EXPECT_NEAR(b->rotation(), 0.0f, 1e-4);
        }
        if (c.badge) {
            // The badge dips and pops again one second into every wobble.
            Sprite* badge = bubble->badgeSprite();
            // The loop above covered the wobbles at 5, 20 and 35 s; this is the next one, at 50 s,
            // seen 1.02 s in.
            advance(t0 + c.first + 45 + 1.02 - now());
            EXPECT_LT(badge->scale(), 1.0f);
            advance(0.3);
            EXPECT_GT(badge->scale(), 1.2f);
            advance(0.1);
            EXPECT_FLOAT_EQ(badge->scale(), 1.0f);
        }
        // Clears the layer, so that the second case does not run beside the first bubble.
        bubble->removeFromParent();
    }
}

TEST_F(MoreGamesBubbleTest, TouchEndingOnTheBubbleRaisesShowMoreGamesSilently) {
    MoreGames* bubble = showBubble(false);
    ASSERT_NE(bubble, nullptr);
    // The layer gives up its hold when the bubble is removed below; this reference keeps it alive
    // for the last checks.
    RefPtr<MoreGames> keep(bubble);
    EventCounter shown("ShowMoreGames");
    const Vec2 on = centreOf(bubble->bubbleButton());
    // Pressing alone raises nothing, and letting go at (1500, 200), well off the bubble, cancels
    // the tap. The event belongs to a touch that ends on the button.
    Director::shared().touchBegan(0, on);
    frames(1);
    EXPECT_EQ(shown.count, 0);
    Director::shared().touchEnded(0, {1500, 200});  // slid off
    frames(1);
    EXPECT_EQ(shown.count, 0);
    tap(on);
    EXPECT_EQ(shown.count, 1);
    EXPECT_TRUE(records("effect").empty());

    // Off the stage it lets go of its pictures and stops animating.
    bubble->removeFromParent();
    EXPECT_EQ(bubble->childCount(), 0u);
    EXPECT_EQ(bubble->bubbleButton(), nullptr);
    EXPECT_FALSE(bubble->isScheduled(MoreGames::kAnimateKey));
}

}  // namespace

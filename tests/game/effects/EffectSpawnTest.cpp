/*
 * Follows the elements of the four effects from the spawn tick to the end of their path. One table
 * holds what differs between the effects, and most tests run the same steps over it: launch with
 * an area, enter the scene, let a tick pass, then stop or remove the effect and count what is
 * left. Launching sets the spawn timer, but it counts only while the effect is on the stage.
 * Stopping early leaves a single batch of elements to follow, so their lifetimes can be measured
 * from a common start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "EffectsTestSupport.h"
#include "effects/BubblesSprite.h"
#include "effects/FlowersSprite.h"
#include "effects/LeavesSprite.h"
#include "effects/SnowSprite.h"

using namespace engine;

namespace {

// What one effect is expected to do. Tests that need every path to end within longestPath must use
// an area 400 high, because the bubbles' time depends on the height.
struct EffectCase {
    const char* effect;
    std::function<EffectSprite*()> make;
    std::size_t pictures;
    // Inclusive bounds on the elements one addElement() call makes; equal bounds mean a fixed
    // number.
    int perTickLow, perTickHigh;
    bool prefills;        // on entering, with an area wider than the screen
    bool dropsOnExit;     // leaving the stage takes the elements and the timer away
    // Each value is the slowest path with some room added. Snow needs 15 / (1/3) = 45 s and leaves
    // 7 / (10/24) = 16.8 s. A bubble at 0.13 climbs 0.65 points a frame, so 400 points take about
    // 615 frames or 10.3 s, and the rest covers its start below the bottom edge.
    double longestPath;   // seconds until the last element of a tick is surely gone
};

// Built on the first call and then shared by the tests, which only read it.
const std::vector<EffectCase>& effectCases() {
    static const std::vector<EffectCase> cases = {
        // Snow: 15 / s at the smallest scale 1/3, the pulse does not change the time.
        {"snow", [] { return SnowSprite::create(); }, 6, 20, 40, false, true, 46.0},
        // Leaves: 7 / s at the smallest scale 10/24.
        {"leaves", [] { return LeavesSprite::create(1); }, 7, 2, 2, true, false, 17.5},
        // Bubbles: a climb of 5 s points a frame over the area's 400 points, s >= 0.13.
        {"bubbles", [] { return BubblesSprite::create(); }, 9, 3, 3, false, true, 12.0},
        // Flowers: at most 35 whole seconds.
        {"flowers", [] { return FlowersSprite::create(); }, 7, 2, 2, true, false, 35.5},
    };
    return cases;
}

}  // namespace

TEST_F(EffectsTest, SpawnsEveryTwoSecondsOnlyWhileOnTheStage) {
    effectPictures();
    for (const EffectCase& c : effectCases()) {
        SCOPED_TRACE(c.effect);
        RefPtr<EffectSprite> effect = c.make();
        effect->launchEffectOnScreenWithSize({1500, 400});  // narrower than the screen: no pre-fill
        ASSERT_EQ(effect->batches().size(), c.pictures);
        EXPECT_TRUE(effect->isScheduled(EffectSprite::kSpawnKey));

        advance(4.0);  // not running yet: the timer waits
        EXPECT_EQ(effect->elementCount(), 0u);

        scene->addChild(effect.get());
        EXPECT_EQ(effect->elementCount(), 0u);
        // Stops two frames short of the first tick, so the result does not hang on which frame the
        // timer fires in.
        advance(2.0 - 2 * Director::kFrameSeconds);
        EXPECT_EQ(effect->elementCount(), 0u);
        std::size_t before = 0;
        for (int tick = 1; tick <= 3; ++tick) {
            // The first round adds just the two frames held back above, completing 2 s; later
            // rounds wait a full period.
            advance(tick == 1 ? 2 * Director::kFrameSeconds : 2.0);
            const std::size_t made = effect->elementCount() - before;
            EXPECT_GE(made, static_cast<std::size_t>(c.perTickLow)) << "tick " << tick;
            EXPECT_LE(made, static_cast<std::size_t>(c.perTickHigh)) << "tick " << tick;
            before = effect->elementCount();
        }
        effect->stopEffect();
        EXPECT_FALSE(effect->isScheduled(EffectSprite::kSpawnKey));
        effect->removeFromParent();
    }
}

// Calls addElement() by hand on an effect that is off the stage, so no timer adds flakes and none
// of them falls away between the two counts.
TEST_F(EffectsTest, SnowTickMakesTwentyToFortyFlakes) {
    RefPtr<SnowSprite> snow = SnowSprite::create();
    snow->launchEffectOnScreenWithSize({2048, 1152});
    std::map<std::size_t, int> counts;
    constexpr int kTicks = 600;
    for (int i = 0; i < kTicks; ++i) {
        const std::size_t before = snow->elementCount();
        snow->addElement(2.0f);
        ++counts[snow->elementCount() - before];
        // Clears the flakes now and then, so that no more than 50 ticks of up to 40 pile up. The
        // count before a tick is read afresh each time, so clearing between ticks does not upset
        // the difference.
        if (i % 50 == 49) {
            for (auto& batch : snow->batches()) batch->removeAllChildren();
        }
    }
    // The map is sorted by key, so its first and last entries are the smallest and the largest
    // tick.
    EXPECT_GE(counts.begin()->first, 20u);
    EXPECT_LE(counts.rbegin()->first, 40u);
    // A fresh draw before each flake: a tick ends at 20 only when the draw
    // after the twentieth flake is 20, one time in 21.
    EXPECT_NEAR(counts[20] / double(kTicks), 1.0 / 21, 0.025);
    EXPECT_GT(counts.size(), 5u);
}

TEST_F(EffectsTest, WideAreasStartWithLeavesAndFlowersOnTheirWay) {
    const float screen = Director::shared().visibleSize().width;
    struct Area {
        float width;
        int calls;
    };
    // One pre-fill call for each whole screen width the area covers: 3.5 screens give 3, exactly
    // one gives 1, and a point less gives none.
    const Area areas[] = {{screen * 3.5f, 3}, {screen, 1}, {screen - 1, 0}};
    for (const EffectCase& c : effectCases()) {
        for (const Area& area : areas) {
            SCOPED_TRACE(std::string(c.effect) + " area " + std::to_string(area.width));
            RefPtr<EffectSprite> effect = c.make();
            effect->launchEffectOnScreenWithSize({area.width, 1536});
            scene->addChild(effect.get());
            // Leaves and flowers make a fixed 2 a call, so the low bound is the exact number: 3
            // calls give 6 elements.
            const std::size_t expected = c.prefills ? static_cast<std::size_t>(area.calls * c.perTickLow) : 0u;
            // No time has passed since the effect entered, so these elements come from entering
            // and not from a timer tick.
            EXPECT_EQ(effect->elementCount(), expected);
            effect->removeFromParent();
        }
    }
}

TEST_F(EffectsTest, ElementsGoAtTheEndOfTheirPathAndTheBatchesStay) {
    effectPictures();
    for (const EffectCase& c : effectCases()) {
        SCOPED_TRACE(c.effect);
        RefPtr<EffectSprite> effect = c.make();
        effect->launchEffectOnScreenWithSize({1500, 400});
        scene->addChild(effect.get());
        advance(2.0);
        effect->stopEffect();
        const std::size_t made = effect->elementCount();
        ASSERT_GE(made, static_cast<std::size_t>(c.perTickLow));
        advance(c.longestPath);
        EXPECT_EQ(effect->elementCount(), 0u);
        // The batches are the effect's only children; the elements hung below them.
        EXPECT_EQ(effect->childCount(), c.pictures);
        for (const auto& batch : effect->batches()) EXPECT_EQ(batch->parent(), effect.get());
        effect->removeFromParent();
    }
}

TEST_F(EffectsTest, LeavingTheStageDropsSnowAndBubblesButOnlyPausesLeavesAndFlowers) {
    for (const EffectCase& c : effectCases()) {
        SCOPED_TRACE(c.effect);
        RefPtr<EffectSprite> effect = c.make();
        effect->launchEffectOnScreenWithSize({1500, 400});
        scene->addChild(effect.get());
        advance(2.0);
        const std::size_t alive = effect->elementCount();
        ASSERT_GT(alive, 0u);
        // Removing with false leaves the timer and elements of leaves and flowers in place, as the
        // second branch checks. The RefPtr keeps the effect itself alive for these checks.
        effect->removeFromParent(false);
        if (c.dropsOnExit) {
            EXPECT_EQ(effect->childCount(), 0u);
            EXPECT_FALSE(effect->isScheduled(EffectSprite::kSpawnKey));
        } else {
            EXPECT_EQ(effect->childCount(), c.pictures);
            EXPECT_EQ(effect->elementCount(), alive);
            EXPECT_TRUE(effect->isScheduled(EffectSprite::kSpawnKey));
            // Paused: nothing moves on and nothing new comes while off the stage.
            advance(40.0);
            EXPECT_EQ(effect->elementCount(), alive);
        }
    }
}

TEST_F(EffectsTest, SnowFlakesFallForFifteenOverTheirScaleIntoTheBand) {
    effectPictures();
    RefPtr<SnowSprite> snow = SnowSprite::create();
    const Size area{3000, 1152};
    snow->launchEffectOnScreenWithSize(area);
    scene->addChild(snow.get());
    advance(2.0);
    // Stopped right after the first tick, so the flakes share one starting time and can be timed
    // together.
    snow->stopEffect();
    const Size screen = snow->visibleSize();

    // One flake's start values and what is seen of it on the way. -1 stands for not seen yet, in
    // both removedAt and opacityAtHalf.
    struct Flake {
        RefPtr<Node> node;
        float scale;
        float leftEdge;
        double removedAt = -1;
        Vec2 last;
        int opacityAtHalf = -1;
    };
    std::vector<Flake> flakes;
    for (const auto& batch : snow->batches()) {
        for (Node* n : batch->children()) {
            // Placed just above the screen, not yet moved.
            EXPECT_FLOAT_EQ(n->position().y, screen.height + n->contentSize().height);
            EXPECT_EQ(n->localZOrder(), 5);
            // The left edge is kept besides the position because the drift below is measured from
            // it.
            flakes.push_back({n, n->scale(), n->boundingBox().minX(), -1, n->position(), -1});
        }
    }
    ASSERT_GE(flakes.size(), 20u);
    const double start = now();
    while (now() - start < 46.0) {
        frames(1);
        for (Flake& f : flakes) {
            if (f.removedAt >= 0) continue;
            if (!f.node->parent()) {
                f.removedAt = now() - start;
                continue;
            }
            // Updated while the flake still has a parent, so it ends up as the last place seen
            // before removal.
            f.last = f.node->position();
            // Half of 15 / scale: a flake at scale 0.5 falls for 30 s and is looked at after 15.
            const double half = 7.5 / f.scale;
            if (f.opacityAtHalf < 0 && now() - start >= half) f.opacityAtHalf = f.node->opacity();
        }
    }
    for (const Flake& f : flakes) {
        SCOPED_TRACE(f.scale);
        const double fall = 15.0 / f.scale;
        EXPECT_NEAR(f.removedAt, fall, 2.5 * Director::kFrameSeconds);
        const float drift = f.last.x - f.leftEdge;
        // Sideways, a flake ends between half a screen and a full screen to the right of its left
        // edge.
        EXPECT_GE(drift, std::floor(screen.width / 2) - 1.0f);
        EXPECT_LE(drift, screen.width + 1.0f);
        // The band is the lowest quarter of the area. With a height of 1152 it reaches from
        // screen.height - 1152 up to 288 points above that.
        EXPECT_GE(f.last.y, screen.height - area.height - 1.0f);
        EXPECT_LE(f.last.y, screen.height - area.height + area.height / 4 + 1.0f);
        // The eased fade keeps a flake clearly visible half way down.
        EXPECT_GT(f.opacityAtHalf, 230);
    }
    EXPECT_EQ(snow->elementCount(), 0u);
}

TEST_F(EffectsTest, BubblesClimbFadeOverTheTopThirdAndGoAtTheTop) {
    effectPictures();
    RefPtr<BubblesSprite> bubbles = BubblesSprite::create();
    const Size area{2048, 384};
    bubbles->launchEffectOnScreenWithSize(area);
    scene->addChild(bubbles.get());

    // A bubble already at the top goes with its first step.
    RefPtr<Sprite> high = Sprite::create();
    bubbles->batches()[0]->addChild(high.get());
    // step() looks at the height it is given before moving on, so a bubble at area.height leaves
    // its batch at once.
    bubbles->step(high.get(), {100, area.height});
    EXPECT_EQ(high->parent(), nullptr);

    advance(2.0);
    bubbles->stopEffect();
    std::vector<RefPtr<Node>> alive;
    for (const auto& batch : bubbles->batches()) {
        for (Node* n : batch->children()) {
            EXPECT_LT(n->position().y, 0.0f);  // from below the bottom edge
            alive.emplace_back(n);
        }
    }
    ASSERT_EQ(alive.size(), 3u);
    for (int frame = 0; frame < 12 * 60; ++frame) {
        frames(1);
        for (auto& b : alive) {
            if (!b->parent()) continue;
            const float y = b->position().y;
            // The 5 points allow for the last step, which may carry a bubble past the top before
            // it goes.
            EXPECT_LT(y, area.height + 5.0f);
            // The fade starts at 384 * 2 / 3 = 256, so below 251 a bubble must still be fully
            // opaque.
            if (y < area.height * 2 / 3 - 5.0f) {
                EXPECT_EQ(b->opacity(), 255);
            }
            // An even fade over the last 128 points leaves 255 * 10 / 128, about 20, at 10 points
            // from the top.
            if (y > area.height - 10.0f) {
                EXPECT_LT(b->opacity(), 30);
            }
        }
    }
    for (auto& b : alive) EXPECT_EQ(b->parent(), nullptr);
}

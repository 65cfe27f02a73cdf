/*
 * Steps the tree of coloured lights and the glimmer, a glow that wanders over a base picture,
 * frame by frame and checks what they show. A light's tag is read as the index of its current
 * colour, and the glow's opacity tells the bright state from the dim one. Nodes join the fixture's
 * scene before their timing is measured, and time moves through advance() and frames(), so waits
 * can be checked to within a frame or two. Where the glimmer's own timer would disturb a
 * measurement, the test takes it off first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EffectsTestSupport.h"
#include "effects/ChristmasDecoration.h"
#include "effects/GlimmerEffect.h"
#include "engine/scene/SpriteBatchNode.h"

using namespace engine;

namespace {

// Returns the lights in child order, which the first test matches with the position table. The
// batch is skipped before the sprite check, so it is not counted as a light whatever its base
// class.
std::vector<Sprite*> lightsOf(ChristmasDecoration* tree) {
    std::vector<Sprite*> lights;
    for (Node* n : tree->children()) {
        if (dynamic_cast<SpriteBatchNode*>(n)) continue;
        if (auto* s = dynamic_cast<Sprite*>(n)) lights.push_back(s);
    }
    return lights;
}

}  // namespace

TEST_F(EffectsTest, TreeHangsThirtyNineLightsWhereTheTableSays) {
    picture("polar/effects/light2.png", 64, 64);
    RefPtr<ChristmasDecoration> tree = ChristmasDecoration::create();
    EXPECT_EQ(tree->childCount(), 40u);  // the batch that holds the picture, and the lights
    const std::vector<Sprite*> lights = lightsOf(tree.get());
    ASSERT_EQ(lights.size(), 39u);
    Texture* picture = TextureCache::shared().find("polar/effects/light2.png");
    ASSERT_NE(picture, nullptr);
    for (std::size_t i = 0; i < lights.size(); ++i) {
        EXPECT_EQ(lights[i]->texture(), picture);
        // The table counts from 1, so the light at index 0 belongs at starPosition(1), which is
        // (10, 12).
        EXPECT_EQ(lights[i]->position(), ChristmasDecoration::starPosition(static_cast<int>(i) + 1));
        EXPECT_GE(lights[i]->scale(), 0.30f - 1e-6f);
        EXPECT_LE(lights[i]->scale(), 0.40f + 1e-6f);
        EXPECT_GE(lights[i]->tag(), 0);
        EXPECT_LE(lights[i]->tag(), 4);
    }
    EXPECT_EQ(ChristmasDecoration::starPosition(1), Vec2(10, 12));
    EXPECT_EQ(ChristmasDecoration::starPosition(4), Vec2(330, 0));  // on the bottom edge
    EXPECT_EQ(ChristmasDecoration::starPosition(20), Vec2(400, 220));
    EXPECT_EQ(ChristmasDecoration::starPosition(39), Vec2(300, 570));
    // Numbers just outside 1 to 39 give the origin.
    EXPECT_EQ(ChristmasDecoration::starPosition(0), Vec2(0, 0));
    EXPECT_EQ(ChristmasDecoration::starPosition(40), Vec2(0, 0));

    scene->addChild(tree.get());
    advance(3.0);
    tree->removeFromParent();
    EXPECT_EQ(tree->childCount(), 0u);
}

TEST_F(EffectsTest, LightsRunThroughTheFiveColoursAtTheirOwnPace) {
    const Rgb colours[] = {{252, 238, 33}, {237, 28, 36}, {146, 221, 27}, {27, 140, 234}, {255, 170, 0}};
    RefPtr<ChristmasDecoration> tree = ChristmasDecoration::create();
    scene->addChild(tree.get());

    // A light whose start index is 4 shows yellow first.
    Sprite* extra = Sprite::create();
    // colorize() moves the tag on as it starts the tint: (4 + 1) % 5 = 0, the index of yellow. The
    // tint itself must be over within 0.2 s.
    extra->setTag(4);
    tree->addChild(extra);
    tree->colorize(extra);
    EXPECT_EQ(extra->tag(), 0);
    advance(0.2);
    EXPECT_EQ(extra->color(), colours[0]);

    // Every light steps one colour on, 0.7-0.9 s after its previous change.
    std::vector<Sprite*> lights = lightsOf(tree.get());
    ASSERT_EQ(lights.size(), 40u);
    std::vector<int> tags;
    // -1 marks a light with no change seen yet. Its first change only starts the clock, because
    // the wait before it began at a moment the loop did not see.
    std::vector<double> changedAt(lights.size(), -1);
    for (Sprite* l : lights) tags.push_back(l->tag());
    int changes = 0;
    for (int frame = 0; frame < 10 * 60; ++frame) {
        frames(1);
        for (std::size_t i = 0; i < lights.size(); ++i) {
            const int tag = lights[i]->tag();
            if (tag == tags[i]) continue;
            EXPECT_EQ(tag, (tags[i] + 1) % 5);
            // What it tinted to last is the colour it has just left.
            EXPECT_EQ(lights[i]->color(), colours[tags[i]]);
            if (changedAt[i] >= 0) {
                // Changes are noticed only between frames, so a measured wait may be off by about
                // a frame at either end.
                EXPECT_GE(now() - changedAt[i], 0.7 - 1.5 * Director::kFrameSeconds);
                EXPECT_LE(now() - changedAt[i], 0.9 + 1.5 * Director::kFrameSeconds);
            }
            changedAt[i] = now();
            tags[i] = tag;
            ++changes;
        }
    }
    // Ten seconds at no more than 0.9 s a change give even the slowest light about 11 changes, so
    // 40 lights pass 400.
    EXPECT_GT(changes, 40 * 10);
}

TEST_F(EffectsTest, GlimmerBrightPhaseNeverFallsBelowTwoHundred) {
    picture("halloween/effects/2-base.png", 100, 100);
    picture("halloween/effects/2-top.png", 100, 100);
    RefPtr<GlimmerEffect> glimmer = GlimmerEffect::create(2);
    ASSERT_EQ(glimmer->childCount(), 2u);
    EXPECT_EQ(glimmer->children()[0], glimmer->baseButton());  // the glow goes over the base
    EXPECT_EQ(glimmer->children()[1], glimmer->topSprite());
    EXPECT_FALSE(glimmer->baseButton()->isSwallowingTouches());
    EXPECT_EQ(glimmer->baseButton()->shownPicture(), "halloween/effects/2-base.png");
    EXPECT_EQ(glimmer->topSprite()->fileName(), "halloween/effects/2-top.png");

    scene->addChild(glimmer.get());
    EXPECT_TRUE(glimmer->isScheduled(GlimmerEffect::kChangeKey));
    // A timed switch during the 30 s below would pull the opacity out of the bright range, and an
    // action still running would compete with the one glimHigh() starts.
    glimmer->unscheduleChange();
    glimmer->topSprite()->stopAllActions();

    glimmer->glimHigh();
    EXPECT_TRUE(glimmer->isHigh());
    int lowest = 255, highest = 0;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        frames(1);
        lowest = std::min<int>(lowest, glimmer->topSprite()->opacity());
        highest = std::max<int>(highest, glimmer->topSprite()->opacity());
    }
    EXPECT_GE(lowest, 200);
    EXPECT_LT(lowest, 215);  // it wanders over the whole bright range
    EXPECT_GT(highest, 245);

    // Switching travels down into the dim range and stays there.
    glimmer->switchState(0);
    EXPECT_FALSE(glimmer->isHigh());
    // Taken off again after the switch, so that no timed flip can brighten the glow during the 23
    // s that follow.
    glimmer->unscheduleChange();
    // The longest way down takes (255 - 10) / 130 = 1.9 s, so 3 s leave a margin before the range
    // is checked.
    advance(3.0);  // 255 to 10 at 130 steps a second at the slowest
    for (int frame = 0; frame < 20 * 60; ++frame) {
        frames(1);
        EXPECT_GE(glimmer->topSprite()->opacity(), 10);
        EXPECT_LE(glimmer->topSprite()->opacity(), 35);
    }
}

TEST_F(EffectsTest, TwoQuickTapsFlipTheGlimmerTwiceAndRestartItsTimer) {
    picture("halloween/effects/1-base.png", 120, 120);
    picture("halloween/effects/1-top.png", 120, 120);
    RefPtr<GlimmerEffect> glimmer = GlimmerEffect::create(1);
    glimmer->setPosition(600, 500);
    scene->addChild(glimmer.get());
    // The starting state is not assumed; the checks below are relative to it.
    const bool first = glimmer->isHigh();

    auto tap = [] {
        Director::shared().touchBegan(0, {600, 500});
        frames(1);
        Director::shared().touchEnded(0, {600, 500});
        frames(1);
    };
    tap();
    EXPECT_EQ(glimmer->isHigh(), !first);
    tap();
    EXPECT_EQ(glimmer->isHigh(), first);

    // The restarted timer waits at least 3 s for its first switch, at most 7.
    advance(3.0 - 2 * Director::kFrameSeconds);
    EXPECT_EQ(glimmer->isHigh(), first);
    advance(4.0 + 2 * Director::kFrameSeconds);
    EXPECT_EQ(glimmer->isHigh(), !first);

    // Leaving takes both pictures away; coming back is harmless.
    glimmer->removeFromParent(false);
    EXPECT_EQ(glimmer->childCount(), 0u);
    EXPECT_EQ(glimmer->topSprite(), nullptr);
    scene->addChild(glimmer.get());
    // Longer than the longest wait of 7 s, so a timer that still ran would fire without a top
    // sprite. The direct call after it takes the same path on purpose.
    advance(12.0);
    glimmer->switchState(0);
}

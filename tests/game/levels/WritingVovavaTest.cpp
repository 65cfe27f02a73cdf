/*
 * Follows the writing mascot through its loops by asking which picture a sprite shows at a given
 * second of the game clock. The fixture runs an empty scene, and onStage adds a mascot to it so
 * that its actions and timers advance. Other tests create mascots without a stage to look only at
 * their children, their cached animations or their blink interval. The animation cache is shared
 * state, emptied by the base set-up before each test.
 */
#include <gtest/gtest.h>

#include <set>

#include "LevelTestSupport.h"
#include "engine/resources/Animation.h"
#include "levels/WritingVovava.h"

using engine::Director;

namespace {

class WritingVovavaTest : public LevelTest {
protected:
    // Only the polar pictures are written, so the timed tests use world 1. The other worlds are
    // checked by file name alone.
    void SetUp() override {
        LevelTest::SetUp();
        const std::string dir = "polar/ui/writing-vovava/";
        for (const char* name : {"c-1-1", "c-2-1", "c-2-2", "c-2-3", "c-3-1", "c-3-2", "c-3-3", "c-3-4"})
            picture(dir + name + ".png", 32, 44);
        scene = engine::Scene::create();
        Director::shared().runWithScene(scene);
    }

    WritingVovava* onStage(int world) {
        WritingVovava* mascot = WritingVovava::create(world);
        if (mascot) scene->addChild(mascot);
        return mascot;
    }
    // Steps to `t` seconds after `from` and names the picture the sprite shows.
    std::string shownAt(engine::Sprite* sprite, double from, double t) {
        // Advances to an absolute time rather than by a step, so rounding to whole frames does not
        // add up over the samples. The time asked for must not lie in the past.
        advance(from + t - now());
        return sprite->texture() ? sprite->texture()->name() : std::string();
    }

    engine::Scene* scene = nullptr;
};

TEST_F(WritingVovavaTest, PicturesComeFromTheWorldsFolderAtTheOrigin) {
    struct Case {
        int world;
        const char* folder;
    };
    // World 7 has no folder. The mascot is still created, with paths that begin at "/ui/".
    for (const Case& c : {Case{1, "polar"}, Case{2, "african"}, Case{3, "halloween"}, Case{7, ""}}) {
        SCOPED_TRACE(c.world);
        WritingVovava* mascot = WritingVovava::create(c.world);
        ASSERT_NE(mascot, nullptr);
        const std::string dir = std::string(c.folder) + "/ui/writing-vovava/";
        // The blink sprite is not among these three: it is made at the first blink.
        ASSERT_EQ(mascot->childCount(), 3u);
        EXPECT_EQ(static_cast<engine::Sprite*>(mascot->children()[0])->fileName(), dir + "c-1-1.png");
        EXPECT_EQ(mascot->getWriteSprite()->fileName(), dir + "c-2-1.png");
        EXPECT_EQ(mascot->getLookSprite()->fileName(), dir + "c-3-1.png");
        for (engine::Node* child : mascot->children()) {
            EXPECT_EQ(child->anchorPoint(), engine::Vec2(0, 0));
            EXPECT_EQ(child->position(), engine::Vec2(0, 0));
        }
        EXPECT_EQ(mascot->boundingBox().size.width, 0.0f);
        EXPECT_EQ(mascot->getBlinkSprite(), nullptr);
    }
}

TEST_F(WritingVovavaTest, AnimationsAreCachedPerWorldAndReusedUntilPurged) {
    WritingVovava::create(1);
    engine::Animation* write = engine::AnimationCache::shared().find("write1");
    engine::Animation* look = engine::AnimationCache::shared().find("look1");
    ASSERT_NE(write, nullptr);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(write->frameNames(), (std::vector<std::string>{"polar/ui/writing-vovava/c-2-1.png",
                                                             "polar/ui/writing-vovava/c-2-2.png",
                                                             "polar/ui/writing-vovava/c-2-3.png"}));
    // The look animation ends at c-3-3, because c-3-4 is the blink picture.
    EXPECT_EQ(look->frameNames().back(), "polar/ui/writing-vovava/c-3-3.png");
    EXPECT_FLOAT_EQ(write->delayPerFrame(), 0.1f);

    WritingVovava::create(1);
    EXPECT_EQ(engine::AnimationCache::shared().find("write1"), write);  // reused
    WritingVovava::create(2);
    EXPECT_NE(engine::AnimationCache::shared().find("write2"), nullptr);
    EXPECT_NE(engine::AnimationCache::shared().find("write2"), write);

    engine::AnimationCache::shared().removeAll();
    WritingVovava::create(1);
    // Only presence is checked here. `write` belongs to the purged cache and must not be used any
    // more.
    EXPECT_NE(engine::AnimationCache::shared().find("write1"), nullptr);
}

TEST_F(WritingVovavaTest, WritesAndLooksInRoundsOfSixteenAndAHalfSeconds) {
    WritingVovava* mascot = onStage(1);
    ASSERT_NE(mascot, nullptr);
    frames(1);
    const double t0 = now() - 1.0 / 60;  // the loops took their first step in this frame
    engine::Sprite* pen = mascot->getWriteSprite();
    engine::Sprite* head = mascot->getLookSprite();
    const std::string dir = "polar/ui/writing-vovava/";
    struct Sample {
        engine::Sprite* sprite;
        double t;
        const char* frame;
    };
    // At 0.1 s a frame, 2.65 s is 0.15 s into the burst from 2.5 s and shows the second picture.
    // That burst ends at 4.9 s, and 4.5 s of rest lead to 9.4 s, so 9.65 s shows the third.
    const Sample samples[] = {
        {head, 0.15, "c-3-2"},          // looking up
        {head, 1.0, "c-3-3"},           // holds the top frame 1.5 s
        {pen, 2.4, "c-2-1"},            // resting before the first burst at 2.5 s
        {pen, 2.65, "c-2-2"},           // burst 4 = 2.4 s
        {head, 3.0, "c-3-1"},           // back down after the reverse at 1.8 s
        {pen, 6.0, "c-2-1"},            // resting 4.5 s
        {pen, 9.45, "c-2-1"},           // second burst from 9.4 s
        {pen, 9.65, "c-2-3"},
        {head, 16.65, "c-3-2"},         // the head's round starts again at 16.5 s
        {pen, 17.0, "c-2-1"},           // the pen rests again
        {pen, 16.5 + 2.65, "c-2-2"},    // and the pen's first burst
    };
    for (const Sample& s : samples) {  // in time order
        SCOPED_TRACE(s.t);
        // The clock only runs forward, so a sample added out of order stops here instead of
        // reading a wrong moment.
        ASSERT_GE(t0 + s.t, now());
        EXPECT_EQ(shownAt(s.sprite, t0, s.t), dir + s.frame + ".png");
    }
}

TEST_F(WritingVovavaTest, BlinksFirstAfterOnePointSevenSecondsThenAtItsOwnFixedInterval) {
    WritingVovava* mascot = onStage(1);
    ASSERT_NE(mascot, nullptr);
    const int interval = mascot->blinkIntervalSeconds();
    EXPECT_GE(interval, 4);
    EXPECT_LE(interval, 8);
    const double t0 = now();
    // 1.65 s and then 0.1 s more enclose the first blink at 1.7 s.
    advance(1.65);
    EXPECT_EQ(mascot->getBlinkSprite(), nullptr);
    advance(0.1);
    ASSERT_NE(mascot->getBlinkSprite(), nullptr);
    EXPECT_EQ(mascot->getBlinkSprite()->localZOrder(), 2);
    EXPECT_EQ(mascot->getBlinkSprite()->fileName(), "polar/ui/writing-vovava/c-3-4.png");
    EXPECT_EQ(mascot->getBlinkSprite()->opacity(), 255);
    advance(0.35);
    // The sprite stays after a blink and is only made transparent, so later blinks are read from
    // its opacity.
    EXPECT_EQ(mascot->getBlinkSprite()->opacity(), 0);
    for (int blink = 1; blink <= 3; ++blink) {
        // With an interval of 4 the blinks fall at 5.7, 9.7 and 13.7 s, each checked 0.05 s before
        // and after. Three in a row show that the interval is not drawn anew.
        advance(t0 + 1.7 + blink * interval - 0.05 - now());
        EXPECT_EQ(mascot->getBlinkSprite()->opacity(), 0) << blink;
        advance(0.1);
        EXPECT_EQ(mascot->getBlinkSprite()->opacity(), 255) << blink;
    }

    // Each mascot draws its own interval once, from 4 to 8 s.
    std::set<int> seen;
    // Sixty draws make it very unlikely that one of the five values is missing, and the fixed seed
    // keeps the result the same from run to run.
    for (int i = 0; i < 60; ++i) seen.insert(WritingVovava::create(1)->blinkIntervalSeconds());
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6, 7, 8}));
}

TEST_F(WritingVovavaTest, LeavingTheStagePurgesPicturesNobodyUses) {
    picture("ui/unused.png", 8, 8);
    // Nothing but the cache holds this texture, so the purge is free to drop it.
    ASSERT_NE(engine::TextureCache::shared().addImage("ui/unused.png"), nullptr);
    WritingVovava* mascot = onStage(1);
    frames(1);
    // The mascot is not touched after this, since the scene may have held the last reference to
    // it.
    mascot->removeFromParent();
    EXPECT_EQ(engine::TextureCache::shared().find("ui/unused.png"), nullptr);
    EXPECT_NE(engine::AnimationCache::shared().find("write1"), nullptr);  // animations stay
}

}  // namespace

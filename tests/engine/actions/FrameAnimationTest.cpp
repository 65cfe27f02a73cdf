/*
 * Plays three-picture animations on a sprite and reads back the name of the texture it shows. The
 * fixture builds the pictures and a sprite with its own texture and rectangle, then each test
 * starts a FrameAnimation and steps the stage by counted frames. At 60 frames a second a delay of
 * 0.1 s is six frames, so the checks sit on the frames just before and at a change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionsTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

Texture* picture(const std::string& name) {
    return Texture::createWithPixels(name, 4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255), 1.0f);
}

class FrameAnimationTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        own = picture("own.png");
        frameList = {picture("f0.png"), picture("f1.png"), picture("f2.png")};
        // frameList holds bare pointers, so kept takes a reference to each texture for as long as
        // the fixture lives.
        for (Texture* t : frameList) kept.emplace_back(t);
        sprite = Sprite::createWithTexture(own.get(), {1, 1, 2, 2});
        scene->addChild(sprite);
    }
    std::string shown() const { return sprite->texture() ? sprite->texture()->name() : "none"; }

    RefPtr<Texture> own;
    std::vector<Texture*> frameList;
    std::vector<RefPtr<Texture>> kept;
    Sprite* sprite = nullptr;
};

}  // namespace

TEST_F(FrameAnimationTest, EachFrameShowsForItsDelayThenTheOwnPictureComesBack) {
    Animation* walk = Animation::createWithTextures(frameList, 0.1f, true);
    sprite->runAction(FrameAnimation::create(walk));
    frames(1);
    EXPECT_EQ(shown(), "f0.png");
    frames(4);
    EXPECT_EQ(shown(), "f0.png");
    frames(1);  // 0.1 s
    EXPECT_EQ(shown(), "f1.png");
    frames(6);
    EXPECT_EQ(shown(), "f2.png");
    frames(5);
    EXPECT_EQ(shown(), "f2.png");
    frames(1);  // 0.3 s: done, restored with its own rectangle
    EXPECT_EQ(shown(), "own.png");
    EXPECT_EQ(sprite->textureRect(), Rect(1, 1, 2, 2));
    EXPECT_EQ(sprite->runningActionCount(), 0u);
}

TEST_F(FrameAnimationTest, WithoutRestoreTheLastFrameStaysAndReversePlaysBackwards) {
    Animation* walk = Animation::createWithTextures(frameList, 0.1f, false);
    auto* play = FrameAnimation::create(walk);
    EXPECT_FLOAT_EQ(play->duration(), 0.3f);
    std::vector<std::string> seen;
    sprite->runAction(Sequence::create({play, play->reverse()}));
    for (int i = 0; i < 36; ++i) {
        frames(1);
        // Repeats are folded, so f2, last of the forward run and first of the reverse, is noted
        // once: six delays of 0.1 s give five names in 36 frames.
        if (seen.empty() || seen.back() != shown()) seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"f0.png", "f1.png", "f2.png", "f1.png", "f0.png"}));
    EXPECT_EQ(shown(), "f0.png");
}

TEST_F(FrameAnimationTest, StoppedEarlyItStillRestoresAndOnAPlainNodeItOnlyTakesTime) {
    Action* play = sprite->runAction(FrameAnimation::create(Animation::createWithTextures(frameList, 0.1f, true)));
    frames(8);
    EXPECT_EQ(shown(), "f1.png");
    sprite->stopAction(play);
    EXPECT_EQ(shown(), "own.png");

    bool after = false;
    node->runAction(Sequence::create({FrameAnimation::create(Animation::createWithTextures(frameList, 0.1f, true)),
                                      Call::create([&] { after = true; })}));
    // A plain node has no picture to change, yet the action must still fill its 0.3 s: 17 frames
    // are 0.283 s, and the 18th lets the call-back run.
    frames(17);
    EXPECT_FALSE(after);
    frames(1);
    EXPECT_TRUE(after);
}

/*
 * Shows a mascot made of still pictures laid over each other and brings it to life with frame
 * animations and a timed blink. Entering the stage starts the arm loop, the head loop and the
 * blink timer. Both loops have rounds of 16.5 s, so arm and head keep the same relation in every
 * round. The frames live in the shared animation cache, which leaving the stage purges, so they
 * are looked up by key and rebuilt when absent.
 */
#include "levels/WritingVovava.h"

#include "common/WorldInfo.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"

namespace {

engine::Sprite* stillPicture(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    // Pictures of equal size line up exactly when they all hang from the same corner.
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(0, 0);
    return sprite;
}

// One pass over the frames and back.
engine::Sequence* forthAndBack(engine::Animation* frames) {
    // Three frames of 0.1 s take 0.3 s each way, so one call gives 0.6 s and four repeats give 2.4
    // s.
    engine::FrameAnimation* forth = engine::FrameAnimation::create(frames);
    return engine::Sequence::create({forth, forth->reverse()});
}

}  // namespace

WritingVovava* WritingVovava::create(int world) {
    return engine::makeAutoreleased<WritingVovava>([world](WritingVovava& mascot) {
        if (!mascot.init()) return false;
        mascot.initOptions(world);
        return true;
    });
}

std::string WritingVovava::folder(int world) {
    const WorldInfo* info = WorldInfo::find(world);
    return (info ? info->folder() : std::string("/")) + "ui/writing-vovava/";
}

void WritingVovava::initOptions(int worldId) {
    world = worldId;
    addChild(stillPicture(picture("c-1-1.png")), 0);
    writeSprite = stillPicture(picture("c-2-1.png"));
    addChild(writeSprite, 0);
    lookSprite = stillPicture(picture("c-3-1.png"));
    addChild(lookSprite, 0);
    // The results are dropped on purpose: these calls only fill the cache, so write and look find
    // their frames ready.
    animation(writeKey(world), "c-2-");
    animation(lookKey(world), "c-3-");
    blinkInterval = engine::randomInt(4, 8);
}

// The keys carry the world number, so mascots of different worlds do not get each other's frames.
engine::Animation* WritingVovava::animation(const std::string& key, const std::string& firstFrame) const {
    engine::AnimationCache& cache = engine::AnimationCache::shared();
    if (engine::Animation* cached = cache.find(key)) return cached;
    engine::Animation* made = engine::Animation::createWithFiles(
        {picture(firstFrame + "1.png"), picture(firstFrame + "2.png"), picture(firstFrame + "3.png")}, kFrameSeconds,
        false);
    cache.add(made, key);
    return made;
}

void WritingVovava::write() {
    if (!writeSprite) return;
    engine::Animation* frames = animation(writeKey(world), "c-2-");
    // 2.5 + 2.4 + 4.5 + 2.4 + 3.5 + 1.2 = 16.5 s a round.
    engine::Sequence* round = engine::Sequence::create({
        engine::Delay::create(2.5f),
        engine::Repeat::create(forthAndBack(frames), 4),
        engine::Delay::create(4.5f),
        engine::Repeat::create(forthAndBack(frames), 4),
        engine::Delay::create(3.5f),
        engine::Repeat::create(forthAndBack(frames), 2),
    });
    // 100 rounds of 16.5 s are 1650 s, after which the arm rests.
    writeSprite->runAction(engine::Repeat::create(round, kLoopRepeats));
}

void WritingVovava::look() {
    if (!lookSprite) return;
    engine::Animation* frames = animation(lookKey(world), "c-3-");
    // A running action keeps its own progress, so each step of the sequence needs a fresh one;
    // only the frames are shared.
    auto up = [frames] { return engine::FrameAnimation::create(frames); };
    auto down = [frames] { return engine::FrameAnimation::create(frames)->reverse(); };
    // Six passes of 0.3 s and 14.7 s of waiting: 16.5 s a round.
    engine::Sequence* round = engine::Sequence::create({
        up(), engine::Delay::create(1.5f), down(), engine::Delay::create(2.8f),
        up(), engine::Delay::create(3.5f), down(), engine::Delay::create(2.8f),
        up(), engine::Delay::create(2.5f), down(), engine::Delay::create(1.6f),
    });
    lookSprite->runAction(engine::Repeat::create(round, kLoopRepeats));
}

void WritingVovava::blink(float) {
    if (!blinkSprite) {
        blinkSprite = stillPicture(picture("c-3-4.png"));
        blinkSprite->setOpacity(0);
        addChild(blinkSprite, 2);
    }
    // Fades of zero length switch the closed eyes on and off at once, leaving them visible for 0.3
    // s. The interval is at least 4 s, so one blink is over before the next.
    blinkSprite->runAction(engine::Sequence::create({
        engine::FadeIn::create(0.0f),
        engine::Delay::create(0.3f),
        engine::FadeOut::create(0.0f),
    }));
}

void WritingVovava::onEnter() {
    engine::Sprite::onEnter();
    write();
    look();
    schedule([this](float dt) { blink(dt); }, kBlinkKey, static_cast<float>(blinkInterval), kBlinkRepeats,
             kFirstBlinkSeconds);
}

void WritingVovava::onExit() {
    // The base exit comes first, so that the node has left the stage when the purge looks for
    // unused data.
    engine::Sprite::onExit();
    engine::Director::shared().purgeCachedData();
}

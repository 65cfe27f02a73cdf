/*
 * Builds a card from a face with a cover above it, and shows or hides the face by playing frames
 * on the cover alone. Each of the two fold animations is put together on first use and kept in the
 * shared cache by name, so later cards find it there.
 */
#include "minigames/MemoryCard.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"

MemoryCard* MemoryCard::create(int id) {
    return engine::makeAutoreleased<MemoryCard>([id](MemoryCard& card) {
        // The card must be initialised before initWithCardId adds children to it.
        if (!card.init()) return false;
        card.initWithCardId(id);
        return true;
    });
}

std::string MemoryCard::facePicture(int id) { return "memory/" + std::to_string(id) + ".png"; }

std::string MemoryCard::coverPicture(int k) { return "memory/origami/" + std::to_string(k) + ".png"; }

void MemoryCard::initWithCardId(int id) {
    cardId = id;
    face = engine::Sprite::create(facePicture(id));
    if (face) addChild(face, 1);
    cover = engine::Sprite::create(coverPicture(1));
    if (cover) addChild(cover, 2);
}

engine::Rect MemoryCard::getOverallFrame() const { return cascadeBoundingBox().unionWith(boundingBox()); }

void MemoryCard::open() { runCoverAnimation(kOpenAnimation, true); }

void MemoryCard::close() { runCoverAnimation(kCloseAnimation, false); }

void MemoryCard::runCoverAnimation(const char* name, bool unfolding) {
    if (!cover) return;
    engine::AnimationCache& cache = engine::AnimationCache::shared();
    engine::Animation* animation = cache.find(name);
    if (!animation) {
        std::vector<std::string> frames;
        // Opening runs through folds 1 to 6 and closing through 6 to 1: at i = 2 closing takes 7 -
        // 2 = 5.
        for (int i = 1; i <= kCoverFrames; ++i) frames.push_back(coverPicture(unfolding ? i : kCoverFrames + 1 - i));
        animation = engine::Animation::createWithFiles(frames, kCoverFrameSeconds, false);
        cache.add(animation, name);
    }
    // A fold still running gives way to the new one, which starts from its own first frame.
    cover->stopAllActions();
    cover->runAction(engine::FrameAnimation::create(animation));
}

void MemoryCard::onEnter() { engine::Sprite::onEnter(); }

void MemoryCard::onExit() {
    engine::Sprite::onExit();
    removeAllChildren();
    // The card holds its pictures by plain pointers, so they are cleared once the children are
    // removed; open and close then do nothing.
    cover = nullptr;
    face = nullptr;
}

/*
 * Keeps named animations, each stamped from one counter that rises on every add and every
 * successful find, so the lowest stamp marks the one unused longest. add and setByteLimit both end
 * in keepWithinLimit, which evicts until the total fits or nothing more may go; find and the
 * remove calls leave the limit alone.
 */
#include "engine/resources/AnimationCache.h"

#include <vector>

#include "engine/resources/TextureCache.h"

namespace engine {

AnimationCache& AnimationCache::shared() {
    static AnimationCache instance;
    return instance;
}

void AnimationCache::add(Animation* animation, const std::string& name) {
    if (!animation) return;
    animations_[name] = Entry{animation, ++uses_};
    keepWithinLimit(name);
}

Animation* AnimationCache::find(const std::string& name) {
    auto it = animations_.find(name);
    if (it == animations_.end()) return nullptr;
    it->second.lastUse = ++uses_;
    return it->second.animation.get();
}

void AnimationCache::remove(const std::string& name) { animations_.erase(name); }

void AnimationCache::removeAll() { animations_.clear(); }

void AnimationCache::setByteLimit(std::size_t bytes) {
    byteLimit_ = bytes;
    keepWithinLimit("");
}

std::size_t AnimationCache::bytes() const {
    std::size_t total = 0;
    for (const auto& [name, entry] : animations_) total += entry.animation->pictureBytes();
    return total;
}

void AnimationCache::keepWithinLimit(const std::string& spared) {
    if (byteLimit_ == 0) return;
    std::size_t total = bytes();
    while (total > byteLimit_) {
        auto oldest = animations_.end();
        for (auto it = animations_.begin(); it != animations_.end(); ++it) {
            // A count of 1 is the cache's own reference. The spared name is the one add has just
            // stored, which may have no other holder yet.
            if (it->first == spared || it->second.animation->referenceCount() > 1) continue;  // playing
            if (oldest == animations_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (oldest == animations_.end()) return;
        total -= oldest->second.animation->pictureBytes();
        // Copied before the erase, which drops the last reference and so destroys the animation.
        const std::vector<std::string> frames = oldest->second.animation->frameNames();
        animations_.erase(oldest);
        for (const std::string& frame : frames) TextureCache::shared().removeIfUnused(frame);
    }
}

}  // namespace engine

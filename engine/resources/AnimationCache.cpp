#include "engine/resources/AnimationCache.h"

namespace engine {

AnimationCache& AnimationCache::shared() {
    static AnimationCache instance;
    return instance;
}

void AnimationCache::add(Animation* animation, const std::string& name) {
    if (!animation) return;
    animations_[name] = animation;
}

Animation* AnimationCache::find(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::remove(const std::string& name) { animations_.erase(name); }

void AnimationCache::removeAll() { animations_.clear(); }

}  // namespace engine

/*
 * Builds frame animations from resource names or from ready textures, and adds up the memory their
 * pictures take. Both ways skip null textures, so an animation may end up with fewer frames than
 * asked for, or none.
 */
#include "engine/resources/Animation.h"

#include <set>

#include "engine/resources/TextureCache.h"

namespace engine {

Animation* Animation::createWithFiles(const std::vector<std::string>& names, float delayPerFrame,
                                      bool restoreOriginalFrame) {
    return makeAutoreleased<Animation>([&](Animation& a) {
        a.delayPerFrame_ = delayPerFrame;
        a.restoreOriginalFrame_ = restoreOriginalFrame;
        for (const auto& name : names) {
            // A missing frame is reported by the cache and left out.
            if (Texture* texture = TextureCache::shared().addImage(name)) {
                // Name and texture are added together, so both lists keep the same indices when a
                // frame is skipped.
                a.frames_.emplace_back(texture);
                a.frameNames_.push_back(name);
            }
        }
        return true;
    });
}

Animation* Animation::createWithTextures(const std::vector<Texture*>& frames, float delayPerFrame,
                                         bool restoreOriginalFrame) {
    return makeAutoreleased<Animation>([&](Animation& a) {
        a.delayPerFrame_ = delayPerFrame;
        a.restoreOriginalFrame_ = restoreOriginalFrame;
        for (Texture* texture : frames) {
            if (!texture) continue;
            a.frames_.emplace_back(texture);
            a.frameNames_.push_back(texture->name());
        }
        return true;
    });
}

std::size_t Animation::pictureBytes() const {
    std::set<const Texture*> seen;
    std::size_t bytes = 0;
    // The insert succeeds only the first time a texture is seen. Frames A, B, A count A and B once
    // each, though the duration still counts three frames.
    for (const auto& frame : frames_)
        if (seen.insert(frame.get()).second) bytes += frame->pictureBytes();
    return bytes;
}

}  // namespace engine

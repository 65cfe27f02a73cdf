#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/resources/Animation.h"

namespace engine {

// Named animations shared across scenes. Main thread only.
// With a byte limit, the animations that nothing but the cache holds (none
// is playing) go once their pictures pass it, those used longest ago first,
// and their pictures leave the texture cache with them when nothing else
// shows them; a playing animation is never taken away.
class AnimationCache {
public:
    static AnimationCache& shared();

    // Holds a reference; replaces an animation of the same name.
    void add(Animation* animation, const std::string& name);
    // Counts as a use.
    Animation* find(const std::string& name);
    void remove(const std::string& name);
    void removeAll();
    std::size_t size() const { return animations_.size(); }

    // The pictures' bytes the cached animations may hold (0: no limit).
    void setByteLimit(std::size_t bytes);
    // What the cached animations' pictures hold now.
    std::size_t bytes() const;

private:
    AnimationCache() = default;
    void keepWithinLimit(const std::string& spared);

    struct Entry {
        RefPtr<Animation> animation;
        std::uint64_t lastUse = 0;
    };
    std::map<std::string, Entry> animations_;
    std::uint64_t uses_ = 0;
    std::size_t byteLimit_ = 0;
};

}  // namespace engine

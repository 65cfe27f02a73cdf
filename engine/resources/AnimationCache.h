#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/resources/Animation.h"

namespace engine {

// Named animations shared across scenes. Main thread only.
class AnimationCache {
public:
    static AnimationCache& shared();

    // Holds a reference; replaces an animation of the same name.
    void add(Animation* animation, const std::string& name);
    Animation* find(const std::string& name) const;
    void remove(const std::string& name);
    void removeAll();
    std::size_t size() const { return animations_.size(); }

private:
    AnimationCache() = default;
    std::map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine

/*
 * Numbers fingers through a map and a counter that rewinds once the map is empty.
 */
#include "engine/platform/TouchIds.h"

namespace engine {

std::optional<int> TouchIds::down(std::int64_t finger) {
    if (ids_.count(finger)) return std::nullopt;
    int id = next_++;
    ids_[finger] = id;
    return id;
}

std::optional<int> TouchIds::find(std::int64_t finger) const {
    auto it = ids_.find(finger);
    if (it == ids_.end()) return std::nullopt;
    return it->second;
}

std::optional<int> TouchIds::up(std::int64_t finger) {
    auto it = ids_.find(finger);
    if (it == ids_.end()) return std::nullopt;
    int id = it->second;
    ids_.erase(it);
    // Not sooner: with touches 1 and 2 down, lifting 1 must not let a new finger become 2.
    if (ids_.empty()) next_ = 1;
    return id;
}

}  // namespace engine

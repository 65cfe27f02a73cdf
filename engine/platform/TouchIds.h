#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace engine {

// Touch ids for the fingers a system reports under its own ids: the first
// finger down is touch 1, the next 2, ...; once every finger is up the count
// starts again at 1. (Touch 0 is the mouse.)
class TouchIds {
public:
    // The new touch id; none when that finger is already down.
    std::optional<int> down(std::int64_t finger);
    // The finger's touch id; none when it is not down.
    std::optional<int> find(std::int64_t finger) const;
    // The finger's touch id, forgotten from now on; none when it was not down.
    std::optional<int> up(std::int64_t finger);
    bool anyDown() const { return !ids_.empty(); }

private:
    std::map<std::int64_t, int> ids_;
    int next_ = 1;
};

}  // namespace engine

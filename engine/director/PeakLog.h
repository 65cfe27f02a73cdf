#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace engine {

class Scene;

// Where the game's resident memory reaches a new high and what the texture
// cache holds then: a line each time the high-water mark rises by a MiB, with the
// pictures held, the biggest first. Linux only (reads /proc/self); for
// the play-through's memory report (VOVAVA_PEAK_LOG names the file).
class PeakLog {
public:
    explicit PeakLog(const std::string& path);
    ~PeakLog();
    PeakLog(const PeakLog&) = delete;
    PeakLog& operator=(const PeakLog&) = delete;

    // After a frame: writes a report when the memory passed its highest.
    void frame(const Scene* running, double gameSeconds);

private:
    std::FILE* file_ = nullptr;
    std::size_t highest_ = 0;  // bytes resident at the last report
};

}  // namespace engine

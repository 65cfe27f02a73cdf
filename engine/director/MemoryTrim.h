#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace engine {

// Gives each big block (a decoded picture, a texture's pixels) pages of its
// own, handed back to the system the moment it is freed. By default the line
// between the heap and such blocks moves up to the biggest block freed so far,
// so after the first map's pictures go, the next map's are held in the heap
// and stay there after they go too. Where there is no such line it does nothing.
void keepBigBlocksOffTheHeap();
// The size from which a block gets pages of its own.
constexpr std::size_t kBigBlockBytes = std::size_t{1} << 20;

// Hands the heap's freed memory back to the system on a thread of its own:
// after a scene's pictures go, one pass over the heap takes 8-15 ms, too long
// to fit in the frame that lets them go. Where there is no such pass (or no
// threads, as in a browser) it does nothing.
class MemoryTrim {
public:
    MemoryTrim() = default;
    ~MemoryTrim();
    MemoryTrim(const MemoryTrim&) = delete;
    MemoryTrim& operator=(const MemoryTrim&) = delete;

    // Returns at once; a pass runs soon after (requests made while one is
    // waiting join it). The thread starts with the first request.
    void request();
    // Blocks until no pass is waiting or running; the passes done so far.
    std::size_t waitIdle();

private:
    void loop();
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    bool wanted_ = false, running_ = false, stop_ = false;
    std::size_t done_ = 0;
    std::thread thread_;
};

}  // namespace engine

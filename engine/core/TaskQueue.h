#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work that other threads (HTTP, picture decoding) hand to the main thread.
// The director runs what has arrived once per frame, after the scheduler.
class TaskQueue {
public:
    static TaskQueue& main();

    void post(std::function<void()> task);  // any thread
    // Runs the tasks posted before this call; tasks they post wait for the next run.
    std::size_t runPending();               // main thread only
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace engine

/*
 * Passes tasks between threads through one vector under a mutex and runs them, in posting order,
 * on the thread that calls runPending.
 */
#include "engine/core/TaskQueue.h"

namespace engine {

TaskQueue& TaskQueue::main() {
    // Never destroyed: a worker may still post while the program exits.
    static TaskQueue* queue = new TaskQueue;
    return *queue;
}

void TaskQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t TaskQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the swap is locked: a task that posts would otherwise lock the same non-recursive
        // mutex again.
        batch.swap(tasks_);
    }
    for (auto& task : batch) task();
    return batch.size();
}

std::size_t TaskQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

}  // namespace engine

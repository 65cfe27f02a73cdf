/*
 * A worker thread sleeps on wake_ until request() sets wanted_, runs one pass over the heap with
 * mutex_ released, then counts it and signals idle_, where waitIdle() sleeps. The flags and the
 * count change only under mutex_. Without glibc, request() returns before it starts a thread, so
 * waitIdle() finds nothing pending and returns 0.
 */
#include "engine/director/MemoryTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {
#if defined(__GLIBC__)
constexpr bool kCanTrim = true;
void trimHeap() { malloc_trim(0); }
#else
constexpr bool kCanTrim = false;
void trimHeap() {}
#endif
}  // namespace

void keepBigBlocksOffTheHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kBigBlockBytes));  // a fixed line: it no longer moves
#endif
}

MemoryTrim::~MemoryTrim() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void MemoryTrim::request() {
    if (!kCanTrim) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wanted_ = true;
        if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    }
    wake_.notify_one();
}

std::size_t MemoryTrim::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !wanted_ && !running_; });
    return done_;
}

void MemoryTrim::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return wanted_ || stop_; });
        if (stop_) break;
        // Cleared before the pass, so a request made while it runs sets the flag again and gets
        // another pass.
        wanted_ = false;
        running_ = true;
        lock.unlock();
        trimHeap();
        lock.lock();
        running_ = false;
        ++done_;
        idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace engine

/*
 * Shares one job among a fixed set of threads, with its state under one mutex. run() posts a
 * pointer and raises the generation, each loop() works outside the lock and counts itself off, and
 * the last one wakes run(). Calls to run() must not overlap, since they share the job and the
 * count.
 */
#include "engine/raster/BandPool.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine::raster {

BandPool::BandPool(int bands) : bands_(std::max(1, bands)) {
#ifdef __EMSCRIPTEN__
    bands_ = 1;
#endif
    for (int band = 1; band < bands_; ++band) threads_.emplace_back([this, band] { loop(band); });
}

BandPool::~BandPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int BandPool::defaultBands() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
    // taskset and container limits show in the affinity mask, not in the count of cores.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) cores = CPU_COUNT(&set);
#endif
    return std::clamp(cores, 1, 8);
}

void BandPool::run(const std::function<void(int)>& work) {
    if (bands_ == 1) {
        work(0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_ = &work;
        pending_ = bands_ - 1;
        ++generation_;
    }
    wake_.notify_all();
    work(0);
    std::unique_lock<std::mutex> lock(mutex_);
    // The threads hold only a pointer to the caller's function, so run() must not return before
    // they finish.
    done_.wait(lock, [this] { return pending_ == 0; });
    work_ = nullptr;
}

void BandPool::loop(int band) {
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* work;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Comparing generations means a thread not yet waiting at the notify still sees the
            // job, and none runs it twice.
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            work = work_;
        }
        (*work)(band);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (--pending_ == 0) done_.notify_one();
        }
    }
}

}  // namespace engine::raster

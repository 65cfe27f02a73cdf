/*
 * Runs the jobs on a pool of threads, each claiming the next index from a shared counter until
 * none are left. A job that throws a std::exception is logged and counted while the others go on,
 * and the count is returned after all threads have joined.
 */
#include "JobPool.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <thread>

namespace assetgen {

int runJobs(std::vector<Job>& jobs, unsigned threads, bool verbose) {
    // Reorders the caller's own vector; equal costs keep the order they were added in.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.cost > b.cost; });
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex logMutex;
    auto worker = [&] {
        for (;;) {
            // The atomic step hands each index to exactly one thread.
            size_t i = next.fetch_add(1);
            if (i >= jobs.size()) return;
            try {
                jobs[i].run();
                if (verbose) {
                    std::lock_guard<std::mutex> lock(logMutex);
                    std::fprintf(stderr, "assetgen: %s\n", jobs[i].label.c_str());
                }
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(logMutex);
                std::fprintf(stderr, "assetgen: %s FAILED: %s\n", jobs[i].label.c_str(), e.what());
                ++failures;
            }
        }
    };
    std::vector<std::thread> pool;
    // A thread count of zero still starts one worker.
    for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    return failures;
}

}  // namespace assetgen

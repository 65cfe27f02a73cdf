#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::raster {

// Threads kept for a renderer's life that draw a frame's bands side by side:
// run(f) calls f(band) once for each band, the caller's thread taking band 0,
// and returns when every band is done.
class BandPool {
public:
    // `bands` at least 1; a web page (no threads) always draws one.
    explicit BandPool(int bands);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    int bands() const { return bands_; }
    void run(const std::function<void(int band)>& work);

    // About as many bands as the cores this process may run on, at most 8.
    static int defaultBands();

private:
    void loop(int band);

    int bands_ = 1;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* work_ = nullptr;
    std::uint64_t generation_ = 0;
    int pending_ = 0;
    bool stop_ = false;
};

}  // namespace engine::raster

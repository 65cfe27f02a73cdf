#include "engine/platform/PictureHandIn.h"

#include "engine/core/TaskQueue.h"

namespace engine {

void PictureHandIn::add(Done done, std::optional<ImagePixels> pixels) {
    bytes_ += pixels ? pixels->rgba.size() : 0;
    items_.push_back({std::move(done), std::move(pixels)});
    if (posted_) return;
    posted_ = true;
    queue_.post([this] { run(); });
}

void PictureHandIn::run() {
    posted_ = false;
    std::size_t taken = 0;
    while (!items_.empty() && (taken == 0 || taken < bytesPerRun_)) {
        Item item = std::move(items_.front());
        items_.pop_front();
        // At least one picture a run, however large; an undecodable one goes with the next.
        const std::size_t bytes = item.pixels ? item.pixels->rgba.size() : 0;
        taken += bytes;
        bytes_ -= bytes;
        item.done(std::move(item.pixels));
    }
    if (!items_.empty() && !posted_) {
        posted_ = true;
        queue_.post([this] { run(); });  // tasks posted in a run wait for the next
    }
}

}  // namespace engine

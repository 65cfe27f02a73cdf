/*
 * Queues big pictures and cuts them band by band in tasks on the queue, oldest first, within a
 * byte allowance that newFrame refills. Each add or unfinished run posts the next run, with at
 * most one pending, and a picture whose last band is cut leaves the list and goes to its callback.
 * finishNow takes a picture out early and returns the result instead.
 */
#include "engine/resources/TileCuts.h"

#include <algorithm>

#include "engine/core/TaskQueue.h"

namespace engine {

void TileCuts::add(std::string key, ImagePixels pixels, Done done) {
    const int width = pixels.width, height = pixels.height;
    TileCutter cutter(width, height, std::move(pixels.rgba));
    // The cutter owns the pixels now; the item keeps only the size, which pixelBytes still counts.
    pixels.rgba.clear();
    items_.push_back({std::move(key), std::move(pixels), std::move(cutter), std::move(done)});
    post();
}

bool TileCuts::has(const std::string& key) const {
    return std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.key == key; });
}

TileCuts::Cut TileCuts::finish(Item& item) {
    while (!item.cutter.done()) item.cutter.cutBand();
    Cut cut{item.cutter.takeTiles(), std::move(item.whole)};
    cut.whole.rgba = item.cutter.takePixels();
    return cut;
}

std::optional<TileCuts::Cut> TileCuts::finishNow(const std::string& key) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.key == key; });
    if (it == items_.end()) return std::nullopt;
    Cut cut = finish(*it);
    items_.erase(it);
    return cut;
}

std::size_t TileCuts::pixelBytes() const {
    std::size_t bytes = 0;
    for (const Item& i : items_) bytes += static_cast<std::size_t>(i.whole.width) * i.whole.height * 4;
    return bytes;
}

void TileCuts::post() {
    if (posted_ || items_.empty()) return;
    posted_ = true;
    queue_.post([this] { run(); });  // tasks posted in a run wait for the next
}

void TileCuts::newFrame() {
    frameLeft_ = bytesPerFrame_;
    cutThisFrame_ = false;
}

void TileCuts::run() {
    // Cleared first, so that an add made from a callback below can post the next run.
    posted_ = false;
    while (!items_.empty()) {
        Item& item = items_.front();
        while (!item.cutter.done() && (!cutThisFrame_ || item.cutter.bandBytes() <= frameLeft_)) {
            // The subtraction stops at zero because the first band of a frame may exceed the
            // allowance. With 4 MiB and bands of 3 MiB, one band leaves 1 MiB and the second
            // waits.
            frameLeft_ -= std::min(frameLeft_, item.cutter.bandBytes());
            cutThisFrame_ = true;
            item.cutter.cutBand();
        }
        if (!item.cutter.done()) break;
        // Taken off the list before its callback runs, since the callback may change the list.
        Item done = std::move(item);
        items_.pop_front();
        // The picture is handed on in the run that cuts its last band; `done`
        // may add pictures or take others now.
        done.done(finish(done));
    }
    post();
}

}  // namespace engine

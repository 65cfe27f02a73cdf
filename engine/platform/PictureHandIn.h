#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>

#include "engine/resources/Image.h"

namespace engine {

class TaskQueue;

// Decoded pictures handed to the game a frame's worth at a time. A web page's
// decoder sends a map's pictures back far faster than they can be uploaded,
// and each one handed in is cut into tiles in the frame that takes it: so a
// run of the task queue (one a frame) takes about `bytesPerRun` of pixels, at
// least one picture, in the order they came; the rest wait for the next runs.
class PictureHandIn {
public:
    using Done = std::function<void(std::optional<ImagePixels>)>;

    PictureHandIn(TaskQueue& queue, std::size_t bytesPerRun) : queue_(queue), bytesPerRun_(bytesPerRun) {}
    PictureHandIn(const PictureHandIn&) = delete;
    PictureHandIn& operator=(const PictureHandIn&) = delete;

    // No pixels: a picture that could not be decoded (it costs nothing).
    void add(Done done, std::optional<ImagePixels> pixels);
    std::size_t waiting() const { return items_.size(); }
    std::size_t bytes() const { return bytes_; }  // of the pictures waiting

private:
    struct Item {
        Done done;
        std::optional<ImagePixels> pixels;
    };
    void run();

    TaskQueue& queue_;
    std::size_t bytesPerRun_;
    std::deque<Item> items_;
    std::size_t bytes_ = 0;
    bool posted_ = false;
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/render/PictureTiles.h"
#include "engine/resources/Image.h"

namespace engine {

class TaskQueue;

// Big pictures cut into tiles a few bands a frame, where the cut runs on the
// thread that draws (a web page): the runs of the task queue in one frame
// (one a step; a late frame has several) cut at most `bytesPerFrame` of the
// pictures' rows between them, at least one band a frame, oldest picture
// first, and a picture is handed on only once its last band is cut. The
// frames say when the next one begins (newFrame).
class TileCuts {
public:
    struct Cut {
        TiledPixels tiles;
        ImagePixels whole;  // the picture's own pixels, given back
    };
    using Done = std::function<void(Cut)>;

    TileCuts(TaskQueue& queue, std::size_t bytesPerFrame)
        : queue_(queue), bytesPerFrame_(bytesPerFrame), frameLeft_(bytesPerFrame) {}
    TileCuts(const TileCuts&) = delete;
    TileCuts& operator=(const TileCuts&) = delete;

    void add(std::string key, ImagePixels pixels, Done done);
    bool has(const std::string& key) const;
    // Cuts what is left of this picture now, for a frame that cannot wait;
    // its `done` is not called. Nothing when it is not here.
    std::optional<Cut> finishNow(const std::string& key);
    std::size_t waiting() const { return items_.size(); }
    // The decoded bytes of the pictures still here.
    std::size_t pixelBytes() const;
    // The next runs belong to a new frame, with its own bytes to cut.
    void newFrame();

private:
    struct Item {
        std::string key;
        ImagePixels whole;  // its size; the pixels are the cutter's meanwhile
        TileCutter cutter;
        Done done;
    };
    static Cut finish(Item& item);
    void post();
    void run();

    TaskQueue& queue_;
    std::size_t bytesPerFrame_;
    std::size_t frameLeft_;      // of this frame's bytes
    bool cutThisFrame_ = false;  // a band is cut in every frame, however large
    std::deque<Item> items_;
    bool posted_ = false;
};

}  // namespace engine

#pragma once

#include <deque>

#include "engine/video/VideoFrame.h"

namespace engine {

// The frames a decoder elsewhere (the page's video worker) hands back ahead of
// need: it is asked for at most `capacity` frames beyond those shown, so a
// clip never sits whole in memory however fast it decodes.
class VideoFrameQueue {
public:
    explicit VideoFrameQueue(int capacity) : capacity_(capacity) {}

    // How many more frames to ask the decoder for now; they count as asked.
    int ask();
    // Room for a frame that was asked for, at the back; null for one that was not.
    VideoFrame* arrive();
    // The oldest frame in, or null.
    VideoFrame* front() { return frames_.empty() ? nullptr : &frames_.front(); }
    void pop();

    int held() const { return static_cast<int>(frames_.size()); }
    int asked() const { return asked_; }

private:
    int capacity_;
    int asked_ = 0;  // asked for and not in yet
    std::deque<VideoFrame> frames_;
};

}  // namespace engine

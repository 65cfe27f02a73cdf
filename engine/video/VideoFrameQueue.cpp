/*
 * Counts frames requested and frames held together against one capacity.
 */
#include "engine/video/VideoFrameQueue.h"

namespace engine {

int VideoFrameQueue::ask() {
    // Capacity 4 with 1 asked and 2 held leaves 1.
    const int more = capacity_ - asked_ - held();
    if (more <= 0) return 0;
    asked_ += more;
    return more;
}

VideoFrame* VideoFrameQueue::arrive() {
    if (asked_ <= 0) return nullptr;
    --asked_;
    frames_.emplace_back();
    return &frames_.back();
}

void VideoFrameQueue::pop() {
    if (!frames_.empty()) frames_.pop_front();
}

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/video/VideoFrame.h"

namespace engine {

// Reads the video stream of a file (mp4 and whatever else FFmpeg opens) frame
// by frame. Every frame comes out, the decoder's last buffered ones included.
class VideoDecoder {
public:
    // Null when the file cannot be opened or holds no decodable video.
    static std::unique_ptr<VideoDecoder> open(const std::string& path);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // The next frame in display order; false at the end or on a read error.
    bool next(VideoFrame& frame);
    bool atEnd() const { return finished_; }
    bool failed() const { return failed_; }

    int width() const;
    int height() const;
    // Time one frame stays on screen (from the stream's frame rate).
    double frameDuration() const { return frameDuration_; }

private:
    VideoDecoder() = default;
    bool receive(VideoFrame& frame);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    double frameDuration_ = 1.0 / 25.0;
    double lastPts_ = -1.0;
    bool draining_ = false;
    bool finished_ = false;
    bool failed_ = false;
};

}  // namespace engine

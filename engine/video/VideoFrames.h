#pragma once

#include <memory>
#include <string>

#include "engine/video/VideoFrame.h"

namespace engine {

// A clip's frames in display order, decoded by the build's backend: on the
// desktop the decoder itself, on demand; in the web page a worker, a few
// frames ahead, so that the page's frames never wait for a picture.
class VideoFrames {
public:
    // Null when the clip cannot be opened at all. A backend that opens it
    // elsewhere may still fail later: ended() with failed().
    static std::unique_ptr<VideoFrames> open(const std::string& path);
    virtual ~VideoFrames() = default;

    // The next frame once it is decoded; null while it is on its way and at the end.
    virtual VideoFrame* front() = 0;
    // Done with front(): the next one may be decoded.
    virtual void pop() = 0;
    // No frame will come any more: the clip's end, or a failed decode.
    virtual bool ended() const = 0;
    virtual bool failed() const = 0;
    // Time one frame stays on screen; known by the time the first frame is.
    virtual double frameDuration() const = 0;
};

}  // namespace engine

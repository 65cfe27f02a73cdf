#pragma once

#include <memory>
#include <string>

#include "engine/video/VideoFrame.h"

namespace engine {

// A clip's frames in display order, decoded by the build's backend a few
// frames ahead elsewhere (the desktop: a thread of its own; the web page: a
// worker), so that a frame of the game never waits for a picture.
class VideoFrames {
public:
    // Null when the clip cannot be opened at all. A backend that opens it
    // elsewhere may still fail later: ended() with failed().
    static std::unique_ptr<VideoFrames> open(const std::string& path);
    // Where the backend can choose: false decodes each frame when it is asked
    // for, on the caller's thread, so a headless run shows the same pictures
    // at the same steps whatever the machine's speed. The default; a window
    // turns it on. The web page's worker always decodes ahead.
    static void setDecodesAhead(bool ahead);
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

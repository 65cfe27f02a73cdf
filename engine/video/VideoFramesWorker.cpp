#include <emscripten.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/video/VideoFrameQueue.h"
#include "engine/video/VideoFrames.h"

namespace engine {

namespace {

// Frames decoded ahead: enough to ride over a slow frame of the page, few
// enough that little waits in memory (a 1280 x 720 picture is 3.5 MiB).
constexpr int kFramesAhead = 3;

class WorkerFrames;

// Main thread only: the page's answers find their clip by its number.
std::map<int, WorkerFrames*>& openClips() {
    static std::map<int, WorkerFrames*> clips;
    return clips;
}

// The web page's frames: the page's video worker (web/page/video.js) decodes
// the clip and sends each picture back, no more than the queue has room for.
class WorkerFrames : public VideoFrames {
public:
    explicit WorkerFrames(int id) : id_(id), queue_(kFramesAhead) { openClips()[id_] = this; }
    ~WorkerFrames() override {
        openClips().erase(id_);
        EM_ASM({ Module.vovavaVideoClose($0); }, id_);
    }

    VideoFrame* front() override { return queue_.front(); }
    void pop() override {
        queue_.pop();
        askMore();
    }
    bool ended() const override { return ended_ && queue_.held() == 0; }
    bool failed() const override { return failed_; }
    double frameDuration() const override { return frameDuration_; }

    void askMore() {
        if (ended_) return;
        const int more = queue_.ask();
        if (more > 0) EM_ASM({ Module.vovavaVideoMore($0, $1); }, id_, more);
    }
    void opened(double frameDuration) {
        if (frameDuration > 0.0) frameDuration_ = frameDuration;
    }
    std::uint8_t* frameBuffer(int width, int height, double pts) {
        if (ended_ || width <= 0 || height <= 0) return nullptr;
        VideoFrame* frame = queue_.arrive();
        if (!frame) return nullptr;
        frame->width = width;
        frame->height = height;
        frame->pts = pts;
        frame->rgba.resize(static_cast<std::size_t>(width) * height * 4);
        return frame->rgba.data();
    }
    void finished(bool failed) {
        if (failed) logf("video", "the page's video worker could not decode the clip");
        ended_ = true;
        failed_ = failed;
    }

private:
    int id_;
    VideoFrameQueue queue_;
    double frameDuration_ = 1.0 / 25.0;
    bool ended_ = false;
    bool failed_ = false;
};

WorkerFrames* clip(int id) {
    auto it = openClips().find(id);
    return it == openClips().end() ? nullptr : it->second;
}

}  // namespace

// The worker is the page's only way: it always decodes ahead.
void VideoFrames::setDecodesAhead(bool) {}

std::unique_ptr<VideoFrames> VideoFrames::open(const std::string& path) {
    static int lastId = 0;
    const int id = ++lastId;
    // The page reads the file out of the page's file system and hands it to a worker.
    if (!EM_ASM_INT({ return Module.vovavaVideoOpen($0, UTF8ToString($1)) ? 1 : 0; }, id, path.c_str())) {
        logf("video", "cannot open %s", path.c_str());
        return nullptr;
    }
    auto frames = std::make_unique<WorkerFrames>(id);
    frames->askMore();
    return frames;
}

}  // namespace engine

// The page's video worker, through web/glue.js.
extern "C" EMSCRIPTEN_KEEPALIVE void vovava_video_opened(int id, double frameDuration) {
    if (engine::WorkerFrames* c = engine::clip(id)) c->opened(frameDuration);
}

// Where a decoded picture's RGBA rows go, or null when the clip is gone or asked for no more.
extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t* vovava_video_frame(int id, int width, int height, double pts) {
    engine::WorkerFrames* c = engine::clip(id);
    return c ? c->frameBuffer(width, height, pts) : nullptr;
}

extern "C" EMSCRIPTEN_KEEPALIVE void vovava_video_ended(int id, int failed) {
    if (engine::WorkerFrames* c = engine::clip(id)) c->finished(failed != 0);
}

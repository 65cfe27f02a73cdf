#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoFrames.h"

namespace engine {

namespace {

// Frames decoded ahead: enough to ride over a slow frame of the game, few
// enough that little waits in memory (a 1280 x 720 picture is 3.5 MiB).
constexpr std::size_t kFramesAhead = 3;

bool& decodesAhead() {
    static bool ahead = false;
    return ahead;
}

// Decoded on the spot, one held until it is shown.
class DecodedInStep : public VideoFrames {
public:
    explicit DecodedInStep(std::unique_ptr<VideoDecoder> decoder) : decoder_(std::move(decoder)) {}

    VideoFrame* front() override {
        if (!have_ && !decoder_->atEnd() && !decoder_->failed()) have_ = decoder_->next(frame_);
        return have_ ? &frame_ : nullptr;
    }
    void pop() override { have_ = false; }
    bool ended() const override { return !have_ && (decoder_->atEnd() || decoder_->failed()); }
    bool failed() const override { return decoder_->failed(); }
    double frameDuration() const override { return decoder_->frameDuration(); }

private:
    std::unique_ptr<VideoDecoder> decoder_;
    VideoFrame frame_;
    bool have_ = false;
};

// Opened and decoded on a thread of its own, at most kFramesAhead frames
// beyond the one shown. The game's thread only takes and drops frames at the
// front; the decoder's only adds at the back (a deque keeps the front where
// it is), both under the lock.
class DecodedAhead : public VideoFrames {
public:
    explicit DecodedAhead(std::string path) : thread_([this, path = std::move(path)] { run(path); }) {}
    ~DecodedAhead() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        room_.notify_all();
        thread_.join();
    }

    VideoFrame* front() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return frames_.empty() ? nullptr : &frames_.front();
    }
    void pop() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!frames_.empty()) frames_.pop_front();
        }
        room_.notify_all();
    }
    bool ended() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return ended_ && frames_.empty();
    }
    bool failed() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return failed_;
    }
    double frameDuration() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return frameDuration_;
    }

private:
    void run(const std::string& path) {
        std::unique_ptr<VideoDecoder> decoder = VideoDecoder::open(path);
        if (!decoder) {  // it said why
            finish(true);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            frameDuration_ = decoder->frameDuration();
        }
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                room_.wait(lock, [this] { return quit_ || frames_.size() < kFramesAhead; });
                if (quit_) return;
            }
            VideoFrame frame;
            if (!decoder->next(frame)) {
                finish(decoder->failed());
                return;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            frames_.push_back(std::move(frame));
        }
    }
    void finish(bool failed) {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        failed_ = failed;
    }

    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::deque<VideoFrame> frames_;
    double frameDuration_ = 1.0 / 25.0;
    bool ended_ = false;
    bool failed_ = false;
    bool quit_ = false;
    std::thread thread_;  // last: it starts once everything above is made
};

}  // namespace

void VideoFrames::setDecodesAhead(bool ahead) { decodesAhead() = ahead; }

std::unique_ptr<VideoFrames> VideoFrames::open(const std::string& path) {
    if (decodesAhead()) return std::make_unique<DecodedAhead>(path);
    std::unique_ptr<VideoDecoder> decoder = VideoDecoder::open(path);
    if (!decoder) return nullptr;
    return std::make_unique<DecodedInStep>(std::move(decoder));
}

}  // namespace engine

#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoFrames.h"

namespace engine {

namespace {

// The desktop's frames: decoded on the spot, one held until it is shown.
class DecodedFrames : public VideoFrames {
public:
    explicit DecodedFrames(std::unique_ptr<VideoDecoder> decoder) : decoder_(std::move(decoder)) {}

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

}  // namespace

std::unique_ptr<VideoFrames> VideoFrames::open(const std::string& path) {
    std::unique_ptr<VideoDecoder> decoder = VideoDecoder::open(path);
    if (!decoder) return nullptr;
    return std::make_unique<DecodedFrames>(std::move(decoder));
}

}  // namespace engine

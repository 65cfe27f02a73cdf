/*
 * Reads a file's packets with FFmpeg, decodes its best video stream and converts each picture to
 * RGBA. open() builds the whole chain or returns null; next() then alternates between taking a
 * picture through receive() and feeding one more packet, until reading ends and the codec is
 * drained. The FFmpeg objects live in Impl, while draining_, finished_ and failed_ carry the state
 * from one call to the next.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kTag = "video";
}

struct VideoDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    double timeBase = 0.0;
    std::int64_t startTime = 0;

    // Also runs when open() gives up halfway, as each of these calls accepts a pointer that is
    // still null.
    ~Impl() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

std::unique_ptr<VideoDecoder> VideoDecoder::open(const std::string& path) {
    // FFmpeg's own chatter (format guesses) would drown the game's log.
    av_log_set_level(AV_LOG_ERROR);
    std::unique_ptr<VideoDecoder> decoder(new VideoDecoder());
    decoder->impl_ = std::make_unique<Impl>();
    Impl& d = *decoder->impl_;
    if (avformat_open_input(&d.format, path.c_str(), nullptr, nullptr) < 0) {
        logf(kTag, "cannot open %s", path.c_str());
        return nullptr;
    }
    if (avformat_find_stream_info(d.format, nullptr) < 0) {
        logf(kTag, "no stream info in %s", path.c_str());
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d.stream < 0 || !codec) {
        logf(kTag, "no video stream in %s", path.c_str());
        return nullptr;
    }
    AVStream* stream = d.format->streams[d.stream];
    d.codec = avcodec_alloc_context3(codec);
    if (!d.codec || avcodec_parameters_to_context(d.codec, stream->codecpar) < 0 ||
        avcodec_open2(d.codec, codec, nullptr) < 0 || d.codec->width <= 0 || d.codec->height <= 0) {
        logf(kTag, "cannot decode the video of %s", path.c_str());
        return nullptr;
    }
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
    if (!d.packet || !d.frame) return nullptr;
    d.timeBase = av_q2d(stream->time_base);
    d.startTime = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    // The average rate wins when known. Its inverse is the frame time: 30000/1001 gives about
    // 0.0334 s. With neither rate usable, the default of 1/25 s stays.
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) decoder->frameDuration_ = av_q2d(av_inv_q(rate));
    return decoder;
}

VideoDecoder::~VideoDecoder() = default;

int VideoDecoder::width() const { return impl_->codec->width; }
int VideoDecoder::height() const { return impl_->codec->height; }

bool VideoDecoder::receive(VideoFrame& out) {
    Impl& d = *impl_;
    // A nonzero result only means no picture now; next() decides by draining_ whether to feed a
    // packet or finish.
    if (avcodec_receive_frame(d.codec, d.frame) != 0) return false;
    int w = d.frame->width, h = d.frame->height;
    // Reused while size and pixel format stay the same, rebuilt when either changes mid-stream.
    d.scaler = sws_getCachedContext(d.scaler, w, h, static_cast<AVPixelFormat>(d.frame->format), w, h,
                                    AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.scaler) {
        av_frame_unref(d.frame);
        failed_ = true;
        return false;
    }
    out.width = w;
    out.height = h;
    // The cast comes first so that the product is not computed in int.
    out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    std::uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, h, planes, strides);
    // With a time base of 1/90000 and a start of 9000, a timestamp of 12600 becomes 3600/90000 =
    // 0.04 s.
    std::int64_t ts = d.frame->best_effort_timestamp;
    // A frame without a time follows the one before it.
    double pts = ts == AV_NOPTS_VALUE ? lastPts_ + frameDuration_ : (ts - d.startTime) * d.timeBase;
    // lastPts_ starts at -1, so a first frame without a time would land at -0.96 (25 frames a
    // second); it shows at 0.
    if (pts < 0.0) pts = 0.0;
    out.pts = pts;
    lastPts_ = pts;
    av_frame_unref(d.frame);
    return true;
}

bool VideoDecoder::next(VideoFrame& out) {
    if (finished_ || failed_) return false;
    Impl& d = *impl_;
    for (;;) {
        // Pictures are taken before feeding, since one packet may yield none or several.
        if (receive(out)) return true;
        if (failed_) return false;
        if (draining_) {
            finished_ = true;
            return false;
        }
        int read = av_read_frame(d.format, d.packet);
        if (read < 0) {
            // End of file: flush, or the frames still inside the decoder are lost.
            avcodec_send_packet(d.codec, nullptr);
            draining_ = true;
            continue;
        }
        if (d.packet->stream_index == d.stream) {
            int sent = avcodec_send_packet(d.codec, d.packet);
            // A damaged packet does not end the clip; reading goes on with the next.
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                av_packet_unref(d.packet);
                logf(kTag, "decoding failed");
                failed_ = true;
                return false;
            }
        }
        // Packets of other streams, such as sound, are released here too.
        av_packet_unref(d.packet);
    }
}

}  // namespace engine

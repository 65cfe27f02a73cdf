// The page's video worker's own small module (web/page/video.js loads it):
// the engine's FFmpeg decoder (VideoDecoder) on a clip the worker was handed,
// a frame at a time, so that none of the decoding runs on the page's main thread.
#include <emscripten.h>

#include <memory>

#include "engine/video/VideoDecoder.h"

namespace {
std::unique_ptr<engine::VideoDecoder> decoder;
engine::VideoFrame frame;
}  // namespace

extern "C" {

// 1 when the file holds a video it can decode.
EMSCRIPTEN_KEEPALIVE int vovava_worker_open(const char* path) {
    decoder = engine::VideoDecoder::open(path);
    return decoder ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double vovava_worker_frame_duration() { return decoder ? decoder->frameDuration() : 0.0; }

// 1 with the next frame in place; 0 at the end, -1 when decoding failed.
EMSCRIPTEN_KEEPALIVE int vovava_worker_next() {
    if (!decoder) return -1;
    if (decoder->next(frame)) return 1;
    return decoder->failed() ? -1 : 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* vovava_worker_pixels() { return frame.rgba.data(); }
EMSCRIPTEN_KEEPALIVE int vovava_worker_width() { return frame.width; }
EMSCRIPTEN_KEEPALIVE int vovava_worker_height() { return frame.height; }
EMSCRIPTEN_KEEPALIVE double vovava_worker_pts() { return frame.pts; }

}  // extern "C"

int main() { return 0; }

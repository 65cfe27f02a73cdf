// Pictures in a web page: the browser's own decoder, in a worker of the page
// (web/glue.js), so that a large picture never holds up a frame.
#include <emscripten.h>

#include <cstdlib>
#include <map>

#include "engine/core/TaskQueue.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PictureDecoder.h"

namespace engine {

namespace {
// Asked for and not yet back, by the number the page was given.
std::map<int, PictureDecoder::Done>& waiting() {
    static std::map<int, PictureDecoder::Done> callbacks;
    return callbacks;
}
int g_nextId = 1;
}  // namespace

struct PictureDecoder::Impl {};

PictureDecoder& PictureDecoder::shared() {
    static PictureDecoder decoder;
    return decoder;
}

PictureDecoder::PictureDecoder() : impl_(std::make_unique<Impl>()) { TaskQueue::main(); }

PictureDecoder::~PictureDecoder() = default;

void PictureDecoder::decode(const std::string& fullPath, Done done) {
    auto bytes = FileUtils::readFile(fullPath);
    if (!bytes || bytes->empty()) {
        TaskQueue::main().post([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    const int id = g_nextId++;
    waiting()[id] = std::move(done);
    // The page copies the bytes before this call returns.
    EM_ASM({ Module.vovavaDecode($0, HEAPU8.subarray($1, $1 + $2)); }, id, bytes->data(),
           static_cast<int>(bytes->size()));
}

}  // namespace engine

// The page hands back the pixels it decoded into memory it allocated (null:
// the picture could not be decoded); they are copied and freed here.
extern "C" EMSCRIPTEN_KEEPALIVE void vovava_decoded(int id, std::uint8_t* rgba, int width, int height) {
    auto& callbacks = engine::waiting();
    auto it = callbacks.find(id);
    if (it == callbacks.end()) {
        std::free(rgba);
        return;
    }
    engine::PictureDecoder::Done done = std::move(it->second);
    callbacks.erase(it);
    std::optional<engine::ImagePixels> pixels;
    if (rgba && width > 0 && height > 0) {
        pixels.emplace();
        pixels->width = width;
        pixels->height = height;
        pixels->rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    }
    std::free(rgba);
    // Frames see it at their main-thread step, as on the desktop.
    engine::TaskQueue::main().post([done = std::move(done), pixels = std::move(pixels)]() mutable {
        done(std::move(pixels));
    });
}

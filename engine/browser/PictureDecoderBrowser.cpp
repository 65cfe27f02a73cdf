// Pictures in a web page: the browser's own decoder, in a worker of the page
// (web/glue.js), so that a large picture never holds up a frame.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/TaskQueue.h"
#include "engine/director/Director.h"
#include "engine/platform/PictureHandIn.h"
#include "engine/resources/DecodeAhead.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PictureDecoder.h"
#include "engine/resources/TextureCache.h"

extern "C" void vovava_decoded(int id, int ok);

namespace engine {

namespace {
// Asked for and not yet back, by the number the page was given; the pixels
// once the page has room for them.
struct Asked {
    PictureDecoder::Done done;
    std::optional<ImagePixels> pixels;
    std::size_t expectedBytes = 0;
};
std::map<int, Asked>& waiting() {
    static std::map<int, Asked> asked;
    return asked;
}
int g_nextId = 1;
// Twice the widest picture of the game: a size the page says is larger is
// refused, not allocated.
constexpr int kLargestSide = 8192;

// The frames take the pictures in as fast as they are uploaded.
PictureHandIn& handIn() {
    static PictureHandIn pictures(TaskQueue::main(), Director::kUploadBytesPerFrame);
    return pictures;
}

// The page is asked for pictures only as far ahead of the uploads as the
// director allows (see DecodeAhead).
DecodeAhead& ahead() {
    static DecodeAhead pacing;
    return pacing;
}
bool g_pumpPosted = false;

void pump() {
    TextureCache& cache = TextureCache::shared();
    ahead().pump(cache.heldPixelBytes() + handIn().bytes(), cache.decodeAhead());
    // Still waiting: the uploads make room frame by frame.
    if (ahead().waiting() > 0 && !g_pumpPosted) {
        g_pumpPosted = true;
        TaskQueue::main().post([] {
            g_pumpPosted = false;
            pump();
        });
    }
}

std::size_t expectedBytes(const std::string& fullPath) {
    unsigned char head[24];
    std::FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return 0;
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return pngDecodedBytes(head, got);
}

void send(int id, const std::string& fullPath) {
    auto bytes = FileUtils::readFile(fullPath);
    if (!bytes || bytes->empty()) {
        // Not there (or gone meanwhile): given up like a picture that cannot be decoded.
        TaskQueue::main().post([id] { vovava_decoded(id, 0); });
        return;
    }
    // The page copies the bytes before this call returns.
    EM_ASM({ Module.vovavaDecode($0, HEAPU8.subarray($1, $1 + $2)); }, id, bytes->data(),
           static_cast<int>(bytes->size()));
}
}  // namespace

struct PictureDecoder::Impl {};

PictureDecoder& PictureDecoder::shared() {
    static PictureDecoder decoder;
    return decoder;
}

PictureDecoder::PictureDecoder() : impl_(std::make_unique<Impl>()) { TaskQueue::main(); }

PictureDecoder::~PictureDecoder() = default;

void PictureDecoder::decode(const std::string& fullPath, Done done) {
    const int id = g_nextId++;
    Asked& asked = waiting()[id];
    asked.done = std::move(done);
    asked.expectedBytes = expectedBytes(fullPath);
    ahead().ask(asked.expectedBytes, [id, fullPath] { send(id, fullPath); });
    pump();
}

}  // namespace engine

// The page asks where a decoded picture's rows go (null: nowhere, a picture
// nobody waits for or of an impossible size) and copies them straight there,
// the one copy into the game's memory; then says it is done (0: no pixels).
extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t* vovava_decode_buffer(int id, int width, int height) {
    auto it = engine::waiting().find(id);
    if (it == engine::waiting().end() || width <= 0 || height <= 0 || width > engine::kLargestSide ||
        height > engine::kLargestSide) {
        return nullptr;
    }
    engine::ImagePixels& pixels = it->second.pixels.emplace();
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    return pixels.rgba.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void vovava_decoded(int id, int ok) {
    auto& asked = engine::waiting();
    auto it = asked.find(id);
    if (it == asked.end()) return;
    engine::Asked done = std::move(it->second);
    asked.erase(it);
    if (!ok) done.pixels.reset();
    engine::handIn().add(std::move(done.done), std::move(done.pixels));
    engine::ahead().cameBack(done.expectedBytes);
    engine::pump();
}

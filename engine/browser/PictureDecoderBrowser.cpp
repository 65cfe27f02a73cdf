// Pictures in a web page: the browser's own decoder, in a worker of the page
// (web/glue.js), so that a large picture never holds up a frame. Its rows
// come back in bands, which wait in the page until a frame takes them in: a
// big picture is cut into tiles as its rows are taken, never held whole.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

#include "engine/browser/HeapPeak.h"
#include "engine/core/TaskQueue.h"
#include "engine/director/Director.h"
#include "engine/resources/DecodeAhead.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PictureDecoder.h"
#include "engine/resources/TextureCache.h"

extern "C" void vovava_decoded(int id, int ok);

namespace engine {

namespace {
// Asked for and not yet back, by the number the page was given; its rows as
// they come, whole or through a cutter.
struct Asked {
    std::string fullPath;
    PictureDecoder::Done done;
    PictureDecoder::TakeRows takeRows;
    PictureDecoder::TilesCut tilesCut;
    int tileRowsHanded = 0;
    std::size_t expectedBytes = 0;
    int width = 0, height = 0, rowsIn = 0;
    bool broken = false;
    std::optional<ImagePixels> whole;
    std::optional<RowCutter> cutter;

    std::size_t bytesHeld() const {
        if (whole) return whole->rgba.size();
        if (cutter) return cutter->heldBytes();  // its cut tiles are handed on at once
        return 0;
    }
};
std::map<int, Asked>& waiting() {
    static std::map<int, Asked> asked;
    return asked;
}
int g_nextId = 1;

// The page's decoder is asked for pictures only as far ahead of the uploads
// as the director allows (see DecodeAhead).
DecodeAhead& ahead() {
    static DecodeAhead pacing;
    return pacing;
}
bool g_pumpPosted = false;
bool g_intakePosted = false;

std::size_t receiving() {
    std::size_t bytes = 0;
    for (const auto& [id, asked] : waiting()) bytes += asked.bytesHeld();
    return bytes;
}

void pump() {
    TextureCache& cache = TextureCache::shared();
    ahead().pump(cache.heldPixelBytes(), cache.decodeAhead());
    // Still waiting: the uploads make room frame by frame.
    if (ahead().waiting() > 0 && !g_pumpPosted) {
        g_pumpPosted = true;
        TaskQueue::main().post([] {
            g_pumpPosted = false;
            pump();
        });
    }
}

void postIntake();

// A run of the frames takes in rows up to its share, while the pictures the
// uploads have yet to take (a big one's tiles as they are cut) stay under the
// director's decode-ahead line; the rest wait in the page's decoder, outside
// the heap, which never gives back what it once held. The rows of the one
// coming in are not counted: a picture taken in whole can be uploaded only
// once it is, so it always may come.
void intake() {
    g_intakePosted = false;
    TextureCache& cache = TextureCache::shared();
    const std::size_t budget =
        rowIntakeBytes(cache.heldPixelBytes(), cache.decodeAhead(), Director::kUploadBytesPerFrame);
    if (budget > 0) EM_ASM({ Module.vovavaTakeRows($0); }, static_cast<double>(budget));
    if (EM_ASM_INT({ return Module.vovavaRowsWaiting() ? 1 : 0; })) postIntake();
    pump();
}

void postIntake() {
    if (g_intakePosted) return;
    g_intakePosted = true;
    TaskQueue::main().post(intake);  // tasks posted in a run wait for the next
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

void PictureDecoder::decode(const std::string& fullPath, Done done, TakeRows takeRows, TilesCut tilesCut) {
    const int id = g_nextId++;
    Asked& asked = waiting()[id];
    asked.fullPath = fullPath;
    asked.done = std::move(done);
    asked.takeRows = std::move(takeRows);
    asked.tilesCut = std::move(tilesCut);
    asked.expectedBytes = expectedBytes(fullPath);
    ahead().ask(asked.expectedBytes, [id, fullPath] { send(id, fullPath); });
    pump();
}

bool PictureDecoder::finishNow(const std::string& fullPath) {
    for (const auto& [id, asked] : waiting()) {
        if (asked.fullPath != fullPath) continue;
        // Every row the page holds up to this picture's last, if that came.
        return EM_ASM_INT({ return Module.vovavaTakeRowsOf($0) ? 1 : 0; }, id) != 0;
    }
    return false;
}

std::size_t PictureDecoder::receivingBytes() const { return receiving(); }

}  // namespace engine

// The page's side (web/glue.js). Rows came from the page's decoder and wait
// in the page: a frame is asked to take them in.
extern "C" EMSCRIPTEN_KEEPALIVE void vovava_rows_came() { engine::postIntake(); }

// Where a decoded picture's row goes (null: nowhere, a picture nobody waits
// for, of an impossible size, or rows out of order); the page copies it
// there and says so, the one copy into the game's memory.
extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t* vovava_decode_row(int id, int width, int height, int row) {
    auto it = engine::waiting().find(id);
    if (it == engine::waiting().end()) return nullptr;
    engine::Asked& asked = it->second;
    constexpr int kLargest = static_cast<int>(engine::kLargestPictureSide);
    if (asked.broken) return nullptr;
    if (asked.width == 0) {
        if (width <= 0 || height <= 0 || width > kLargest || height > kLargest) {
            asked.broken = true;
            return nullptr;
        }
        asked.width = width;
        asked.height = height;
        using Rows = engine::PictureDecoder::Rows;
        const Rows rows = asked.takeRows ? asked.takeRows(width, height) : Rows::Whole;
        if (rows == Rows::None) {
            asked.broken = true;
            return nullptr;
        }
        if (rows == Rows::Cut) {
            asked.cutter.emplace(width, height);
        } else {
            engine::ImagePixels& pixels = asked.whole.emplace();
            pixels.width = width;
            pixels.height = height;
            pixels.rgba.resize(static_cast<std::size_t>(width) * height * 4);
        }
    }
    if (width != asked.width || height != asked.height || row != asked.rowsIn || row >= asked.height) {
        asked.broken = true;
        return nullptr;
    }
    if (asked.cutter) return asked.cutter->nextRow();
    return asked.whole->rgba.data() + static_cast<std::size_t>(row) * width * 4;
}

extern "C" EMSCRIPTEN_KEEPALIVE void vovava_decode_row_written(int id) {
    auto it = engine::waiting().find(id);
    if (it == engine::waiting().end() || it->second.broken) return;
    engine::Asked& asked = it->second;
    ++asked.rowsIn;
    if (asked.cutter) {
        asked.cutter->rowWritten();
        const int cut = asked.cutter->tileRowsCut();
        if (cut > asked.tileRowsHanded && asked.tilesCut) {
            const int first = std::exchange(asked.tileRowsHanded, cut);
            asked.tilesCut(asked.cutter->tilesSoFar(), first, cut);
        }
    }
    engine::heapPeak().check();
}

// The picture's last rows came (ok 0: it could not be decoded).
extern "C" EMSCRIPTEN_KEEPALIVE void vovava_decoded(int id, int ok) {
    auto& asked = engine::waiting();
    auto it = asked.find(id);
    if (it == asked.end()) return;
    engine::Asked done = std::move(it->second);
    asked.erase(it);
    std::optional<engine::PictureDecoder::Picture> picture;
    if (ok && !done.broken && done.width > 0 && done.rowsIn == done.height) {
        picture.emplace();
        if (done.cutter) picture->tiles = done.cutter->takeTiles();
        else picture->whole = std::move(*done.whole);
    }
    engine::ahead().cameBack(done.expectedBytes);
    done.done(std::move(picture));
    engine::pump();
}

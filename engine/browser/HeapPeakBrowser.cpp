/*
 * Samples the heap's footprint and, when it has grown enough since the last note, stores a JSON
 * snapshot of what the pictures hold at that moment, which the exported function hands to the page
 * after one more sample.
 */
#include <emscripten.h>
#include <malloc.h>

#include <cstdio>

#include "engine/browser/HeapPeak.h"
#include "engine/resources/PictureDecoder.h"
#include "engine/resources/TextureCache.h"

extern "C" std::size_t malloc_footprint(void);

namespace engine {

namespace {
constexpr std::size_t kStep = std::size_t{1} << 20;
}  // namespace

HeapPeak& heapPeak() {
    static HeapPeak peak;
    return peak;
}

void HeapPeak::check() {
    const std::size_t footprint = malloc_footprint();
    // The step is 1 MiB: after a note at 20 MiB, 20.9 returns here and 21 writes a new note.
    if (footprint < noted_ + kStep) return;
    noted_ = footprint;
    const TextureCache& cache = TextureCache::shared();
    const TextureCache::Held held = cache.held();
    const std::size_t waiting = held.waitingUpload;
    // "cutting" is this less `waiting`, held at 0 because an unsigned difference would wrap.
    const std::size_t heldPixels = cache.heldPixelBytes();
    const struct mallinfo m = mallinfo();
    char text[400];
    std::snprintf(text, sizeof text,
                  "{\"heap\":%zu,\"at\":%.1f,\"inUse\":%zu,\"waitingUpload\":%zu,\"cutting\":%zu,"
                  "\"comingIn\":%zu,\"images\":%zu,\"pictures\":%zu,\"mainThreadDecodes\":%zu}",
                  footprint, emscripten_get_now(), static_cast<std::size_t>(m.uordblks), waiting,
                  heldPixels > waiting ? heldPixels - waiting : 0, PictureDecoder::shared().receivingBytes(),
                  held.images, held.bytes, cache.decodeCounts().onMainThread);
    report_ = text;
}

}  // namespace engine

// For bench/web/page-report.mjs: the heap's last high and what it held then.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vovava_heap_peak() {
    engine::heapPeak().check();
    // The pointer is into report_, so it must be read before a later check() rewrites the note.
    return engine::heapPeak().report().c_str();
}

/*
 * Each call of frame() reads the process's resident sizes from /proc and goes on only when the
 * high-water mark is at least kStep above the one last reported. It then joins the texture cache's
 * holdings, the split of the resident pages and the class names of what the scene holds into one
 * report. If the log file could not be opened, frame() returns before it measures anything.
 */
#include "engine/director/PeakLog.h"

#include <cxxabi.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
constexpr std::size_t kStep = std::size_t{1} << 20;
constexpr double kMiB = 1024.0 * 1024.0;

// Resident now and the most ever (the kernel's high-water mark), in bytes.
struct Resident {
    std::size_t now = 0, highest = 0;
};
// Both sizes stay 0 when the status file can't be opened; 0 is below the first threshold of one
// MiB, so frame() then reports nothing.
Resident resident() {
    Resident out;
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return out;
    char line[256];
    unsigned long kib = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmHWM: %lu kB", &kib) == 1) out.highest = kib * 1024;
        if (std::sscanf(line, "VmRSS: %lu kB", &kib) == 1) out.now = kib * 1024;
    }
    std::fclose(f);
    return out;
}

// Of the resident pages: anonymous (the heap, big blocks, the worker's
// arena) and the rest (code, files, shared memory such as a window's surface).
std::string residentParts() {
    std::FILE* f = std::fopen("/proc/self/smaps_rollup", "r");
    if (!f) return {};
    char line[256];
    unsigned long rss = 0, anonymous = 0, value = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "Rss: %lu kB", &value) == 1) rss = value;
        if (std::sscanf(line, "Anonymous: %lu kB", &value) == 1) anonymous = value;
    }
    std::fclose(f);
    char out[200];
    // The rollup counts in KiB, so dividing by 1024 gives MiB; mallinfo2 below counts in bytes and
    // needs kMiB.
    std::snprintf(out, sizeof out, "anonymous %.1f, other %.1f", anonymous / 1024.0, (rss - anonymous) / 1024.0);
    std::string parts = out;
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    std::snprintf(out, sizeof out, "; heap %.1f used, %.1f free; own-page blocks %.1f", heap.uordblks / kMiB,
                  heap.fordblks / kMiB, heap.hblkhd / kMiB);
    parts += out;
#endif
    return parts;
}

std::string className(const Node& node) {
    int status = 0;
    // The demangled name is a malloc'd buffer, hence std::free as the deleter; if demangling fails
    // the raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(node).name();
}

// The scene's own layers name what is on screen (a scene is a plain holder).
std::string whatRuns(const Scene* scene) {
    if (!scene) return "no scene";
    std::string out;
    // Only direct children are named: two of classes Map and Hud give "Map+Hud".
    for (const auto& child : scene->children()) out += (out.empty() ? "" : "+") + className(*child);
    return out.empty() ? className(*scene) : out;
}
}  // namespace

PeakLog::PeakLog(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {}

PeakLog::~PeakLog() {
    if (file_) std::fclose(file_);
}

void PeakLog::frame(const Scene* running, double gameSeconds) {
    if (!file_) return;
    const Resident now = resident();
    // After a report at 100 MiB, a mark of 100.9 is skipped; 103.5 gives one report, and the next
    // is due at 104.5.
    if (now.highest < highest_ + kStep) return;
    highest_ = now.highest;
    const TextureCache::Held held = TextureCache::shared().held();
    std::fprintf(file_,
                 "highest %.1f MiB, resident %.1f at %.2f s in %s: %zu pictures %.1f MiB (%.1f not uploaded), images %.1f, "
                 "decoded not collected %.1f, loads in flight %zu, decoding %s\n  (%s)\n",
                 now.highest / kMiB, now.now / kMiB, gameSeconds, whatRuns(running).c_str(), held.pictures, held.bytes / kMiB,
                 held.waitingUpload / kMiB, held.images / kMiB, held.decodedNotCollected / kMiB, held.loadsInFlight,
                 held.decoding.empty() ? "nothing" : held.decoding.c_str(), residentParts().c_str());
    for (const auto& [path, bytes] : held.byPicture) std::fprintf(file_, "  %8.2f %s\n", bytes / kMiB, path.c_str());
    // Flushed each time, so the reports so far reach the file even if the process is killed later.
    std::fflush(file_);
}

}  // namespace engine

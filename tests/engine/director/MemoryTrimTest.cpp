#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/director/MemoryTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace engine;

namespace {

TEST(MemoryTrim, EachRequestIsTrimmedAndTheTrimmerStopsCleanly) {
    MemoryTrim trim;
    EXPECT_EQ(trim.waitIdle(), 0u) << "nothing asked, nothing done";
    for (int round = 1; round <= 3; ++round) {
        // Freed memory worth handing back: many small blocks let go at once.
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < 2000; ++i) blocks.emplace_back(new char[4096]);
        blocks.clear();
        trim.request();
        EXPECT_EQ(trim.waitIdle(), static_cast<std::size_t>(round));
    }
    trim.request();  // left waiting: the destructor must not hang
}

#if defined(__GLIBC__)
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kGlibcAllocates = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kGlibcAllocates = false;
#else
constexpr bool kGlibcAllocates = true;
#endif
#else
constexpr bool kGlibcAllocates = true;
#endif

void* volatile g_kept = nullptr;  // so the compiler keeps each block

std::size_t bytesInOwnPages() { return mallinfo2().hblkhd; }

TEST(MemoryTrim, ABigBlockStillGetsPagesOfItsOwnAfterABiggerOneIsFreed) {
    if (!kGlibcAllocates)
        GTEST_SKIP() << "the address sanitizer allocates in glibc's place: no line to fix, and glibc's "
                        "statistics see none of its blocks";
    keepBigBlocksOffTheHeap();
    // A map's picture let go: by default this moves the line up to its size.
    g_kept = std::malloc(16 * kBigBlockBytes);
    std::free(g_kept);
    for (const std::size_t bytes : {kBigBlockBytes, 4 * kBigBlockBytes, 12 * kBigBlockBytes}) {
        const std::size_t before = bytesInOwnPages();
        g_kept = std::malloc(bytes);
        EXPECT_GE(bytesInOwnPages(), before + bytes) << bytes << " bytes went into the heap";
        std::free(g_kept);
        EXPECT_LT(bytesInOwnPages(), before + bytes) << bytes << " bytes were not handed back when freed";
    }
}
#endif

}  // namespace

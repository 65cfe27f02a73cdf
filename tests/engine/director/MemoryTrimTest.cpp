#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/director/MemoryTrim.h"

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

}  // namespace

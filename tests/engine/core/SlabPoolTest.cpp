/*
 * Fills a slab pool with blocks of five sizes, checks their spacing, alignment and contents, then
 * releases them and watches the number of slabs. Requests are rounded up to a step, and those past
 * kLargest take no slab. The size has to be given again on release, so each block is recorded
 * together with it. With the address sanitizer, a further test writes to a released block and
 * expects the process to die.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/SlabPool.h"

using namespace engine;

namespace {
struct Block {
    void* at;
    std::size_t bytes;
};
}  // namespace

TEST(SlabPool, ObjectsOfOneSizeLieInOrderAndEmptiedSlabsGoBack) {
    SlabPool pool;
    struct Case {
        std::size_t bytes;  // asked for
        std::size_t step;   // between two blocks made one after the other
    };
    // Steps are multiples of 16: 1 takes 16, 72 takes 80 and 500 takes 512, while 48 and 256 fit
    // as they are.
    const Case cases[] = {{1, 16}, {48, 48}, {72, 80}, {256, 256}, {500, 512}};
    const std::size_t perSlab = SlabPool::kSlabBytes / 16;  // more than one slab of every size
    std::vector<Block> blocks;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bytes);
        // The quotient is the most blocks one slab could hold at this step, so three more force a
        // second slab.
        const std::size_t count = perSlab * 16 / k.step + 3;
        const std::size_t first = blocks.size();
        for (std::size_t i = 0; i < count; ++i) {
            blocks.push_back({pool.allocate(k.bytes), k.bytes});
            // Each block holds what it was asked for, untouched by the others.
            std::memset(blocks.back().at, static_cast<int>(i & 0xFF), k.bytes);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks.back().at) % SlabPool::kGrain, 0u);
        }
        // Only the first ten blocks are compared, because neighbours in the list may lie in
        // different slabs further on.
        for (std::size_t i = first + 1; i < first + 10; ++i)
            EXPECT_EQ(static_cast<char*>(blocks[i].at) - static_cast<char*>(blocks[i - 1].at),
                      static_cast<std::ptrdiff_t>(k.step));
        // Reading back waits until all blocks of this size are filled, so a later block
        // overlapping an earlier one shows. The pattern is the low byte of the index: block 257
        // holds 1.
        for (std::size_t i = first; i < blocks.size(); ++i) {
            const auto* bytes = static_cast<const std::uint8_t*>(blocks[i].at);
            ASSERT_EQ(bytes[0], (i - first) & 0xFF);
            ASSERT_EQ(bytes[k.bytes - 1], (i - first) & 0xFF);
        }
    }
    const std::size_t held = pool.slabCount();
    EXPECT_GE(held, 2 * std::size(cases));

    // A large block is the heap's.
    void* large = pool.allocate(SlabPool::kLargest + 1);
    EXPECT_EQ(pool.slabCount(), held);
    pool.deallocate(large, SlabPool::kLargest + 1);

    // Everything released: one empty slab kept per size, as new.
    void* firstOfSize48 = nullptr;
    for (const Block& b : blocks) {
        // Blocks are listed in the order they were made, so the first match is the first block of
        // that size, which the emptied slab must hand out first again.
        if (b.bytes == 48 && !firstOfSize48) firstOfSize48 = b.at;
        pool.deallocate(b.at, b.bytes);
    }
    EXPECT_EQ(pool.slabCount(), std::size(cases));
    void* again = pool.allocate(48);
    EXPECT_EQ(again, firstOfSize48);
    pool.deallocate(again, 48);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(SlabPool, AReleasedBlockIsCaughtByTheAddressSanitizer) {
    SlabPool pool;
    // Volatile keeps the compiler from dropping writes whose result is never read.
    auto* block = static_cast<volatile char*>(pool.allocate(64));
    block[0] = 1;
    pool.deallocate(const_cast<char*>(block), 64);
    // The write runs in a child process, so its death does not end the test program.
    EXPECT_DEATH(block[0] = 2, "use-after-poison");
}
#endif

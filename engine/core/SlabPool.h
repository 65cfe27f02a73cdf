#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace engine {

// Where reference-counted objects (nodes, actions, textures) live: slabs of
// one size class each, filled in the order the objects are made, so one
// sprite's actions, and the sprites of one parent, lie side by side in
// memory as a frame visits them, without the heap's header between them.
// A slab whose last object goes is handed back to the system (one empty slab
// per class is kept for the next object), so a scene that goes takes its
// memory with it. Larger objects go to the ordinary heap.
class SlabPool {
public:
    static constexpr std::size_t kLargest = 512;      // bytes; larger objects use the heap
    static constexpr std::size_t kGrain = 16;         // what the heap's new promises for alignment
    static constexpr std::size_t kSlabBytes = 64 * 1024;

    // Lives to the end of the program: objects released while it ends still find it.
    static SlabPool& shared();

    // The same size must come back with the block (C++'s sized delete does so).
    void* allocate(std::size_t bytes);
    void deallocate(void* block, std::size_t bytes);

    // Slabs held from the system now, empty ones kept included.
    std::size_t slabCount() const;

    SlabPool() = default;
    // Hands back the empty slabs kept; slabs still holding objects stay theirs.
    ~SlabPool();
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;

private:
    struct Slab;
    struct FreeBlock {
        FreeBlock* next;
    };
    // The slabs of one size class that have room; full ones are in no list.
    struct SizeClass {
        Slab* first = nullptr;
        Slab* last = nullptr;
        Slab* spare = nullptr;  // empty, kept for the next object of this size
    };
    static constexpr std::size_t kClasses = kLargest / kGrain;

    Slab* newSlab(std::size_t blockBytes);
    void link(SizeClass& sizeClass, Slab* slab, bool atFront);
    void unlink(SizeClass& sizeClass, Slab* slab);

    mutable std::mutex mutex_;  // objects are made on the main thread; the lock costs little and guards any other
    SizeClass classes_[kClasses];
    std::size_t slabs_ = 0;
};

}  // namespace engine

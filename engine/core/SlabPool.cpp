#include "engine/core/SlabPool.h"

#include <cstdlib>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Blocks not handed out are poisoned, so a use after release is caught as on the heap.
#define VOVAVA_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define VOVAVA_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define VOVAVA_POISON(p, n) ((void)(p), (void)(n))
#define VOVAVA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

// A slab's header, at its start; its blocks follow from kFirstBlock on.
// Slabs are aligned to their size, so a block finds its slab by its address.
struct SlabPool::Slab {
    std::size_t blockBytes = 0;
    Slab* prev = nullptr;
    Slab* next = nullptr;
    FreeBlock* free = nullptr;  // released blocks, last released first
    char* fresh = nullptr;      // blocks from here on were never handed out
    std::uint32_t live = 0;
    bool listed = false;  // in its class's list of slabs with room

    char* begin() { return reinterpret_cast<char*>(this) + kFirstBlock; }
    const char* end() const { return reinterpret_cast<const char*>(this) + kSlabBytes; }
    bool full() const { return !free && fresh + blockBytes > end(); }
    static constexpr std::size_t kFirstBlock = 64;
};

namespace {
std::size_t classOf(std::size_t bytes) { return (bytes + SlabPool::kGrain - 1) / SlabPool::kGrain - 1; }
}  // namespace

SlabPool& SlabPool::shared() {
    static SlabPool* pool = new SlabPool;  // never destroyed: see the header
    return *pool;
}

SlabPool::~SlabPool() {
    for (SizeClass& sizeClass : classes_) {
        if (!sizeClass.spare) continue;
        sizeClass.spare->~Slab();
        std::free(sizeClass.spare);
        --slabs_;
    }
}

SlabPool::Slab* SlabPool::newSlab(std::size_t blockBytes) {
    static_assert(sizeof(Slab) <= Slab::kFirstBlock, "the header fits before the first block");
    void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
    if (!memory) throw std::bad_alloc();
    ++slabs_;
    Slab* slab = new (memory) Slab;
    slab->blockBytes = blockBytes;
    slab->fresh = slab->begin();
    VOVAVA_POISON(slab->begin(), kSlabBytes - Slab::kFirstBlock);
    return slab;
}

void SlabPool::link(SizeClass& sizeClass, Slab* slab, bool atFront) {
    slab->listed = true;
    if (atFront) {
        slab->prev = nullptr;
        slab->next = sizeClass.first;
        (sizeClass.first ? sizeClass.first->prev : sizeClass.last) = slab;
        sizeClass.first = slab;
    } else {
        slab->next = nullptr;
        slab->prev = sizeClass.last;
        (sizeClass.last ? sizeClass.last->next : sizeClass.first) = slab;
        sizeClass.last = slab;
    }
}

void SlabPool::unlink(SizeClass& sizeClass, Slab* slab) {
    (slab->prev ? slab->prev->next : sizeClass.first) = slab->next;
    (slab->next ? slab->next->prev : sizeClass.last) = slab->prev;
    slab->prev = slab->next = nullptr;
    slab->listed = false;
}

void* SlabPool::allocate(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (bytes > kLargest) return ::operator new(bytes);
    std::lock_guard<std::mutex> lock(mutex_);
    SizeClass& sizeClass = classes_[classOf(bytes)];
    Slab* slab = sizeClass.first;
    if (!slab) {
        // A new slab goes first: the objects made next fill it in order.
        slab = sizeClass.spare ? std::exchange(sizeClass.spare, nullptr) : newSlab((classOf(bytes) + 1) * kGrain);
        link(sizeClass, slab, true);
    }
    char* block;
    if (slab->free) {
        block = reinterpret_cast<char*>(slab->free);
        VOVAVA_UNPOISON(block, slab->blockBytes);
        slab->free = slab->free->next;
    } else {
        block = slab->fresh;
        slab->fresh += slab->blockBytes;
        VOVAVA_UNPOISON(block, slab->blockBytes);
    }
    ++slab->live;
    if (slab->full()) unlink(sizeClass, slab);
    return block;
}

void SlabPool::deallocate(void* block, std::size_t bytes) {
    if (!block) return;
    if (bytes == 0) bytes = 1;
    if (bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    SizeClass& sizeClass = classes_[classOf(bytes)];
    auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1));
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = slab->free;
    slab->free = freed;
    VOVAVA_POISON(block, slab->blockBytes);
    if (--slab->live > 0) {
        // Room again: behind the slabs being filled, so those keep their order.
        if (!slab->listed) link(sizeClass, slab, false);
        return;
    }
    if (slab->listed) unlink(sizeClass, slab);
    if (!sizeClass.spare) {
        // Kept empty and as new: the next objects of this size lie in order again.
        slab->free = nullptr;
        slab->fresh = slab->begin();
        sizeClass.spare = slab;
        return;
    }
    slab->~Slab();
    std::free(slab);
    --slabs_;
}

std::size_t SlabPool::slabCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return slabs_;
}

}  // namespace engine

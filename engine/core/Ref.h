#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/SlabPool.h"

namespace engine {

// Intrusive reference count for scene-graph objects (nodes, actions, textures,
// animations). A new object starts with one reference owned by its creator;
// factories hand that reference to the autorelease pool, which drops it at the
// end of the frame unless somebody retained the object meanwhile.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refCount_; }
    void release();
    // Hands one reference to the current autorelease pool. Returns this.
    Ref* autorelease();
    unsigned referenceCount() const { return refCount_; }

    // Every such object lives in the slab pool (its size comes back with it).
    static void* operator new(std::size_t bytes) { return SlabPool::shared().allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) { SlabPool::shared().deallocate(block, bytes); }

protected:
    virtual ~Ref();

private:
    unsigned refCount_ = 1;
};

// The pool drained once per frame by the director (step 6 of the frame).
class AutoreleasePool {
public:
    static AutoreleasePool& shared();
    void add(Ref* object) { objects_.push_back(object); }
    // Releases every object added so far; objects added while draining wait
    // for the next drain.
    void drain();
    std::size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
};

// Allocates a T, runs its initialiser and returns it autoreleased, or null
// when the initialiser fails. Every `create(...)` factory goes through here.
template <class T, class Init>
T* makeAutoreleased(Init&& init) {
    T* object = new T();
    if (!init(*object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// A handle that holds one reference: for members and for the node lists a
// scene keeps of its own.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) { if (object_) object_->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) { reset(other.object_); return *this; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(object_, std::exchange(other.object_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) { reset(object); return *this; }

    void reset(T* object = nullptr) {
        if (object) object->retain();
        T* old = std::exchange(object_, object);
        if (old) old->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }
    bool operator==(const T* other) const { return object_ == other; }

private:
    T* object_ = nullptr;
};

}  // namespace engine

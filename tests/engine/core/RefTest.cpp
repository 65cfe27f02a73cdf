/*
 * Follows object lifetimes through the autorelease pool and the RefPtr handle by counting live
 * objects. makeAutoreleased leaves an object's first reference to the shared pool, and a drain
 * gives that reference up, so only what was retained or is held by a handle survives. The pool and
 * the counter outlast a single test, so each test drains the pool first and must end with no
 * object alive.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"

using namespace engine;

namespace {
struct Tracked : Ref {
    static inline int alive = 0;
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
    bool init(bool ok) { return ok; }
};
}  // namespace

TEST(Ref, AutoreleasedObjectLivesUntilTheDrainUnlessRetained) {
    auto& pool = AutoreleasePool::shared();
    pool.drain();
    Tracked* kept = makeAutoreleased<Tracked>([](Tracked& t) { return t.init(true); });
    Tracked* dropped = makeAutoreleased<Tracked>([](Tracked& t) { return t.init(true); });
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(Tracked::alive, 2);
    // The count goes from 1 to 2 here and the drain takes it back to 1, so this object stays while
    // the other goes.
    kept->retain();
    pool.drain();
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Ref, FailedInitialiserGivesNullAndFreesTheObject) {
    AutoreleasePool::shared().drain();
    Tracked* none = makeAutoreleased<Tracked>([](Tracked& t) { return t.init(false); });
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(Tracked::alive, 0);
    EXPECT_EQ(AutoreleasePool::shared().size(), 0u);
}

TEST(Ref, HandleHoldsOneReferenceThroughCopiesMovesAndResets) {
    AutoreleasePool::shared().drain();
    RefPtr<Tracked> a = makeAutoreleased<Tracked>([](Tracked&) { return true; });
    // With the pool's reference gone, the count of 1 below is the handle's own.
    AutoreleasePool::shared().drain();
    ASSERT_EQ(Tracked::alive, 1);
    EXPECT_EQ(a->referenceCount(), 1u);
    {
        RefPtr<Tracked> b = a;
        EXPECT_EQ(a->referenceCount(), 2u);
        // A move hands over b's reference instead of adding one: b is empty and the count stays 2.
        RefPtr<Tracked> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(a->referenceCount(), 2u);
        c = c;  // self-assignment keeps the object
        EXPECT_EQ(a->referenceCount(), 2u);
    }
    EXPECT_EQ(a->referenceCount(), 1u);
    a.reset();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(Ref, ObjectsAutoreleasedDuringADrainWaitForTheNextOne) {
    auto& pool = AutoreleasePool::shared();
    pool.drain();
    struct Chain : Ref {
        ~Chain() override {
            // This runs inside a drain, so the pool grows while it is being emptied.
            if (next) next->autorelease();
        }
        Tracked* next = nullptr;
    };
    // The reference that comes with new is the one autorelease later gives up, so nothing here is
    // released by hand.
    auto* inner = new Tracked();
    auto* outer = new Chain();
    outer->next = inner;
    outer->autorelease();
    // Destroys the outer object, which puts the inner one into the pool; the same pass must not
    // release it too.
    pool.drain();
    EXPECT_EQ(Tracked::alive, 1);
    EXPECT_TRUE(pool.contains(inner));
    pool.drain();
    EXPECT_EQ(Tracked::alive, 0);
}

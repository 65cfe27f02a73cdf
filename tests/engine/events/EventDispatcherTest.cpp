/*
 * Checks who hears touches, keys and custom events, and in which order. The tests register
 * listeners with the shared Director's dispatcher, either at a fixed priority or tied to a node in
 * the fixture's scene, then feed it events by hand and compare the log the callbacks wrote. A
 * touch is offered to listeners as it begins, and its later phases go only to those that claimed
 * it by returning true. Listeners that refuse touches therefore log nothing but "began", which
 * many of the expected logs rely on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"

using namespace engine;

namespace {

class EventDispatcherTest : public RunningSceneTest {
protected:
    EventDispatcher& dispatcher() { return Director::shared().eventDispatcher(); }

    // A listener that logs "<name> <phase>" and claims when told to.
    TouchListener* logging(const std::string& name, bool claims, bool swallows = false) {
        TouchListener* l = TouchListener::create();
        l->setSwallowTouches(swallows);
        // `name` and `claims` are captured by value because the callbacks run long after this call
        // has returned.
        l->onBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + " began");
            return claims;
        };
        l->onMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        l->onEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        l->onCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
        return l;
    }
    Node* addNode(Node* parent, int z) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(EventDispatcherTest, FixedNegativeThenFrontMostNodeThenFixedPositive) {
    Node* back = addNode(scene, 0);
    Node* front = addNode(scene, 5);
    Node* inner = addNode(back, 1);       // drawn after `back`, before `front`
    Node* behindParent = addNode(back, -1);  // drawn before `back`
    Node* laterSameZ = addNode(scene, 5);    // same z as `front`, arrived later: drawn after it

    // Registered in mixed order on purpose, so that the expected log can only come from sorting:
    // negative priorities upwards from -5, then nodes from the last drawn to the first, then
    // positive priorities upwards.
    dispatcher().addWithPriority(logging("fixed+3", false), 3);
    dispatcher().addForNode(logging("back", false), back);
    dispatcher().addWithPriority(logging("fixed-1", false), -1);
    dispatcher().addForNode(logging("front", false), front);
    dispatcher().addWithPriority(logging("fixed+1", false), 1);
    dispatcher().addForNode(logging("inner", false), inner);
    dispatcher().addWithPriority(logging("fixed-5", false), -5);
    dispatcher().addForNode(logging("behindParent", false), behindParent);
    dispatcher().addForNode(logging("laterSameZ", false), laterSameZ);

    dispatcher().touchBegan(1, {0, 0});
    EXPECT_EQ(log, (Log{"fixed-5 began", "fixed-1 began", "laterSameZ began", "front began", "inner began",
                        "back began", "behindParent began", "fixed+1 began", "fixed+3 began"}));
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);  // nobody claimed it

    // Raising a node brings its listener forward.
    log.clear();
    back->setLocalZOrder(10);
    dispatcher().touchBegan(2, {0, 0});
    // Entries 0 and 1 are still the two negative priorities, so the node listeners start at 2. The
    // children move with `back`: `inner` is drawn after it and hears first, `behindParent` is
    // drawn before it and hears later.
    EXPECT_EQ(log[2], "inner began");
    EXPECT_EQ(log[3], "back began");
    EXPECT_EQ(log[4], "behindParent began");
}

TEST_F(EventDispatcherTest, ClaimedTouchesGoToTheirClaimersAndSwallowingStopsThem) {
    Node* front = addNode(scene, 2);
    Node* back = addNode(scene, 1);
    dispatcher().addForNode(logging("front", true, false), front);
    dispatcher().addForNode(logging("back", true, true), back);
    dispatcher().addWithPriority(logging("after", true), 1);
    dispatcher().addWithPriority(logging("watcher", false), -1);

    // `front` claims without swallowing; `back` claims and swallows, so `after` never hears of it.
    dispatcher().touchBegan(7, {1, 1});
    dispatcher().touchMoved(7, {2, 2});
    dispatcher().touchEnded(7, {3, 3});
    EXPECT_EQ(log, (Log{"watcher began", "front began", "back began", "front moved", "back moved", "front ended",
                        "back ended"}));
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);

    // The touch's own record: location, previous, start, delta.
    Vec2 seenStart, seenPrev, seenDelta;
    TouchListener* probe = TouchListener::create();
    probe->onBegan = [](Touch*, Event*) { return true; };
    // Runs for both moves, so the values checked are those of the second. There the previous
    // location is {15, 12} and the delta {20 - 15, 20 - 12} = {5, 8}; measured from the start it
    // would be {10, 10}.
    probe->onMoved = [&](Touch* t, Event*) {
        seenStart = t->startLocation();
        seenPrev = t->previousLocation();
        seenDelta = t->delta();
    };
    // At -10 the probe comes ahead of the listeners left from the first half, so their swallowing
    // cannot keep the touch from it.
    dispatcher().addWithPriority(probe, -10);
    dispatcher().touchBegan(8, {10, 10});
    dispatcher().touchMoved(8, {15, 12});
    dispatcher().touchMoved(8, {20, 20});
    EXPECT_EQ(seenStart, (Vec2{10, 10}));
    EXPECT_EQ(seenPrev, (Vec2{15, 12}));
    EXPECT_EQ(seenDelta, (Vec2{5, 8}));
}

TEST_F(EventDispatcherTest, ListenersRemovedOrAddedDuringADispatchAreSafe) {
    TouchListener* first = TouchListener::create();
    TouchListener* second = logging("second", true);
    TouchListener* late = logging("late", false);
    // Changes the list while the dispatcher is walking it. A removed listener must be skipped even
    // if its turn has not come, and an added one must wait for the next touch: `late` at 0 sorts
    // after `first` at -2 but does not hear touch 1.
    first->onBegan = [&](Touch*, Event*) {
        log.push_back("first began");
        dispatcher().remove(first);   // itself: its last reference goes with the dispatcher's
        dispatcher().remove(second);  // the next in line
        dispatcher().addWithPriority(late, 0);
        return true;
    };
    dispatcher().addWithPriority(first, -2);
    dispatcher().addWithPriority(second, -1);
    dispatcher().touchBegan(1, {0, 0});
    dispatcher().touchEnded(1, {0, 0});  // `first` claimed, then left: nobody is told
    EXPECT_EQ(log, (Log{"first began"}));
    // Lets go of what the pool still holds. `first` and `second` have left the dispatcher too, so
    // neither pointer may be used from here on; `late` is still registered.
    AutoreleasePool::shared().drain();

    dispatcher().touchBegan(2, {0, 0});
    EXPECT_EQ(log, (Log{"first began", "late began"}));
    EXPECT_EQ(dispatcher().listenerCount(), 1u);

    // A claimer removed while it holds a touch hears nothing more of it.
    TouchListener* holder = logging("holder", true);
    dispatcher().addWithPriority(holder, -1);
    dispatcher().touchBegan(3, {0, 0});
    dispatcher().remove(holder);
    dispatcher().touchEnded(3, {0, 0});
    // `holder` claimed without swallowing, so `late` also heard touch 3 begin and wrote the last
    // entry. `late` never claims, so the end of the touch adds nothing, and a "holder ended" would
    // show up here.
    EXPECT_EQ(log.back(), "late began");
}

TEST_F(EventDispatcherTest, NodeListenersFollowTheNodesStageLife) {
    Node* node = Node::create();
    // Keeps the node alive while it is off the stage, both before it is added and between the two
    // removals.
    RefPtr<Node> keep = node;
    dispatcher().addForNode(logging("node", false), node);
    dispatcher().touchBegan(1, {0, 0});
    EXPECT_TRUE(log.empty());  // not on the stage yet

    scene->addChild(node);
    dispatcher().touchBegan(2, {0, 0});
    EXPECT_EQ(log, (Log{"node began"}));

    node->pause();
    dispatcher().touchBegan(3, {0, 0});
    node->resume();
    node->setVisible(false);
    dispatcher().touchBegan(4, {0, 0});
    node->setVisible(true);
    // Covers touches 3 and 4 together: the paused node and the hidden one both stayed silent,
    // though the listener was registered all along.
    EXPECT_EQ(log.size(), 1u);

    node->removeFromParent(false);
    dispatcher().touchBegan(5, {0, 0});
    scene->addChild(node);
    dispatcher().touchBegan(6, {0, 0});
    // Only touch 6 added an entry. Removal without clean-up silences the listener but keeps it
    // registered, so adding the node back is enough to hear touches again.
    EXPECT_EQ(log.size(), 2u);

    node->removeFromParent(true);  // clean-up drops them
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
}

TEST_F(EventDispatcherTest, KeysAndCustomEventsByPriorityWithStopPropagation) {
    Log calls;
    // Builds a key listener that logs its name and, if told to, stops the event for the listeners
    // after it. `calls` is captured by reference and has to outlive the dispatches; `name` and
    // `stop` are copies.
    auto key = [&](const std::string& name, bool stop) {
        KeyListener* l = KeyListener::create();
        l->onKeyReleased = [&calls, name, stop](KeyCode code, Event* e) {
            calls.push_back(name + (code == KeyCode::Back ? " back" : " other"));
            if (stop) e->stopPropagation();
        };
        return l;
    };
    // Added out of order again: priority 1 runs first, and 2 stops the event before it reaches 3.
    dispatcher().addWithPriority(key("second", true), 2);
    dispatcher().addWithPriority(key("first", false), 1);
    dispatcher().addWithPriority(key("never", false), 3);
    dispatcher().dispatchKeyReleased(KeyCode::Back);
    EXPECT_EQ(calls, (Log{"first back", "second back"}));

    calls.clear();
    CustomEventListener* a = dispatcher().addCustomListener("ShowMoreGames", [&](CustomEvent* e) {
        calls.push_back("a " + e->name());
    });
    dispatcher().addCustomListener("ResultScreenClosed", [&](CustomEvent*) { calls.push_back("b"); });
    dispatcher().dispatchCustom("ShowMoreGames");
    // A disabled listener stays registered but is passed over, so the second "ShowMoreGames" logs
    // nothing. A name with no listener, such as "Unknown", has no effect either.
    a->setEnabled(false);
    dispatcher().dispatchCustom("ShowMoreGames");
    dispatcher().dispatchCustom("Unknown");
    EXPECT_EQ(calls, (Log{"a ShowMoreGames"}));
    dispatcher().remove(a);
    // Custom listeners are matched by name, so removing `a` leaves the other one working.
    dispatcher().dispatchCustom("ResultScreenClosed");
    EXPECT_EQ(calls, (Log{"a ShowMoreGames", "b"}));
}

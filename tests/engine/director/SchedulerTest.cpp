/*
 * Checks when scheduled callbacks run, through nodes in a running scene and on a bare Scheduler.
 * The scene tests hang nodes under the fixture's scene, register callbacks and move time on
 * through the shared Director, by single frames or by seconds at sixty frames a second. The
 * callbacks raise counters or write logs captured from the test, which are then compared with what
 * those frames should have run. The last test steps its own Scheduler by hand, without a Director.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/DirectorFixture.h"

using namespace engine;

namespace {

class SchedulerTest : public RunningSceneTest {
protected:
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    // Frame numbers (1-based, counted from now) in which `runs` grew.
    static std::vector<int> framesRun(int frames, const int& runs) {
        // `runs` refers to the counter that the callback raises, so it changes inside stepFrame. A
        // frame with two runs would be listed twice, which is how catching up would show.
        std::vector<int> result;
        for (int f = 1; f <= frames; ++f) {
            const int before = runs;
            Director::shared().stepFrame();
            for (int i = before; i < runs; ++i) result.push_back(f);
        }
        return result;
    }
};

}  // namespace

TEST_F(SchedulerTest, RepeatCountsTheRunsAfterTheFirstAndDelayMovesTheFirstRun) {
    struct Case {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> frames;
    };
    // A delay takes the place of the first interval: 0.5 s is frame 30, and 0.25 s then adds 15
    // frames at a time, giving 45 and 60. Without a delay the first run waits one interval, so 0.1
    // s starts at frame 6.
    const Case cases[] = {
        {"every frame, 3 runs", 0.0f, 2, 0.0f, {1, 2, 3}},
        {"every 0.1 s, 3 runs", 0.1f, 2, 0.0f, {6, 12, 18}},
        {"once after 0.5 s", 0.1f, 0, 0.5f, {30}},
        {"after 0.5 s, then every 0.25 s", 0.25f, 2, 0.5f, {30, 45, 60}},
        {"faster than the frame: once a frame, no catching up", 0.001f, 3, 0.0f, {1, 2, 3, 4}},
        {"0.3 s keeps its rate", 0.3f, Node::kRepeatForever, 0.0f, {18, 36, 54, 72, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = addNode();
        int runs = 0;
        n->schedule([&runs](float) { ++runs; }, "tick", c.interval, c.repeat, c.delay);
        EXPECT_EQ(framesRun(100, runs), c.frames);
        // A timer with a finite repeat drops its key after its last run; only the endless one is
        // still there after 100 frames.
        EXPECT_EQ(n->isScheduled("tick"), c.repeat == Node::kRepeatForever);
        // The endless timer's callback refers to this pass's `runs`, so the node must leave the
        // stage before that counter goes out of scope.
        n->removeFromParent();
    }
}

TEST_F(SchedulerTest, ScheduleOnceRunsOnceWithTheElapsedTime) {
    Node* n = addNode();
    std::vector<float> dts;
    n->scheduleOnce([&](float dt) { dts.push_back(dt); }, 0.25f, "once");
    Director::shared().advance(1.0);
    ASSERT_EQ(dts.size(), 1u);
    EXPECT_NEAR(dts[0], 0.25f, 1e-4);
    EXPECT_FALSE(n->isScheduled("once"));

    // A key scheduled again is replaced, counting from then.
    int a = 0, b = 0;
    n->schedule([&](float) { ++a; }, "k", 0.5f);
    Director::shared().advance(0.25);
    n->schedule([&](float) { ++b; }, "k", 0.5f);
    // This makes 0.65 s in all. The first callback would have run at 0.5 s had it not been
    // replaced; the second was scheduled at 0.25 s and is due at 0.75 s.
    Director::shared().advance(0.4);
    EXPECT_EQ(a + b, 0);
    Director::shared().advance(0.1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(SchedulerTest, CallbacksRunOnlyWhileTheNodeIsOnTheStage) {
    Node* n = Node::create();
    // Holds a reference for the times when the node has no parent to keep it.
    RefPtr<Node> keep = n;
    int runs = 0, updates = 0;
    n->schedule([&](float) { ++runs; }, "tick");
    struct Counting : Node {
        int* count = nullptr;
        void update(float) override { ++*count; }
    };
    // `count` must be set before any frame runs, since update() writes through it without a null
    // check.
    auto* u = makeAutoreleased<Counting>([&](Counting& c) { c.count = &updates; return c.init(); });
    u->scheduleUpdate();
    n->addChild(u);

    Director::shared().advance(0.1);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(updates, 0);

    scene->addChild(n);
    Director::shared().advance(0.1);
    EXPECT_EQ(runs, 6);
    EXPECT_EQ(updates, 6);

    n->removeFromParent(false);  // kept, paused
    Director::shared().advance(0.1);
    EXPECT_EQ(runs, 6);
    scene->addChild(n);
    Director::shared().advance(0.1);
    EXPECT_EQ(runs, 12);
    EXPECT_EQ(updates, 12);

    // pause() holds the node itself, not its children.
    n->pause();
    Director::shared().advance(0.1);
    EXPECT_EQ(runs, 12);
    EXPECT_EQ(updates, 18);
    n->resume();
    n->removeFromParent(true);  // clean-up ends them for good
    scene->addChild(n);
    Director::shared().advance(0.1);
    EXPECT_EQ(runs, 12);
    EXPECT_EQ(updates, 18);
}

TEST_F(SchedulerTest, CallbacksMayRemoveNodesAndScheduleWhileTheFrameRuns) {
    Node* a = addNode();
    Node* b = addNode();
    std::vector<std::string> log;
    // a's timer runs first and removes b, whose own timer is due in the same frame.
    a->schedule([&](float) {
        log.push_back("a");
        b->removeFromParent();
        a->unschedule("a");
        a->schedule([&](float) { log.push_back("a2"); }, "a2", 0.0f, 0);
    }, "a");
    b->schedule([&](float) { log.push_back("b"); }, "b");
    Director::shared().stepFrame();  // b is freed at the end of this frame
    // "a2" was added while the frame ran and has no interval, yet it waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    Director::shared().advance(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a2"}));
    EXPECT_EQ(scene->childCount(), 1u);
    // Nothing is left: "a" was unscheduled, "a2" had a repeat of 0 and ended after one run, and
    // b's timer went with b.
    EXPECT_EQ(Director::shared().scheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, ACallbackThatRemovesItsOwnNodeEndsCleanly) {
    Node* n = addNode();
    int runs = 0;
    n->schedule([&runs, n](float) {
        ++runs;
        n->removeFromParent();
    }, "self", 0.0f);
    // Gives the node a second kind of callback, so its removal has to end both in the middle of a
    // frame.
    n->scheduleUpdate();
    Director::shared().advance(0.5);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(scene->childCount(), 0u);
}

TEST(SchedulerPlain, TargetsThatAreNotNodes) {
    Scheduler s;
    int target = 0;
    int runs = 0;
    // The target is just an address that names the owner, here that of an int. The final `true`
    // starts the timer paused, so the first update runs nothing until resumeTarget is called.
    s.schedule([&](float) { ++runs; }, &target, "t", 0.0f, Scheduler::kRepeatForever, 0.0f, true);
    s.update(0.1f);
    EXPECT_EQ(runs, 0);
    s.resumeTarget(&target);
    s.update(0.1f);
    s.update(0.1f);
    EXPECT_EQ(runs, 2);
    s.forgetTarget(&target);
    s.update(0.1f);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(s.isScheduled("t", &target));
}

/*
 * Compares actions with their reverses by the state they leave on a node. The main test drives
 * them by hand through startWithTarget and update, on two nodes that start alike: one goes part of
 * the way forward, the other to the end and then back by the reverse, and the two must meet.
 * Further tests check which type a reverse has, when there is none, and how a reversed group keeps
 * its timing on a running stage.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionsTestSupport.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

struct State {
    Vec2 position;
    float scaleX, scaleY, rotation;
};

State stateOf(const Node& n) { return {n.position(), n.scaleX(), n.scaleY(), n.rotation()}; }

void expectSame(const State& a, const State& b, const std::string& what) {
    EXPECT_NEAR(a.position.x, b.position.x, 1e-3f) << what;
    EXPECT_NEAR(a.position.y, b.position.y, 1e-3f) << what;
    EXPECT_NEAR(a.scaleX, b.scaleX, 1e-4f) << what;
    EXPECT_NEAR(a.scaleY, b.scaleY, 1e-4f) << what;
    EXPECT_NEAR(a.rotation, b.rotation, 1e-3f) << what;
}

// Position, rotation and both scales start away from their defaults, and the scales differ, so a
// reverse that returned to zero or one, or mixed up the axes, would show.
RefPtr<Node> freshNode() {
    RefPtr<Node> n = Node::create();
    n->setPosition(5, 7);
    n->setScale(1.5f, 0.8f);
    n->setRotation(10.0f);
    return n;
}

struct Reversible {
    std::string name;
    // A factory and not an action, because the forward and the backward node each need an action
    // of their own.
    std::function<TimedAction*()> make;
};

std::vector<Reversible> reversibles() {
    return {
        {"moveBy", [] { return MoveBy::create(1.0f, {60, -30}); }},
        {"scaleBy", [] { return ScaleBy::create(1.0f, 1.0f, 0.9f); }},
        {"rotateBy", [] { return RotateBy::create(1.0f, 270.0f); }},
        {"jumpBy", [] { return JumpBy::create(1.0f, {90, 10}, 50.0f, 3); }},
        {"sequence",
         [] {
             // The instant call at the end becomes a part without duration at the front of the
             // reverse.
             return Sequence::create({MoveBy::create(0.4f, {40, 0}), Delay::create(0.2f),
                                      ScaleBy::create(0.4f, 2.0f), Call::create([] {})});
         }},
        {"parallel", [] { return Parallel::create({MoveBy::create(1.0f, {60, 0}), MoveBy::create(0.5f, {0, 30})}); }},
        {"repeat", [] { return Repeat::create(MoveBy::create(0.25f, {10, 5}), 4); }},
        {"easeIn", [] { return EaseIn::create(MoveBy::create(1.0f, {100, 0}), 2.0f); }},
        {"easeOut", [] { return EaseOut::create(RotateBy::create(1.0f, 90.0f), 3.0f); }},
        {"easeInOut", [] { return EaseInOut::create(ScaleBy::create(1.0f, 0.5f), 2.0f); }},
        {"backOut", [] { return EaseBackOut::create(MoveBy::create(1.0f, {100, 0})); }},
        {"bounceOut", [] { return EaseBounceOut::create(MoveBy::create(1.0f, {0, -100})); }},
        {"easedSequence",
         [] {
             return Sequence::create({EaseIn::create(ScaleBy::create(0.31f, 1.0f, 0.9f), 2.0f),
                                      EaseOut::create(MoveBy::create(0.31f, {0, 30}), 2.0f)});
         }},
    };
}

}  // namespace

// The reverse plays the action backwards: reverse at t is the action at 1 - t,
// and a reverse after its action brings the node back where it started.
TEST(Reverse, ReversePlaysTheActionBackwards) {
    for (const Reversible& r : reversibles()) {
        for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
            const std::string what = r.name + " at " + std::to_string(t);
            RefPtr<Node> forward = freshNode();
            RefPtr<TimedAction> a = r.make();
            a->startWithTarget(forward.get());
            // For moveBy at t = 0.25 this is the action at 0.75: (5, 7) plus (45, -22.5), so (50,
            // -15.5). The other node goes to (65, -23), and a quarter of the reverse takes it back
            // by (-15, 7.5) to the same point.
            a->update(1.0f - t);

            RefPtr<Node> backward = freshNode();
            RefPtr<TimedAction> b = r.make();
            b->startWithTarget(backward.get());
            b->update(1.0f);
            // The action is finished and stopped before its reverse starts on the same node, since
            // the reverse has to set out from the end state.
            b->stop();
            RefPtr<TimedAction> rev = b->reverse();
            ASSERT_TRUE(rev) << what;
            EXPECT_FLOAT_EQ(rev->duration(), b->duration()) << what;
            rev->startWithTarget(backward.get());
            rev->update(t);
            expectSame(stateOf(*forward), stateOf(*backward), what);
        }
    }
    AutoreleasePool::shared().drain();
}

TEST(Reverse, EasingsSwapOnReverse) {
    RefPtr<TimedAction> move = MoveBy::create(1.0f, {1, 0});
    // Played backwards, an ease in is 1 - in(1 - t), which is the out curve, so the types swap;
    // in-out is its own mirror and keeps its type.
    EXPECT_NE(dynamic_cast<EaseOut*>(EaseIn::create(move.get(), 2.0f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseIn*>(EaseOut::create(move.get(), 2.0f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseInOut*>(EaseInOut::create(move.get(), 2.0f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseBackIn*>(EaseBackOut::create(move.get())->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseBounceIn*>(EaseBounceOut::create(move.get())->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Delay*>(Delay::create(0.5f)->reverse()), nullptr);
    AutoreleasePool::shared().drain();
}

TEST(Reverse, AbsoluteActionsHaveNoReverseAndNeitherDoesWhatHoldsThem) {
    EXPECT_EQ(MoveTo::create(1.0f, {1, 1})->reverse(), nullptr);
    EXPECT_EQ(ScaleBy::create(1.0f, 0.0f)->reverse(), nullptr);  // zero cannot be undone
    // One part without a reverse is enough to leave the whole sequence without one, even though
    // the MoveBy could be undone.
    EXPECT_EQ(Sequence::create({MoveBy::create(1.0f, {1, 0}), FadeTo::create(1.0f, 5)})->reverse(), nullptr);
    EXPECT_EQ(EaseIn::create(RotateTo::create(1.0f, 5.0f), 2.0f)->reverse(), nullptr);
    // A failed reverse left out of a sequence leaves the rest running.
    EXPECT_EQ(Sequence::create({MoveTo::create(1.0f, {1, 1})->reverse(), Delay::create(0.5f)})->partCount(), 1u);
    AutoreleasePool::shared().drain();
}

TEST(Reverse, CallReversesToTheSameFunction) {
    int calls = 0;
    RefPtr<Node> n = Node::create();
    RefPtr<TimedAction> back = Call::create([&] { ++calls; })->reverse();
    back->startWithTarget(n.get());
    back->step(0.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(back->isDone());
    AutoreleasePool::shared().drain();
}

using ReverseOnStage = StageTest;

TEST_F(ReverseOnStage, ParallelReverseDelaysItsShorterParts) {
    auto* group = Parallel::create({MoveBy::create(1.0f, {60, 0}), MoveBy::create(0.5f, {0, 30})});
    // Both halves are built before either runs, so the reverse cannot rely on values noted while
    // the group plays.
    node->runAction(Sequence::create({group, group->reverse()}));
    Director::shared().advance(1.0);
    EXPECT_NEAR(node->position().x, 60.0f, 1e-3f);
    EXPECT_NEAR(node->position().y, 30.0f, 1e-3f);
    // A quarter second into the reverse x has gone back by 15. The y move took the first half of
    // the group, so its reverse belongs to the last half and has not begun.
    Director::shared().advance(0.25);
    EXPECT_NEAR(node->position().x, 45.0f, 1e-3f);
    EXPECT_NEAR(node->position().y, 30.0f, 1e-3f);  // its reverse waits for the other half
    Director::shared().advance(0.75);
    EXPECT_NEAR(node->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(node->position().y, 0.0f, 1e-3f);
}

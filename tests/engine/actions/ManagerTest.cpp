#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionsTestSupport.h"
#include "engine/actions/Actions.h"

using namespace engine;

using ActionManagerTest = StageTest;

TEST_F(ActionManagerTest, ACallBackThatRemovesItsOwnTargetEndsItsActionsSafely) {
    std::vector<std::string> log;
    bool gone = false;
    WatchedNode* doomed = WatchedNode::create(&gone);
    scene->addChild(doomed);
    doomed->runAction(Sequence::create({
        Call::create([&] {
            log.push_back("a1");
            doomed->removeFromParent();
        }),
        Call::create([&] { log.push_back("a2"); }),
    }));
    doomed->runAction(MoveBy::create(1.0f, {10, 0}));
    node->runAction(Call::create([&] { log.push_back("b"); }));
    frames(1);
    // The rest of the sequence never runs, the other node's action still does,
    // and the node goes away once nothing holds it.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b"}));
    EXPECT_TRUE(gone);
    frames(2);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ActionManagerTest, RemoveSelfStopsTheRestOfItsSequence) {
    bool gone = false, called = false;
    WatchedNode* doomed = WatchedNode::create(&gone);
    scene->addChild(doomed);
    doomed->runAction(
        Sequence::create({Delay::create(0.1f), RemoveSelf::create(), Call::create([&] { called = true; })}));
    frames(5);
    EXPECT_EQ(doomed->parent(), scene);
    frames(1);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(called);
    EXPECT_EQ(scene->childCount(), 1u);
}

TEST_F(ActionManagerTest, ACallBackMayStopOtherActionsAndStartNewOnes) {
    Node* other = Node::create();
    scene->addChild(other);
    Action* doomedMove = nullptr;
    node->runAction(Call::create([&] {
        other->stopAction(doomedMove);
        node->runAction(MoveBy::create(1.0f, {0, 60}));
        node->stopAllActions();  // includes the move just started
        node->runAction(RotateBy::create(1.0f, 60.0f));
    }));
    doomedMove = other->runAction(MoveBy::create(1.0f, {60, 0}));
    // `node` came first, so `other`'s move is stopped before it ever steps;
    // the rotation started in the call-back takes its first step next frame.
    frames(1);
    EXPECT_EQ(other->position(), Vec2(0, 0));
    EXPECT_EQ(other->runningActionCount(), 0u);
    EXPECT_FLOAT_EQ(node->rotation(), 0.0f);
    EXPECT_EQ(node->position(), Vec2(0, 0));
    EXPECT_EQ(node->runningActionCount(), 1u);
    frames(30);
    EXPECT_NEAR(node->rotation(), 30.0f, 1e-3f);
}

TEST_F(ActionManagerTest, ActionsPauseWithTheirNodeAndWaitOffTheStage) {
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    frames(30);
    node->pause();
    frames(30);
    EXPECT_NEAR(node->position().x, 30.0f, 1e-3f);
    node->resume();
    frames(30);
    EXPECT_NEAR(node->position().x, 60.0f, 1e-3f);

    RefPtr<Node> offStage = Node::create();
    offStage->runAction(MoveBy::create(0.5f, {10, 0}));
    frames(30);
    EXPECT_EQ(offStage->position(), Vec2(0, 0));
    scene->addChild(offStage.get());
    frames(30);
    EXPECT_NEAR(offStage->position().x, 10.0f, 1e-3f);
}

TEST_F(ActionManagerTest, ACallBackThatPausesItsNodeHoldsTheNodesLaterActionsThatFrame) {
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    node->runAction(Call::create([this] { node->pause(); }));
    node->runAction(RotateBy::create(1.0f, 90));
    frames(1);
    // The move before the call took its step; the turn after it did not.
    EXPECT_NEAR(node->position().x, 1.0f, 1e-4f);
    EXPECT_EQ(node->rotation(), 0.0f);
    frames(30);
    EXPECT_NEAR(node->position().x, 1.0f, 1e-4f);
    node->resume();
    frames(30);
    EXPECT_NEAR(node->position().x, 31.0f, 1e-3f);
    EXPECT_NEAR(node->rotation(), 45.0f, 1e-3f);
}

TEST_F(ActionManagerTest, TaggedActionsAreFoundAndStopped) {
    Action* a = MoveBy::create(1.0f, {60, 0});
    a->setTag(7);
    node->runAction(a);
    node->runAction(RotateBy::create(1.0f, 60.0f));
    EXPECT_EQ(node->actionByTag(7), a);
    EXPECT_EQ(node->runningActionCount(), 2u);
    node->stopActionByTag(7);
    EXPECT_EQ(node->actionByTag(7), nullptr);
    frames(30);
    EXPECT_EQ(node->position(), Vec2(0, 0));
    EXPECT_NEAR(node->rotation(), 30.0f, 1e-3f);
}

TEST_F(ActionManagerTest, AnActionAlreadyRunningIsNotStartedTwice) {
    Action* move = MoveBy::create(1.0f, {60, 0});
    node->runAction(move);
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(move);  // refused: it already runs on `node`
    EXPECT_EQ(other->runningActionCount(), 0u);
    other->runAction(move->clone());
    frames(60);
    EXPECT_NEAR(node->position().x, 60.0f, 1e-3f);
    EXPECT_NEAR(other->position().x, 60.0f, 1e-3f);
}

TEST_F(ActionManagerTest, ManyActionsOnOneNodeRunInOrderAsTheyComeAndGo) {
    // More actions than a node keeps at hand, some ending early, some stopped
    // or started by others' call-backs, and the node's room reused afterwards.
    std::vector<std::string> log;
    auto logger = [&](std::string name) { return Call::create([&log, name] { log.push_back(name); }); };
    Action* doomed = nullptr;
    for (int i = 0; i < 7; ++i) {
        const std::string name = "n" + std::to_string(i);
        TimedAction* wait = Delay::create(i % 2 ? 0.05f : 0.1f);
        if (i == 2) {
            node->runAction(Sequence::create({wait, logger(name), Call::create([&] {
                                                  node->stopAction(doomed);
                                                  for (int k = 0; k < 3; ++k)
                                                      node->runAction(Sequence::create({Delay::create(0.05f),
                                                                                        logger("late" + std::to_string(k))}));
                                              })}));
        } else {
            Action* a = node->runAction(Sequence::create({wait, logger(name)}));
            if (i == 4) doomed = a;
        }
    }
    EXPECT_EQ(node->runningActionCount(), 7u);
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"n1", "n3", "n5"}));
    EXPECT_EQ(node->runningActionCount(), 4u);
    frames(3);
    // n4 was stopped by n2 before its turn in the same frame; the late ones wait for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"n1", "n3", "n5", "n0", "n2", "n6"}));
    EXPECT_EQ(node->runningActionCount(), 3u);
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"n1", "n3", "n5", "n0", "n2", "n6", "late0", "late1", "late2"}));
    EXPECT_EQ(node->runningActionCount(), 0u);

    // The finished node lets go of its room; other nodes run as usual.
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(MoveBy::create(0.5f, {30, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 30}));
    frames(30);
    EXPECT_NEAR(other->position().x, 30.0f, 1e-3f);
    EXPECT_NEAR(node->position().y, 30.0f, 1e-3f);
    EXPECT_EQ(other->runningActionCount(), 0u);
}

TEST_F(ActionManagerTest, TheActionsLeftWhenOthersStopKeepRunning) {
    // A node's actions move between the room at hand and a list of their own
    // as they come and go: the ones left must be the ones that run on.
    struct Case {
        const char* what;
        int started;
        std::vector<int> stopped;  // halfway, in this order
    };
    const Case cases[] = {{"two, one stopped", 2, {0}},
                          {"three, one stopped", 3, {1}},
                          {"three, two stopped", 3, {2, 0}},
                          {"five, three stopped", 5, {0, 3, 1}},
                          {"five, four stopped", 5, {4, 1, 2, 0}},
                          {"four, none stopped", 4, {}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        node->stopAllActions();
        node->setPosition(0, 0);
        std::vector<Action*> moves;
        // Each moves by its own power of two, so the end point says which ran how far.
        for (int i = 0; i < k.started; ++i) moves.push_back(node->runAction(MoveBy::create(0.5f, {float(1 << i), 0})));
        frames(15);
        float expected = 0;
        for (int i = 0; i < k.started; ++i) expected += float(1 << i);
        for (int i : k.stopped) {
            node->stopAction(moves[i]);
            expected -= float(1 << i) / 2;
        }
        EXPECT_EQ(node->runningActionCount(), static_cast<std::size_t>(k.started) - k.stopped.size());
        frames(20);
        EXPECT_NEAR(node->position().x, expected, 1e-3f);
        EXPECT_EQ(node->runningActionCount(), 0u);
    }
}

/*
 * Steps a stage by counted frames of 1/60 s and checks where timed actions have brought a node and
 * when their call-backs fire. The groups cover single actions, sequences and parallels, eased
 * moves and repeats; an action finishes on the frame that reaches its duration, so many checks sit
 * on that frame and the one before. Near the end, ProgressProbe records the progress its parent
 * hands down, and tests call update directly with times a hair short of a boundary, which counted
 * frames cannot place at will.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActionsTestSupport.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {
constexpr float kTol = 1e-3f;
}

using IntervalTiming = StageTest;

TEST_F(IntervalTiming, AnActionEndsOnItsLastFrameAtItsEndState) {
    node->runAction(MoveBy::create(0.5f, {30, 0}));
    frames(15);
    EXPECT_NEAR(node->position().x, 15.0f, kTol);
    frames(14);
    EXPECT_EQ(node->runningActionCount(), 1u);
    frames(1);  // frame 30 = 0.5 s
    EXPECT_FLOAT_EQ(node->position().x, 30.0f);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(IntervalTiming, EveryBasicActionReachesItsTarget) {
    node->setOpacity(255);
    node->runAction(Parallel::create({
        MoveTo::create(0.3f, {100, 50}),
        ScaleTo::create(0.3f, 2.0f, 3.0f),
        RotateTo::create(0.3f, 45.0f),
        FadeTo::create(0.3f, 100),
        TintTo::create(0.3f, {10, 20, 30}),
    }));
    Director::shared().advance(0.3);
    EXPECT_EQ(node->position(), Vec2(100, 50));
    EXPECT_FLOAT_EQ(node->scaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->scaleY(), 3.0f);
    EXPECT_FLOAT_EQ(node->rotation(), 45.0f);
    EXPECT_EQ(node->opacity(), 100);
    EXPECT_EQ(node->color(), (Rgb{10, 20, 30}));
    EXPECT_EQ(node->runningActionCount(), 0u);

    // The hide has no duration, so it must run within the same advance that completes the fade;
    // the return trip shows the node first and then fades it in.
    node->runAction(Sequence::create({FadeOut::create(0.1f), Hide::create()}));
    Director::shared().advance(0.1);
    EXPECT_EQ(node->opacity(), 0);
    EXPECT_FALSE(node->isVisible());
    node->runAction(Sequence::create({Show::create(), FadeIn::create(0.1f)}));
    Director::shared().advance(0.1);
    EXPECT_EQ(node->opacity(), 255);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(IntervalTiming, JumpHopsAndLandsOnTheEnd) {
    node->runAction(JumpBy::create(1.0f, {100, 0}, 40.0f, 2));
    frames(15);  // t = 0.25: top of the first hop
    EXPECT_NEAR(node->position().x, 25.0f, kTol);
    EXPECT_NEAR(node->position().y, 40.0f, kTol);
    frames(15);  // t = 0.5: between hops, on the ground
    EXPECT_NEAR(node->position().y, 0.0f, kTol);
    frames(30);
    EXPECT_EQ(node->position(), Vec2(100, 0));
}

TEST_F(IntervalTiming, SimultaneousMovesAddUp) {
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    // Each move must add its own share to the position instead of setting it from a remembered
    // start, or one would wipe out the other.
    node->runAction(MoveBy::create(0.5f, {0, 30}));
    frames(30);
    EXPECT_NEAR(node->position().x, 30.0f, kTol);
    EXPECT_NEAR(node->position().y, 30.0f, kTol);
    frames(30);
    EXPECT_NEAR(node->position().x, 60.0f, kTol);
    EXPECT_NEAR(node->position().y, 30.0f, kTol);
}

using SequenceTiming = StageTest;

TEST_F(SequenceTiming, TimeLeftAtTheEndOfAPartGoesToTheNext) {
    // 0.025 s is a frame and a half.
    node->runAction(Sequence::create({MoveBy::create(0.025f, {10, 0}), MoveBy::create(0.025f, {0, 10})}));
    frames(1);
    // One frame is two thirds of the first part, so x is 6.67. After the second, 0.0333 s have
    // passed: the first part took 0.025 s, and the 0.0083 s left are a third of the next, so y is
    // 3.33.
    EXPECT_NEAR(node->position().x, 10.0f * (1.0f / 60.0f) / 0.025f, kTol);
    frames(1);
    EXPECT_NEAR(node->position().x, 10.0f, kTol);
    EXPECT_NEAR(node->position().y, 10.0f * (2.0f / 60.0f - 0.025f) / 0.025f, kTol);
    frames(1);
    EXPECT_EQ(node->position(), Vec2(10, 10));
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(SequenceTiming, InstantPartsFireInOrderAtTheirTime) {
    std::vector<std::string> log;
    // The word is captured by value because the call-back runs after say has returned; the log is
    // captured by reference, so it must outlive the action.
    auto say = [&](const char* word) { return Call::create([&log, word] { log.push_back(word); }); };
    node->runAction(Sequence::create(
        {say("a"), Delay::create(0.1f), say("b"), say("c"), Delay::create(0.1f), say("d")}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    frames(4);
    EXPECT_EQ(log.size(), 1u);
    frames(1);  // 0.1 s
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(SequenceTiming, ASequenceOfInstantPartsCompletesInOneStep) {
    std::vector<int> log;
    node->runAction(Sequence::create({Call::create([&] { log.push_back(1); }),
                                      Call::create([&] { log.push_back(2); }),
                                      Sequence::create({Call::create([&] { log.push_back(3); })}),
                                      Call::create([&] { log.push_back(4); })}));
    frames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(node->runningActionCount(), 0u);
    frames(3);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(SequenceTiming, ParallelLastsAsLongAsItsLongestPart) {
    int calls = 0;
    auto* group = Parallel::create(
        {MoveBy::create(1.0f, {60, 0}), RotateBy::create(0.5f, 90.0f), Call::create([&] { ++calls; })});
    EXPECT_FLOAT_EQ(group->duration(), 1.0f);
    node->runAction(group);
    frames(1);
    EXPECT_EQ(calls, 1);
    // At frame 30 the turn is complete and the move halfway; the group must hold the turn there
    // without adding to it for the remaining half second.
    frames(29);
    EXPECT_FLOAT_EQ(node->rotation(), 90.0f);
    EXPECT_NEAR(node->position().x, 30.0f, kTol);
    frames(10);
    EXPECT_FLOAT_EQ(node->rotation(), 90.0f);  // the short part rests at its end
    frames(20);
    EXPECT_FLOAT_EQ(node->position().x, 60.0f);
    EXPECT_EQ(node->runningActionCount(), 0u);
    EXPECT_EQ(calls, 1);
}

// The dip of a pressed game button: click at once, down for 0.1 s, up for
// 0.1 s, then the button's action and only then its re-enabling.
TEST_F(SequenceTiming, PressFeedbackRunsItsStepsOnTime) {
    std::vector<std::string> log;
    // The reverse is taken from the dip before the dip has run, and must still bring the scale
    // from 0.95 back to 1. Each way takes six frames.
    auto* dip = ScaleBy::create(0.1f, 0.95f);
    node->runAction(Sequence::create({
        Parallel::create({EaseInOut::create(dip, 2.0f), Call::create([&] { log.push_back("click"); })}),
        EaseInOut::create(dip->reverse(), 2.0f),
        Call::create([&] { log.push_back("action"); }),
        Call::create([&] { log.push_back("enable"); }),
    }));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"click"}));
    frames(5);
    EXPECT_FLOAT_EQ(node->scale(), 0.95f);
    frames(5);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_LT(node->scale(), 1.0f);
    frames(1);  // 0.2 s
    EXPECT_EQ(log, (std::vector<std::string>{"click", "action", "enable"}));
    EXPECT_NEAR(node->scale(), 1.0f, 1e-5f);
}

using EasedTiming = StageTest;

TEST_F(EasedTiming, EasedMovesFollowTheirCurves) {
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas in the table capture nothing and name TimedAction*
        // as their return type, because a lambda returning EaseIn* would not convert to it.
        TimedAction* (*make)(TimedAction*);
        int frame;
        float x;  // of a move by 100 over one second
    };
    // The positions are 100 times the curve at frame / 60. For in-out at frame 15, t = 0.25 lies
    // in the first half: 0.5 * 0.5^2 = 0.125, so 12.5; frame 45 mirrors it to 87.5.
    const Case cases[] = {
        {"in", [](TimedAction* a) -> TimedAction* { return EaseIn::create(a, 2.0f); }, 30, 25.0f},
        {"out", [](TimedAction* a) -> TimedAction* { return EaseOut::create(a, 2.0f); }, 30, 75.0f},
        {"in3", [](TimedAction* a) -> TimedAction* { return EaseIn::create(a, 3.0f); }, 30, 12.5f},
        {"inOut", [](TimedAction* a) -> TimedAction* { return EaseInOut::create(a, 2.0f); }, 15, 12.5f},
        {"inOut", [](TimedAction* a) -> TimedAction* { return EaseInOut::create(a, 2.0f); }, 45, 87.5f},
        {"backOut", [](TimedAction* a) -> TimedAction* { return EaseBackOut::create(a); }, 30,
         100.0f * easing::backOut(0.5f)},
        {"bounceOut", [](TimedAction* a) -> TimedAction* { return EaseBounceOut::create(a); }, 12,
         100.0f * easing::bounceOut(0.2f)},
    };
    for (const Case& c : cases) {
        RefPtr<Node> n = Node::create();
        scene->addChild(n.get());
        n->runAction(c.make(MoveBy::create(1.0f, {100, 0})));
        frames(c.frame);
        EXPECT_NEAR(n->position().x, c.x, 1e-2f) << c.name << " at frame " << c.frame;
        frames(60 - c.frame);
        EXPECT_NEAR(n->position().x, 100.0f, 1e-4f) << c.name;
        EXPECT_EQ(n->runningActionCount(), 0u) << c.name;
        n->removeFromParent();
    }
}

TEST_F(EasedTiming, BackOutOvershootsThenSettlesOnTheEnd) {
    node->runAction(EaseBackOut::create(MoveBy::create(1.0f, {100, 0})));
    float furthest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        furthest = std::max(furthest, node->position().x);
    }
    // The curve tops out near 110; the bound of 109 allows for the top falling between two frames.
    EXPECT_GT(furthest, 109.0f);
    EXPECT_NEAR(node->position().x, 100.0f, 1e-4f);
}

using RepeatCounts = StageTest;

TEST_F(RepeatCounts, RepeatRunsExactlyItsCount) {
    int count = 0;
    node->runAction(Repeat::create(Sequence::create({Delay::create(0.1f), Call::create([&] { ++count; })}), 3));
    frames(5);
    EXPECT_EQ(count, 0);
    frames(1);
    EXPECT_EQ(count, 1);
    frames(12);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(node->runningActionCount(), 0u);
    frames(30);
    EXPECT_EQ(count, 3);

    int instant = 0;
    node->runAction(Repeat::create(Call::create([&] { ++instant; }), 5));
    // Runs without duration take no time, so the five of them fit in one frame. A count of zero,
    // tried next, must end without running its part.
    frames(1);
    EXPECT_EQ(instant, 5);

    int never = 0;
    node->runAction(Repeat::create(Call::create([&] { ++never; }), 0));
    frames(2);
    EXPECT_EQ(never, 0);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(RepeatCounts, RepeatedMovesKeepGoing) {
    // Each run sets out from where the last one ended, so four moves of 10 reach 40 in 24 frames.
    node->runAction(Repeat::create(MoveBy::create(0.1f, {10, 0}), 4));
    frames(24);
    EXPECT_NEAR(node->position().x, 40.0f, kTol);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(RepeatCounts, LongRepeatsStayOnTheFrame) {
    // A life-long timer: 100 000 runs of half a second must not drift.
    int count = 0;
    node->runAction(
        Repeat::create(Sequence::create({Delay::create(0.5f), Call::create([&] { ++count; })}), 100000));
    // The whole repeat lasts 50 000 s, so one frame moves its progress by a three-millionth. Frame
    // 599 is 9.983 s, still in the twentieth run; frame 600 ends it on time.
    frames(599);
    EXPECT_EQ(count, 19);
    frames(1);
    EXPECT_EQ(count, 20);
}

TEST_F(RepeatCounts, RepeatForeverKeepsItsRhythm) {
    int count = 0;
    node->runAction(RepeatForever::create(Sequence::create({Delay::create(0.1f), Call::create([&] { ++count; })})));
    frames(60);
    EXPECT_EQ(count, 10);
    frames(5);
    EXPECT_EQ(count, 10);
    frames(1);
    EXPECT_EQ(count, 11);
    EXPECT_EQ(node->runningActionCount(), 1u);

    int perFrame = 0;
    // A body without duration could keep an endless repeat spinning within one frame, so it is
    // held to one run per frame.
    node->runAction(RepeatForever::create(Call::create([&] { ++perFrame; })));
    frames(3);
    EXPECT_EQ(perFrame, 3);
}

namespace {
// Notes the progress a sequence hands to one of its parts.
struct ProgressProbe : IntervalAction {
    static ProgressProbe* create(float seconds, std::vector<float>* seen) {
        return makeAutoreleased<ProgressProbe>([&](ProgressProbe& p) {
            p.setDuration(seconds);
            p.seen_ = seen;
            return true;
        });
    }
    // A clone writes to the same vector as its original.
    ProgressProbe* clone() const override { return create(duration(), seen_); }
    void update(float t) override { seen_->push_back(t); }
    // Borrowed: the vector belongs to the test and must outlive the last update.
    std::vector<float>* seen_ = nullptr;
};
}  // namespace

// Frame steps never add up exactly, so a sequence starts its next part a hair
// early; the part must still see progress within [0, 1], and an ease in it
// (pow of a negative number) must not turn the node's rotation into NaN.
TEST_F(SequenceTiming, APartStartedAHairEarlySeesNoNegativeProgress) {
    for (float first : {0.2f, 1.0f / 3.0f, 4.4f}) {
        for (double early : {9e-7, 5e-7, 1e-7, 0.0}) {
            SCOPED_TRACE(testing::Message() << "first part " << first << " s, part starts " << early << " s early");
            std::vector<float> seen;
            RefPtr<Sequence> probed(Sequence::create({Delay::create(first), ProgressProbe::create(1.0f, &seen)}));
            // The rate 2.5 matters: a negative progress raised to a fractional power is NaN, while
            // a whole rate would turn it into an ordinary number.
            RefPtr<Sequence> eased(Sequence::create({Delay::create(first), EaseIn::create(RotateBy::create(1.0f, 90), 2.5f)}));
            // Kept in double, since floats near 4.4 lie about 4.8e-7 apart and would swallow the
            // smallest lead. For first = 0.2 and early = 9e-7 the progress is 0.1999991 / 1.2,
            // just below the boundary at a sixth.
            const double start = static_cast<double>(first);
            const float t = static_cast<float>((start - early) / probed->duration());
            probed->startWithTarget(node);
            probed->update(t);
            eased->startWithTarget(node);
            eased->update(t);
            for (float s : seen) {
                EXPECT_GE(s, 0.0f);
                EXPECT_LE(s, 1.0f);
            }
            EXPECT_FALSE(std::isnan(node->rotation()));
            EXPECT_NEAR(node->rotation(), 0.0f, 1e-3f);
            probed->stop();
            eased->stop();
        }
    }
}

// The same for a repeat: a run that ends a hair before its time starts the
// next one, which must not be handed a progress below 0.
TEST_F(RepeatCounts, ARunStartedAHairEarlySeesNoNegativeProgress) {
    for (unsigned times : {2u, 3u, 100u}) {
        for (double early : {9e-7, 5e-7, 1e-7, 0.0}) {
            SCOPED_TRACE(testing::Message() << times << " runs, the second starts " << early << " run early");
            std::vector<float> seen;
            RefPtr<Repeat> probed(Repeat::create(ProgressProbe::create(1.0f, &seen), times));
            probed->startWithTarget(node);
            // With two runs and early = 5e-7 this is 0.49999975, a hair before the second run is
            // due; the repeat must already count the first as complete.
            probed->update(static_cast<float>((1.0 - early) / times));
            EXPECT_EQ(probed->completed(), 1u);
            for (float s : seen) {
                EXPECT_GE(s, 0.0f);
                EXPECT_LE(s, 1.0f);
            }
            probed->stop();
        }
    }
}

// The falling leaves' swing, played for a minute of game time at every
// duration it can draw: the rotation stays a number every frame.
TEST_F(SequenceTiming, EasedSwingsInARepeatStayNumbersForAMinute) {
    // Counting in whole fifths gives 4.0 to 5.0 s in steps of 0.2 without a float sum in the loop.
    for (int fifths = 20; fifths <= 25; ++fifths) {
        SCOPED_TRACE(fifths);
        const float d = static_cast<float>(fifths) / 5.0f;
        auto swing = [d](float degrees) { return EaseInOut::create(RotateBy::create(d, degrees), 1.2f); };
        node->stopAllActions();
        node->setRotation(0);
        node->runAction(RepeatForever::create(Sequence::create(
            {swing(517), Delay::create(0.2f), swing(-517), swing(-433), Delay::create(0.2f), swing(433)})));
        // One round is four swings and two delays, 16.4 s to 20.4 s long, so 3600 frames cross the
        // joins between its parts several times. The four turns cancel out over a round.
        for (int frame = 0; frame < 3600; ++frame) {
            frames(1);
            // An ASSERT ends the test at the first bad frame, so the log names that one and not
            // thousands after it.
            ASSERT_FALSE(std::isnan(node->rotation())) << "frame " << frame;
        }
    }
}

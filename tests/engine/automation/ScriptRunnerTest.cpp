/*
 * Tests the script language and the runner that plays it against the Director: single lines, whole
 * scripts, streams and lines fed one at a time, along with the timing of taps, drags and waits.
 * The fixture's listeners add each touch or key to seen with the frame it arrived in, so a test
 * can check order and timing together. Each loop calls beforeFrame and then lets the Director run
 * a frame; the runner's commands are carried out in that first call. The Director is shared, so it
 * is reset around each test.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

TEST(ScriptParsing, EachLineIsACommandACommentOrAnErrorNamingTheLine) {
    struct Case {
        const char* line;
        bool ok;
        // False together with ok marks a blank line or a lone comment: nothing to run, yet no
        // error.
        bool command;
        const char* error;  // part of the message
    } cases[] = {
        {"wait 1.5", true, true, ""},
        {"  tap 100 200   # a comment", true, true, ""},
        {"# only a comment", true, false, ""},
        {"   ", true, false, ""},
        {"drag 0 0 10 10 0.5", true, true, ""},
        {"down -5 +7.25", true, true, ""},
        {"key back", true, true, ""},
        {"dump -", true, true, ""},
        {"log hello world", true, true, ""},
        {"quit", true, true, ""},
        {"jump 3", false, false, "unknown command 'jump'"},
        {"wait", false, false, "wait takes one number"},
        {"wait -1", false, false, "seconds >= 0"},
        {"wait 1s", false, false, "wait takes one number"},
        {"wait nan", false, false, "wait takes one number"},
        {"tap 1", false, false, "tap takes two numbers"},
        {"tap 1 2 3", false, false, "tap takes two numbers"},
        {"drag 0 0 1 1", false, false, "drag takes X1 Y1 X2 Y2 S"},
        {"key home", false, false, "key back"},
        {"quit now", false, false, "takes no argument"},
        {"shot -", false, false, "shot needs a file name"},
        {"dump", false, false, "one file name"},
    };
    for (const Case& c : cases) {
        // The 7 is only passed in so that it can be looked for in the message; parseScriptLine
        // sees one line and cannot count for itself.
        ScriptLine parsed = parseScriptLine(c.line, 7);
        EXPECT_EQ(parsed.ok(), c.ok) << c.line << " -> " << parsed.error;
        EXPECT_EQ(parsed.command.has_value(), c.command) << c.line;
        if (!c.ok) {
            EXPECT_NE(parsed.error.find("line 7"), std::string::npos) << parsed.error;
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
        }
    }
    ScriptLine drag = parseScriptLine("drag 1 2 3 4 0.25", 1);
    ASSERT_TRUE(drag.command);
    EXPECT_EQ(drag.command->from, Vec2(1, 2));
    EXPECT_EQ(drag.command->to, Vec2(3, 4));
    EXPECT_DOUBLE_EQ(drag.command->seconds, 0.25);
    // Spaces around the text are dropped, and those inside it are kept.
    EXPECT_EQ(parseScriptLine("log  a  b ", 1).command->text, "a  b");
}

TEST(ScriptParsing, AWholeScriptIsCheckedBeforeItRuns) {
    std::string error;
    EXPECT_TRUE(ScriptRunner::fromText("wait 1\n# fine\ntap 1 2\n", error));
    EXPECT_FALSE(ScriptRunner::fromText("wait 1\n\ntap 1 2\nfly away\nquit\n", error));
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
    EXPECT_FALSE(ScriptRunner::fromFile("/nonexistent/script.txt", error));
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

// A running scene with a touch and a key listener that note what reaches them.
class ScriptedRun : public ::testing::Test {
protected:
    // phase is b, m or e for a touch that began, moved or ended, and k for the Back key released.
    struct Seen {
        char phase;
        Vec2 point;
        std::uint64_t frame;
    };
    void SetUp() override {
        Director& d = Director::shared();
        d.reset();
        scene = Scene::create();
        d.runWithScene(scene.get());
        TouchListener* touch = TouchListener::create();
        touch->onBegan = [this](Touch* t, Event*) { note('b', t->location()); return true; };
        touch->onMoved = [this](Touch* t, Event*) { note('m', t->location()); };
        touch->onEnded = [this](Touch* t, Event*) { note('e', t->location()); };
        d.eventDispatcher().addWithPriority(touch, 1);
        KeyListener* key = KeyListener::create();
        key->onKeyReleased = [this](KeyCode k, Event*) { if (k == KeyCode::Back) note('k', {}); };
        d.eventDispatcher().addWithPriority(key, 1);
    }
    void TearDown() override {
        Director::shared().reset();
        AutoreleasePool::shared().drain();
    }
    // The frame is the Director's count at the moment of arrival, so events of one frame carry the
    // same number.
    void note(char phase, Vec2 p) { seen.push_back({phase, p, Director::shared().frameCount()}); }
    // Plays the runner to its end as the headless loop does; returns the final status.
    ScriptRunner::Status play(ScriptRunner& runner, int maxFrames = 10000) {
        runner.setOutput(out);
        Director& d = Director::shared();
        // The limit keeps a script that never ends from hanging the test; the status returned is
        // then still Running.
        for (int i = 0; i < maxFrames && !d.hasEnded(); ++i) {
            // Leaving before stepFrame means that the call which finds the script over costs no
            // frame; the exact frame counts below rely on this.
            if (runner.beforeFrame(true) != ScriptRunner::Status::Running) break;
            d.stepFrame();
        }
        return runner.status();
    }
    std::unique_ptr<ScriptRunner> load(const std::string& text) {
        std::string error;
        auto runner = ScriptRunner::fromText(text, error);
        EXPECT_TRUE(runner) << error;
        return runner;
    }

    RefPtr<Scene> scene;
    std::vector<Seen> seen;
    std::ostringstream out;
};

TEST_F(ScriptedRun, TapPressesThenReleasesOneFrameLaterAtTheDesignPoint) {
    auto runner = load("tap 300 400\nwait 0.5\n");
    EXPECT_EQ(play(*runner), ScriptRunner::Status::Finished);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].phase, 'b');
    EXPECT_EQ(seen[0].point, Vec2(300, 400));
    EXPECT_EQ(seen[1].phase, 'e');
    EXPECT_EQ(seen[1].point, Vec2(300, 400));
    EXPECT_EQ(seen[1].frame, seen[0].frame + 1);
    // The release falls in the first frame of the wait and adds none of its own, so the total is
    // 31, not 32.
    EXPECT_EQ(Director::shared().frameCount(), 1u + 30u) << "the tap's frame, then 30 frames of waiting";
}

TEST_F(ScriptedRun, DragMovesEveryFrameAlongTheLineThenLiftsAtTheEnd) {
    auto runner = load("drag 0 0 100 50 0.1\n");  // 6 frames of moves
    play(*runner);
    // One press, 0.1 x 60 = 6 moves, and one release.
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen.front().phase, 'b');
    // Move i lies i/6 of the way: the third at (50, 25), the sixth already at the end point. The
    // first comes one frame after the press.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(seen[i].phase, 'm');
        EXPECT_NEAR(seen[i].point.x, 100.0f * i / 6, 1e-3f);
        EXPECT_NEAR(seen[i].point.y, 50.0f * i / 6, 1e-3f);
        EXPECT_EQ(seen[i].frame, seen[i - 1].frame + 1);
    }
    EXPECT_EQ(seen.back().phase, 'e');
    EXPECT_EQ(seen.back().point, Vec2(100, 50));
}

TEST_F(ScriptedRun, InstantCommandsRunInOrderAndQuitEndsTheDirector) {
    int backgrounds = 0, foregrounds = 0;
    std::vector<std::string> shots;
    auto runner = load("down 1 2\nmove 3 4\nup 5 6\nkey back\nbackground\nforeground\nlog one\nwait 0.05\n"
                       "shot a.png\nlog two\nquit\nlog never\n");
    // The hooks are, in order, background, foreground and shot. The last one returns whether the
    // picture was made, and true lets the script go on.
    runner->setHooks({[&] { ++backgrounds; }, [&] { ++foregrounds; },
                      [&](const std::string& p) { shots.push_back(p); return true; }});
    EXPECT_EQ(play(*runner), ScriptRunner::Status::Finished);
    EXPECT_TRUE(Director::shared().hasEnded());
    EXPECT_EQ(out.str(), "one\ntwo\n");
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(foregrounds, 1);
    EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
    // down, move, up and the key all arrive in the first frame, in order.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(std::string({seen[0].phase, seen[1].phase, seen[2].phase, seen[3].phase}), "bmek");
    EXPECT_EQ(seen[2].point, Vec2(5, 6));
    EXPECT_EQ(seen[3].frame, seen[0].frame);
    // All three frames belong to wait 0.05. The commands before it share its first frame, and
    // those after it run in a beforeFrame call that no step follows.
    EXPECT_EQ(Director::shared().frameCount(), 3u);
}

TEST_F(ScriptedRun, AFailedShotStopsTheRunNamingTheLine) {
    auto runner = load("wait 0.1\nshot /nowhere/x.png\nlog after\n");
    // The first two hooks may stay empty, as this script never goes to the background.
    runner->setHooks({{}, {}, [](const std::string&) { return false; }});
    EXPECT_EQ(play(*runner), ScriptRunner::Status::Failed);
    EXPECT_NE(runner->error().find("line 2"), std::string::npos) << runner->error();
    // The log line behind the failed shot must not run.
    EXPECT_EQ(out.str(), "");
}

TEST_F(ScriptedRun, StreamedLinesRunAsTheyArriveAndAWrongOneStopsTheRun) {
    std::istringstream in("tap 10 20\nlog streamed\nexplode\nlog never\n");
    auto runner = ScriptRunner::fromStream(in);
    // Unlike fromText, a stream is not checked as a whole first: the lines ahead of the wrong one
    // have already run, as the output and the touch below show.
    EXPECT_EQ(play(*runner), ScriptRunner::Status::Failed);
    EXPECT_NE(runner->error().find("line 3"), std::string::npos) << runner->error();
    EXPECT_EQ(out.str(), "streamed\n");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].point, Vec2(10, 20));

    std::istringstream done("wait 0.1\n");
    auto finished = ScriptRunner::fromStream(done);
    EXPECT_EQ(play(*finished), ScriptRunner::Status::Finished) << "the end of the stream ends the script";
}

}  // namespace

namespace {

// Frames until a fed line is carried out, as a web page's loop counts them:
// a frame, then the idle check.
int framesUntilIdle(ScriptRunner& runner, int limit = 1000) {
    for (int frames = 1; frames <= limit; ++frames) {
        runner.beforeFrame(false);
        Director::shared().stepFrame();
        if (runner.isIdle()) return frames;
    }
    // No row expects -1, so a runner that never goes idle fails the comparison rather than looping
    // for good.
    return -1;
}

}  // namespace

TEST_F(ScriptedRun, AFedLineIsCarriedOutOnceItsFramesAreOverAndTheRunGoesOn) {
    struct Case {
        const char* line;
        int frames;  // until the runner is idle again
        const char* seenPhases;
    } cases[] = {
        {"wait 0.5", 30, ""},
        {"tap 10 20", 2, "be"},
        {"down 10 20", 1, "b"},
        {"drag 0 0 60 0 0.05", 5, "bmmme"},  // down, three moves, up
        {"key back", 1, "k"},
        {"log fed", 1, ""},
    };
    for (const Case& c : cases) {
        // The test framework calls SetUp once for the whole test, so it is called again here to
        // give each row a fresh Director, scene and listeners.
        SetUp();
        auto runner = ScriptRunner::fromFeed();
        runner->setOutput(out);
        EXPECT_TRUE(runner->isIdle()) << "nothing fed yet";
        runner->feed(c.line);
        // Feeding only hands the line over; it is carried out by a later beforeFrame, so the
        // runner must count as busy from this moment.
        EXPECT_FALSE(runner->isIdle()) << c.line << ": not read yet";
        // A wait of 0.5 s takes 30 frames at 60 a second. A tap takes 2, one for the press and one
        // for the release.
        EXPECT_EQ(framesUntilIdle(*runner), c.frames) << c.line;
        std::string phases;
        for (const Seen& s : seen) phases += s.phase;
        EXPECT_EQ(phases, c.seenPhases) << c.line;
        EXPECT_EQ(runner->status(), ScriptRunner::Status::Running) << c.line << ": the page may send more";
        TearDown();
        // SetUp does not empty seen, so the next row would otherwise find these phases as well.
        // out is left to grow and is searched once after the loop.
        seen.clear();
    }
    EXPECT_NE(out.str().find("fed\n"), std::string::npos);
}

TEST_F(ScriptedRun, WaitIsGameTimeWhenAFrameRunsSeveralSteps) {
    // A window or a page at 20 frames a second: three 1/60-s steps a frame.
    auto runner = load("wait 0.5\nkey back\n");
    runner->setOutput(out);
    Director& d = Director::shared();
    int frames = 0;
    // The key is the first event of this script, so seen fills up exactly when the wait is over.
    while (seen.empty() && frames < 100) {
        runner->beforeFrame(false);
        d.runFrame(3.0 / 60.0);
        ++frames;
    }
    EXPECT_EQ(frames, 11) << "ten frames of three steps for the wait, then the key's frame";
    // 11 frames of 3 steps are 33 steps. A wait that counted frames would have lasted 30 of them,
    // or 90 steps.
    EXPECT_NEAR(d.gameTime(), 33.0 / 60.0, 1e-9);
}

TEST_F(ScriptedRun, AQuickFrameWithNoStepAddsNoGameTimeToAWait) {
    // 120 frames a second: every other frame runs no step.
    auto runner = load("wait 0.25\nkey back\n");
    runner->setOutput(out);
    Director& d = Director::shared();
    int frames = 0;
    while (seen.empty() && frames < 200) {
        runner->beforeFrame(false);
        // Half a step at a time, so it takes two frames to make one step.
        d.runFrame(0.5 / 60.0);
        ++frames;
    }
    // 0.25 s is 15 steps and the key's frame may bring one more; the margin of 1.5 steps allows
    // for the frame in which the key falls.
    EXPECT_NEAR(d.gameTime(), 16.0 / 60.0, 1.5 / 60.0) << "15 steps of waiting, then the key's frame";
    // 15 steps need about 30 of these half-step frames. A wait that counted frames would be over
    // after about 15.
    EXPECT_GE(frames, 30);
}

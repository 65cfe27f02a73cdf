#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/TestPictures.h"

#include "engine/core/Ref.h"
#include "engine/core/TaskQueue.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// A scene that logs its lifecycle with the frame it happened in.
class LoggingScene : public Scene {
public:
    static LoggingScene* create(std::string name) {
        return makeAutoreleased<LoggingScene>([&](LoggingScene& s) {
            s.setName(std::move(name));
            return s.init();
        });
    }
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    void onEnterFinished() override {
        Scene::onEnterFinished();
        note("entered");
    }
    void onExitStarting() override {
        note("leaving");
        Scene::onExitStarting();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    ~LoggingScene() override { note("gone"); }

private:
    void note(const char* what) {
        g_log.push_back(name() + " " + what + " @" + std::to_string(Director::shared().frameCount()));
    }
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        AutoreleasePool::shared().drain();
        g_log.clear();
    }
    void TearDown() override {
        Director::shared().reset();
        AutoreleasePool::shared().drain();
    }
};

}  // namespace

TEST_F(DirectorTest, AdvanceStepsWholeFramesOfTheVirtualClock) {
    Director& d = Director::shared();
    d.advance(0.1);
    EXPECT_EQ(d.frameCount(), 6u);
    d.advance(2.0);
    EXPECT_EQ(d.frameCount(), 126u);
    d.advance(0.02);  // 1.2 frames round to 1
    EXPECT_EQ(d.frameCount(), 127u);
    EXPECT_NEAR(d.gameTime(), 127.0 / 60.0, 1e-9);

    // In the background nothing moves.
    d.stopAnimation();
    d.advance(1.0);
    EXPECT_EQ(d.frameCount(), 127u);
    EXPECT_NEAR(d.gameTime(), 127.0 / 60.0, 1e-9);
    d.startAnimation();
    d.stepFrame();
    EXPECT_EQ(d.frameCount(), 128u);

    d.end();
    EXPECT_TRUE(d.hasEnded());
    d.stepFrame();
    EXPECT_EQ(d.frameCount(), 128u);
}

TEST_F(DirectorTest, ReplaceSceneIsAppliedAtTheSafePointNotDuringTheDispatch) {
    Director& d = Director::shared();
    LoggingScene* first = LoggingScene::create("first");
    d.runWithScene(first);
    EXPECT_EQ(d.runningScene(), first);

    Scene* runningDuringDispatch = nullptr;
    Scene* runningInTask = nullptr;
    TouchListener* listener = TouchListener::create();
    listener->onBegan = [&](Touch*, Event*) {
        d.replaceScene(LoggingScene::create("second"));
        runningDuringDispatch = d.runningScene();
        TaskQueue::main().post([&] { runningInTask = d.runningScene(); });
        return true;
    };
    d.eventDispatcher().addWithPriority(listener, -1);
    d.touchBegan(1, {10, 10});
    EXPECT_EQ(d.runningScene(), first);  // input waits for the frame
    d.stepFrame();
    EXPECT_EQ(runningDuringDispatch, first);
    EXPECT_EQ(runningInTask, first);  // step 3 still sees the old scene
    ASSERT_NE(d.runningScene(), first);
    EXPECT_EQ(d.runningScene()->name(), "second");
    EXPECT_EQ(g_log, (std::vector<std::string>{"first enter @0", "first entered @0", "first leaving @0",
                                               "first exit @0", "second enter @0", "second entered @0",
                                               "first gone @1"}));
}

TEST_F(DirectorTest, FadeExitsTheOldSceneAtHalfTimeAndBlocksInput) {
    Director& d = Director::shared();
    d.runWithScene(LoggingScene::create("old"));
    int touches = 0, keys = 0;
    TouchListener* listener = TouchListener::create();
    listener->onBegan = [&](Touch*, Event*) { ++touches; return true; };
    d.eventDispatcher().addWithPriority(listener, 1);
    KeyListener* keyListener = KeyListener::create();
    keyListener->onKeyReleased = [&](KeyCode, Event*) { ++keys; };
    d.eventDispatcher().addWithPriority(keyListener, 1);

    // A touch held when the fade starts is cancelled.
    int cancelled = 0;
    TouchListener* holder = TouchListener::create();
    holder->setSwallowTouches(true);
    holder->onBegan = [](Touch*, Event*) { return true; };
    holder->onCancelled = [&](Touch*, Event*) { ++cancelled; };
    d.eventDispatcher().addWithPriority(holder, -1);
    d.touchBegan(9, {1, 1});
    d.replaceSceneWithFade(LoggingScene::create("new"), 1.0f);
    EXPECT_FALSE(d.isInTransition());  // starts at step 4
    d.stepFrame();                     // frame 0 starts the fade
    EXPECT_EQ(cancelled, 1);
    d.eventDispatcher().remove(holder);
    d.touchEnded(9, {1, 1});
    EXPECT_TRUE(d.isInTransition());
    EXPECT_DOUBLE_EQ(d.fadeCover(), 0.0);
    d.advance(0.25);
    EXPECT_NEAR(d.fadeCover(), 0.5, 1e-3);
    EXPECT_EQ(d.runningScene()->name(), "old");

    d.touchBegan(1, {5, 5});
    d.keyReleased(KeyCode::Back);
    d.advance(0.25);  // frame 30 reaches half time
    EXPECT_EQ(d.runningScene()->name(), "new");
    EXPECT_NEAR(d.fadeCover(), 1.0, 1e-3);
    d.touchBegan(2, {5, 5});
    d.advance(0.5);
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"old enter @0", "old entered @0", "old leaving @0", "old exit @30",
                                               "new enter @30", "old gone @30", "new entered @60"}));

    d.touchBegan(3, {5, 5});
    d.keyReleased(KeyCode::Back);
    d.stepFrame();
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(keys, 1);
}

TEST_F(DirectorTest, FadeQuadIsDrawnOverTheSceneWithTheFadeColour) {
    Director& d = Director::shared();
    d.runWithScene(Scene::create());
    d.replaceSceneWithFade(Scene::create(), 1.0f, Rgb{10, 20, 30});
    d.stepFrame();
    d.advance(0.25);
    RenderQueue queue;
    d.buildRenderQueue(queue);
    ASSERT_EQ(queue.vertices().size(), 4u);
    const Rgba tint = queue.vertices()[0].color;
    EXPECT_EQ(tint.rgb(), (Rgb{10, 20, 30}));
    EXPECT_NEAR(tint.a, 128, 1);
    EXPECT_EQ(queue.vertices()[3].position, (Vec2{2048, 1536}));
    d.advance(0.75);
    queue.clear();
    d.buildRenderQueue(queue);
    EXPECT_TRUE(queue.vertices().empty());
}

// The design height fills the frame; a frame wider than the design shows more
// of each scene beside it, a narrower one (upright) the design's whole width
// centred between bars above and below, so nothing laid out on it falls off.
TEST_F(DirectorTest, FixedHeightPolicyFollowsTheFrameAspect) {
    Director& d = Director::shared();
    struct Case {
        Size frame;
        float visibleWidth;
        float top;  // pixel rows of bar above the scene, and below it
    };
    const Case cases[] = {
        {{2048, 1536}, 2048, 0},  {{1920, 1080}, 1920 * 1536 / 1080.0f, 0}, {{1024, 768}, 2048, 0},
        {{2560, 1080}, 2560 * 1536 / 1080.0f, 0}, {{800, 1280}, 2048, 340}, {{1536, 2048}, 2048, 448},
        {{1080, 1920}, 2048, 555},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height)));
        d.reset();
        d.setDesignResolution({2048, 1536});
        d.setFrameSize(c.frame);
        d.runWithScene(Scene::create());
        EXPECT_NEAR(d.visibleSize().width, c.visibleWidth, 1e-2);
        EXPECT_FLOAT_EQ(d.visibleSize().height, 1536);
        EXPECT_EQ(d.visibleOrigin(), (Vec2{0, 0}));
        // The visible area's top-left and bottom-right corners, in frame pixels.
        Vec2 topLeft = d.designToPixels().apply({0, 1536});
        Vec2 bottomRight = d.designToPixels().apply({d.visibleSize().width, 0});
        EXPECT_NEAR(topLeft.x, 0, 1e-3);
        EXPECT_NEAR(topLeft.y, c.top, 1e-2);
        EXPECT_NEAR(bottomRight.x, c.frame.width, 1e-2);
        EXPECT_NEAR(bottomRight.y, c.frame.height - c.top, 1e-2);
        Vec2 back = d.pixelsToDesign({c.frame.width / 2, c.top + (c.frame.height - 2 * c.top) / 4});
        EXPECT_NEAR(back.y, 1536 * 0.75f, 1e-2);
        // Bars only where the scene leaves the frame uncovered: above and below.
        RenderQueue queue;
        d.buildRenderQueue(queue);
        const auto& v = queue.vertices();
        auto covered = [&](Vec2 pixel) {
            const Vec2 p = d.pixelsToDesign(pixel);
            bool hit = false;
            for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
                hit |= v[i].color == Rgba(0, 0, 0, 255) && v[i].position.x <= p.x && p.x <= v[i + 3].position.x &&
                       v[i].position.y <= p.y && p.y <= v[i + 3].position.y;
            }
            return hit;
        };
        if (c.top > 0) {
            EXPECT_TRUE(covered({c.frame.width / 2, c.top / 2}));
            EXPECT_TRUE(covered({c.frame.width / 2, c.frame.height - c.top / 2}));
        } else {
            EXPECT_TRUE(v.empty());
        }
    }
}

// A window made full screen or resized changes shape under a scene laid out
// for the old one: that scene is drawn whole and centred (bars beside or above
// it, nothing cut off, touches still on it); the next scene fills the new frame.
TEST_F(DirectorTest, ASceneStaysWholeAndCentredWhenTheWindowChangesShape) {
    Director& d = Director::shared();
    d.setDesignResolution({2048, 1536});
    struct Case {
        Size frame;
        Vec2 sceneTopLeft;      // pixels of the old scene's top-left corner
        Vec2 sceneBottomRight;  // and of its bottom-right corner
        float nextBottom;       // the pixel row of the next scene's bottom edge
    };
    for (const Case& c : {Case{{1920, 1080}, {240, 0}, {1680, 1080}, 1080}, Case{{800, 1280}, {0, 340}, {800, 940}, 940},
                          Case{{2048, 1536}, {0, 0}, {2048, 1536}, 1536}}) {
        d.reset();
        d.setDesignResolution({2048, 1536});
        d.setFrameSize({1024, 768});
        d.runWithScene(Scene::create());
        d.setFrameSize(c.frame);
        Vec2 topLeft = d.designToPixels().apply({0, 1536});
        Vec2 bottomRight = d.designToPixels().apply({2048, 0});
        EXPECT_NEAR(topLeft.x, c.sceneTopLeft.x, 1e-2) << c.frame.width;
        EXPECT_NEAR(topLeft.y, c.sceneTopLeft.y, 1e-2) << c.frame.width;
        EXPECT_NEAR(bottomRight.x, c.sceneBottomRight.x, 1e-2) << c.frame.width;
        EXPECT_NEAR(bottomRight.y, c.sceneBottomRight.y, 1e-2) << c.frame.width;
        Vec2 middle = d.pixelsToDesign({c.frame.width / 2, c.frame.height / 2});
        EXPECT_NEAR(middle.x, 1024, 1e-2);
        EXPECT_NEAR(middle.y, 768, 1e-2);
        // What reaches past the scene's own area (a wide background) is under
        // an opaque bar: the pixel halfway into the left or top bar is covered.
        if (c.sceneTopLeft.x > 0 || c.sceneTopLeft.y > 0) {
            Vec2 inBar = d.pixelsToDesign({c.sceneTopLeft.x / 2, c.sceneTopLeft.y / 2});
            RenderQueue queue;
            d.buildRenderQueue(queue);
            const auto& v = queue.vertices();
            bool covered = false;
            for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
                covered |= v[i].color == Rgba(0, 0, 0, 255) && v[i].position.x <= inBar.x &&
                           inBar.x <= v[i + 3].position.x && v[i].position.y <= inBar.y && inBar.y <= v[i + 3].position.y;
            }
            EXPECT_TRUE(covered) << c.frame.width;
        }

        d.replaceScene(Scene::create());
        d.stepFrame();
        bottomRight = d.designToPixels().apply({d.visibleSize().width, 0});
        EXPECT_NEAR(d.designToPixels().apply({0, 1536}).x, 0, 1e-2);
        EXPECT_NEAR(bottomRight.x, c.frame.width, 1e-2);
        EXPECT_NEAR(bottomRight.y, c.nextBottom, 1e-2);
    }
}

// Under a bar lies what the scene keeps out of sight (a map scrolled past the
// screen's edge): a touch that starts there reaches nothing, to its end.
TEST_F(DirectorTest, ATouchStartingOnABarBesideAFittedSceneReachesNothing) {
    struct Case {
        const char* name;
        Size builtOn;  // the frame the scene was laid out for
        Size frame;    // the frame it is shown on
        Vec2 onBar, onScene, pastScene;
    };
    const Case cases[] = {
        // Bars 240 pixels wide left and right.
        {"window made wide", {1024, 768}, {1920, 1080}, {100, 540}, {960, 540}, {1800, 540}},
        // Bars 448 pixels high above and below.
        {"upright tablet", {1536, 2048}, {1536, 2048}, {768, 200}, {768, 1024}, {768, 1900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director& d = Director::shared();
        d.reset();
        d.setDesignResolution({2048, 1536});
        d.setFrameSize(c.builtOn);
        d.runWithScene(Scene::create());
        std::vector<std::string> seen;
        TouchListener* listener = TouchListener::create();
        listener->onBegan = [&](Touch* t, Event*) { seen.push_back("began " + std::to_string(t->id())); return true; };
        listener->onMoved = [&](Touch* t, Event*) { seen.push_back("moved " + std::to_string(t->id())); };
        listener->onEnded = [&](Touch* t, Event*) { seen.push_back("ended " + std::to_string(t->id())); };
        d.eventDispatcher().addWithPriority(listener, 1);
        d.setFrameSize(c.frame);

        d.touchBegan(0, d.pixelsToDesign(c.onBar));
        d.touchMoved(0, d.pixelsToDesign(c.onScene));
        d.touchEnded(0, d.pixelsToDesign(c.onScene));
        d.touchBegan(1, d.pixelsToDesign(c.onScene));
        d.touchMoved(1, d.pixelsToDesign(c.pastScene));  // out over the far bar
        d.touchEnded(1, d.pixelsToDesign(c.pastScene));
        d.stepFrame();
        EXPECT_EQ(seen, (std::vector<std::string>{"began 1", "moved 1", "ended 1"}));
    }
}

// A finger cannot leave the screen, but the mouse can leave the window (which
// keeps it while its button is down) and a finger can go out over a bar: a
// polar part dropped there lay out of sight for good, its level unsolvable.
// A touch begun on the scene stays on it, at the nearest point of its edge.
TEST_F(DirectorTest, ATouchBegunOnTheSceneStaysOnItsEdgeWhenItGoesPast) {
    struct Case {
        const char* name;
        Size builtOn, frame;
        Vec2 start, past, end;             // pixels of the frame
        Vec2 pastOnScene, endOnScene;      // design points
    };
    const Case cases[] = {
        {"past the window's corners", {1024, 768}, {1024, 768}, {512, 384}, {-300, 900}, {1500, -40},
         {0, 0}, {2048, 1536}},
        // Bars 240 pixels wide left and right.
        {"out over a bar", {1024, 768}, {1920, 1080}, {960, 540}, {1800, 540}, {60, 540},
         {2048, 768}, {0, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director& d = Director::shared();
        d.reset();
        d.setDesignResolution({2048, 1536});
        d.setFrameSize(c.builtOn);
        d.runWithScene(Scene::create());
        std::vector<Vec2> seen;
        TouchListener* listener = TouchListener::create();
        listener->onBegan = [&](Touch* t, Event*) { seen.push_back(t->location()); return true; };
        listener->onMoved = [&](Touch* t, Event*) { seen.push_back(t->location()); };
        listener->onEnded = [&](Touch* t, Event*) { seen.push_back(t->location()); };
        d.eventDispatcher().addWithPriority(listener, 1);
        d.setFrameSize(c.frame);

        d.touchBegan(0, d.pixelsToDesign(c.start));
        d.touchMoved(0, d.pixelsToDesign(c.past));
        d.touchEnded(0, d.pixelsToDesign(c.end));
        d.stepFrame();
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_NEAR(seen[0].x, 1024, 0.01);
        EXPECT_NEAR(seen[0].y, 768, 0.01);
        EXPECT_NEAR(seen[1].x, c.pastOnScene.x, 0.01);
        EXPECT_NEAR(seen[1].y, c.pastOnScene.y, 0.01);
        EXPECT_NEAR(seen[2].x, c.endOnScene.x, 0.01);
        EXPECT_NEAR(seen[2].y, c.endOnScene.y, 0.01);
    }
}

TEST_F(DirectorTest, AutoreleasePoolIsDrainedAtTheEndOfEveryFrame) {
    Director& d = Director::shared();
    bool gone = false;
    struct Watched : Node {
        bool* flag = nullptr;
        ~Watched() override { *flag = true; }
    };
    auto* kept = makeAutoreleased<Watched>([&](Watched& w) { w.flag = &gone; return w.init(); });
    bool keptGone = false;
    auto* loose = makeAutoreleased<Watched>([&](Watched& w) { w.flag = &keptGone; return w.init(); });
    (void)loose;
    RefPtr<Node> hold = kept;
    d.stepFrame();
    EXPECT_FALSE(gone);
    EXPECT_TRUE(keptGone);
    EXPECT_EQ(AutoreleasePool::shared().size(), 0u);
    hold = nullptr;
    EXPECT_TRUE(gone);
}

TEST_F(DirectorTest, ARequestDuringAFadeWaitsForItAndTheLastRequestWins) {
    Director& d = Director::shared();
    d.runWithScene(LoggingScene::create("a"));
    d.replaceSceneWithFade(LoggingScene::create("b"), 0.5f);
    d.stepFrame();  // frame 0: the fade starts
    d.advance(0.1);
    d.replaceScene(LoggingScene::create("c"));
    d.replaceScene(LoggingScene::create("d"));  // before step 4: replaces "c"
    d.advance(0.4);  // the fade ends at frame 30, then "d" comes in directly
    EXPECT_FALSE(d.isInTransition());
    ASSERT_NE(d.runningScene(), nullptr);
    EXPECT_EQ(d.runningScene()->name(), "d");
    // "c" was never shown: it goes with the pool at the end of the frame it was made in.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a enter @0", "a entered @0", "a leaving @0", "c gone @8",
                                               "a exit @15", "b enter @15", "a gone @15", "b entered @30",
                                               "b leaving @30", "b exit @30", "d enter @30", "d entered @30",
                                               "b gone @30"}));
}

namespace {

// Counts what the director hands it; draws nothing.
class CountingRenderer final : public Renderer {
public:
    bool drawsPixels() const override { return true; }
    void render(const RenderQueue& queue, const Transform2D&, Rgba) override {
        ++renders;
        lastQuads = queue.vertices().size() / 4;
    }
    void present() override {}
    bool readPixels(int&, int&, std::vector<std::uint8_t>&) override { return false; }
    std::size_t lastDrawCalls() const override { return 0; }
    int renders = 0;
    std::size_t lastQuads = 0;
};

}  // namespace

TEST_F(DirectorTest, ARealTimeFrameRunsTheStepsTheClockPassedAndDrawsOnce) {
    Director& d = Director::shared();
    CountingRenderer renderer;
    d.setRenderer(&renderer);
    d.runWithScene(LoggingScene::create("s"));
    int touches = 0;
    TouchListener* listener = TouchListener::create();
    listener->onBegan = [&](Touch*, Event*) {
        ++touches;
        return true;
    };
    d.eventDispatcher().addWithPriority(listener, -1);

    // A slow machine at 20 frames a second: three steps a frame, one draw.
    d.touchBegan(1, {10, 10});
    EXPECT_EQ(d.runFrame(0.05), 3);
    EXPECT_EQ(d.frameCount(), 3u);
    EXPECT_EQ(renderer.renders, 1);
    EXPECT_EQ(touches, 1);  // input is dispatched once, not once a step

    // A fast one: nothing is due yet, so nothing runs and nothing is drawn.
    EXPECT_EQ(d.runFrame(0.005), 0);
    EXPECT_EQ(renderer.renders, 1);
    EXPECT_EQ(d.runFrame(0.012), 1);
    EXPECT_EQ(renderer.renders, 2);

    // Stopped (the background), the time away is not game time.
    d.stopAnimation();
    EXPECT_EQ(d.runFrame(10.0), 0);
    d.startAnimation();
    EXPECT_EQ(d.runFrame(1.0 / 60), 1);
    EXPECT_EQ(d.frameCount(), 5u);
    EXPECT_NEAR(d.gameTime(), 5.0 / 60, 1e-9);
}

TEST_F(DirectorTest, ATwoSecondWaitTakesTwoSecondsOfWallClockAtAnyFrameRate) {
    for (double fps : {15.0, 30.0, 45.0, 60.0}) {
        Director& d = Director::shared();
        d.reset();
        d.runWithScene(LoggingScene::create("s"));
        bool done = false;
        d.runningScene()->scheduleOnce([&](float) { done = true; }, 2.0f, "wait");
        double wall = 0;
        while (!done && wall < 10) {
            d.runFrame(1.0 / fps);
            wall += 1.0 / fps;
        }
        EXPECT_NEAR(wall, 2.0, 1.5 / fps) << fps << " fps";
    }
}

TEST_F(DirectorTest, EveryFrameDrawsFromTheSameQueue) {
    Director& d = Director::shared();
    CountingRenderer renderer;
    d.setRenderer(&renderer);
    Scene* scene = LoggingScene::create("s");
    scene->addChild(ColorLayer::create(Rgba(1, 2, 3, 255), {100, 100}));
    d.runWithScene(scene);
    d.stepFrame();
    d.stepFrame();
    // Last frame's quads do not pile up in the kept queue.
    EXPECT_EQ(renderer.renders, 2);
    EXPECT_EQ(renderer.lastQuads, 1u);
}

namespace {

// Takes the pixels of the waiting pictures as an uploading renderer would,
// noting the budget it was given.
class UploadingRenderer final : public Renderer {
public:
    bool drawsPixels() const override { return true; }
    void render(const RenderQueue&, const Transform2D&, Rgba) override {}
    void present() override {}
    bool readPixels(int&, int&, std::vector<std::uint8_t>&) override { return false; }
    std::size_t lastDrawCalls() const override { return 0; }
    std::size_t uploadWaiting(std::size_t bytes) override {
        budgets.push_back(bytes);
        if (!uploading) return 0;
        Texture* t = TextureCache::shared().nextWaitingUpload();
        if (!t) return 0;
        const std::size_t size = t->pixels().size();
        t->dropPixels();
        return size;
    }
    bool uploading = false;
    std::vector<std::size_t> budgets;
};

}  // namespace

TEST_F(DirectorTest, PicturesReadyWaitsForTheLoadsAndTheUploadsWithARendererThatDraws) {
    TempDir dir;
    ASSERT_TRUE(saveSolidPng(dir / "ipadhd/a.png", 8, 8, {255, 0, 0, 255}));
    ASSERT_TRUE(saveSolidPng(dir / "ipadhd/b.png", 8, 8, {0, 255, 0, 255}));
    FileUtils::shared().setAssetsRoot(dir.path());
    FileUtils::shared().setSearchPaths({"ipadhd"});
    TextureCache& cache = TextureCache::shared();
    cache.removeAll();
    Director& d = Director::shared();
    d.runWithScene(LoggingScene::create("s"));

    // Headless: the loads are finished there and then.
    cache.addImageAsync("a.png");
    bool ready = false;
    d.whenPicturesReady([&] { ready = true; });
    EXPECT_TRUE(ready);
    EXPECT_NE(cache.find("a.png"), nullptr);
    EXPECT_EQ(cache.loadsInFlight(), 0u);

    // Drawing: frames go on until the worker is done and the renderer took every picture.
    UploadingRenderer renderer;
    d.setRenderer(&renderer);
    cache.addImageAsync("b.png");
    ready = false;
    d.whenPicturesReady([&] { ready = true; });
    for (int i = 0; i < 20; ++i) d.stepFrame();
    EXPECT_FALSE(ready);  // nothing uploaded yet: a.png and b.png wait
    renderer.uploading = true;
    for (int i = 0; i < 2000 && !ready; ++i) {
        d.stepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ready);
    EXPECT_EQ(cache.nextWaitingUpload(), nullptr);
    ASSERT_FALSE(renderer.budgets.empty());
    // A frame asks for pieces, never past its bytes.
    for (std::size_t asked : renderer.budgets) EXPECT_LE(asked, Director::kUploadPieceBytes);
    EXPECT_EQ(renderer.budgets.front(), Director::kUploadPieceBytes);
    d.setRenderer(nullptr);
    cache.removeAll();
}

// A scene's pictures go once the scene after it has come on; what was asked
// for while it ran (the next scene's preload, pictures shown only later)
// stays until the scene after that.
TEST_F(DirectorTest, TheLastSceneButOnesPicturesGoWhenASceneComesOn) {
    TempDir dir;
    for (const char* name : {"a.png", "b.png", "later.png", "c.png"})
        ASSERT_TRUE(saveSolidPng(dir / (std::string("ipadhd/") + name), 8, 8, {255, 0, 0, 255}));
    FileUtils::shared().setAssetsRoot(dir.path());
    FileUtils::shared().setSearchPaths({"ipadhd"});
    TextureCache& cache = TextureCache::shared();
    cache.removeAll();
    Director& d = Director::shared();
    auto sceneShowing = [](const char* picture) {
        Scene* scene = Scene::create();
        scene->addChild(Sprite::create(picture));
        return scene;
    };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) d.stepFrame();
    };
    d.runWithScene(sceneShowing("a.png"));
    frames(2);
    // While the first scene runs: the next one's preload, and a picture it shows only later.
    cache.addImageAsync("b.png");
    cache.addImageAsync("later.png");
    cache.finishLoads();
    d.replaceScene(sceneShowing("b.png"));
    AutoreleasePool::shared().drain();
    frames(3);
    EXPECT_EQ(cache.find("a.png"), nullptr) << "the scene that left showed it";
    EXPECT_NE(cache.find("b.png"), nullptr);
    EXPECT_NE(cache.find("later.png"), nullptr) << "asked for while the scene before ran";

    d.replaceSceneWithFade(sceneShowing("c.png"), 1.0f);
    AutoreleasePool::shared().drain();
    frames(90);
    EXPECT_EQ(cache.find("b.png"), nullptr);
    EXPECT_EQ(cache.find("later.png"), nullptr) << "never shown, asked for before the scene that left";
    EXPECT_NE(cache.find("c.png"), nullptr);
    cache.removeAll();
}

TEST_F(DirectorTest, PicturesLetGoInAFrameAreHandedBackToTheSystemAtItsEnd) {
    TempDir dir;
    // 600 x 600: 1.4 MiB drawn, past the line; 8 x 8 is not worth a pass.
    ASSERT_TRUE(saveSolidPng(dir / "ipadhd/big.png", 600, 600, {0, 90, 0, 255}));
    ASSERT_TRUE(saveSolidPng(dir / "ipadhd/small.png", 8, 8, {0, 90, 0, 255}));
    FileUtils::shared().setAssetsRoot(dir.path());
    FileUtils::shared().setSearchPaths({"ipadhd"});
    TextureCache& cache = TextureCache::shared();
    cache.removeAll();
    Director& d = Director::shared();
    d.runWithScene(Scene::create());
    d.stepFrame();
    const std::size_t before = d.memoryTrimPasses();
    struct Case {
        const char* picture;  // loaded and let go in a frame; none: a frame that lets nothing go
        std::size_t passes;
    } cases[] = {{"big.png", 1}, {nullptr, 0}, {"small.png", 0}, {"big.png", 1}};
    std::size_t expected = before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture ? c.picture : "nothing let go");
        if (c.picture) {
            ASSERT_NE(cache.addImage(c.picture), nullptr);
            AutoreleasePool::shared().drain();
            cache.removeUnused();
            ASSERT_EQ(cache.find(c.picture), nullptr);
        }
        d.stepFrame();
        expected += c.passes;
        EXPECT_EQ(d.memoryTrimPasses(), expected);
    }
    cache.removeAll();
}

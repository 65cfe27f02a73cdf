#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "Clip.h"
#include "engine/core/Log.h"
#include "engine/core/TaskQueue.h"
#include "engine/director/Director.h"
#include "engine/raster/CpuRenderer.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/video/VideoPlayer.h"

using engine::Director;
using engine::VideoEvent;
using engine::VideoPlayer;

namespace {

// A player on the stage of a fresh director, with its events collected.
class VideoPlayerOnStage : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        engine::TaskQueue::main().runPending();
        engine::resetMissingResources();
        engine::FileUtils::shared().setAssetsRoot(dir.file(""));
        engine::FileUtils::shared().setSearchPaths({});
        engine::Scene* scene = engine::Scene::create();
        player = VideoPlayer::create();
        player->setContentSize({200, 100});
        player->setEventListener([this](VideoPlayer* p, VideoEvent e) {
            EXPECT_EQ(p, player.get());
            events.push_back(e);
        });
        scene->addChild(player.get());
        Director::shared().runWithScene(scene);
        Director::shared().stepFrame();
    }
    void TearDown() override {
        player.reset();
        Director::shared().reset();
        engine::TaskQueue::main().runPending();
    }

    ClipDir dir;
    engine::RefPtr<VideoPlayer> player;
    std::vector<VideoEvent> events;
};

TEST_F(VideoPlayerOnStage, PlaysEveryFrameInStepWithTheClockAndCompletes) {
    if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg";
    ASSERT_FALSE(dir.makeClip().empty());
    player->setFileName("clip.mp4");
    player->setKeepAspectRatio(true);
    player->play();
    EXPECT_TRUE(player->isPlaying());
    Director::shared().stepFrame();
    EXPECT_EQ(events, std::vector<VideoEvent>{VideoEvent::Playing});
    ASSERT_NE(player->currentTexture(), nullptr);
    EXPECT_EQ(player->currentTexture()->name(), "clip.mp4");
    const engine::RefPtr<engine::Texture> firstTexture = player->currentTexture();

    // 64 × 48 fitted into 200 × 100 keeps 4:3, centred.
    engine::Rect r = player->pictureRect();
    EXPECT_FLOAT_EQ(r.size.height, 100.0f);
    EXPECT_NEAR(r.size.width, 133.333f, 0.01f);
    EXPECT_NEAR(r.origin.x, 33.333f, 0.01f);

    Director::shared().advance(0.2);  // still in the white half, still playing
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->currentTime(), 0.2 + 1.0 / 60, 1e-6);
    EXPECT_EQ(player->framesShown(), 6);
    EXPECT_GT(player->currentTexture()->pixels()[1], 240);

    Director::shared().advance(0.35);  // past 12 frames at 24 fps
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->framesShown(), ClipDir::kFrames);
    EXPECT_EQ(events, (std::vector<VideoEvent>{VideoEvent::Playing, VideoEvent::Completed}));
    // The last picture (red, only out after the flush) stays on screen, in
    // the texture every picture of the clip went into.
    ASSERT_EQ(player->currentTexture(), firstTexture.get());
    EXPECT_EQ(firstTexture->pixelsVersion(), std::uint32_t(ClipDir::kFrames - 1));
    const auto& px = player->currentTexture()->pixels();
    EXPECT_GT(px[0], 200);
    EXPECT_LT(px[1], 40);
    EXPECT_EQ(engine::missingResourceCount(), 0u);
}

TEST_F(VideoPlayerOnStage, PauseHoldsTheClipAndBackgroundReportsPaused) {
    if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg";
    ASSERT_FALSE(dir.makeClip().empty());
    player->setFileName("clip.mp4");
    player->play();
    Director::shared().advance(0.1);
    player->pause();
    double held = player->currentTime();
    Director::shared().advance(1.0);
    EXPECT_DOUBLE_EQ(player->currentTime(), held);
    EXPECT_FALSE(player->isPlaying());
    player->play();  // goes on, not from the start
    Director::shared().advance(0.1);
    EXPECT_GT(player->currentTime(), held);
    VideoPlayer::backgroundAll();  // what the application does when the app leaves
    Director::shared().stepFrame();
    EXPECT_EQ(events, (std::vector<VideoEvent>{VideoEvent::Playing, VideoEvent::Paused, VideoEvent::Playing,
                                               VideoEvent::Paused}));
    player->stop();
    Director::shared().stepFrame();
    EXPECT_EQ(events.back(), VideoEvent::Stopped);
    EXPECT_EQ(player->currentTexture(), nullptr);
}

TEST_F(VideoPlayerOnStage, AFileThatCannotBeOpenedReportsStopped) {
    std::ofstream(dir.file("broken.mp4")) << "not a video at all";
    for (const char* name : {"broken.mp4", "absent.mp4"}) {
        events.clear();
        player->setFileName(name);
        player->play();
        EXPECT_FALSE(player->isPlaying()) << name;
        Director::shared().advance(0.1);
        EXPECT_EQ(events, std::vector<VideoEvent>{VideoEvent::Stopped}) << name;
    }
    EXPECT_EQ(engine::missingResourceCount(), 1u);  // only the absent one is missing
}

}  // namespace

namespace {

// A clip of 10 pictures at 10 a second whose frames come in only when the test
// lets them, as a worker's do; picture k is red 10 k, full green, opaque.
struct Script {
    int arrived = 0;      // frames decoded so far
    int taken = 0;        // frames the player took
    int endAfter = 10;    // the clip ends once this many are in...
    bool fails = false;   // ...by failing
    bool ends = true;     // false: the decoder just goes quiet
    int widerFrom = 10;   // pictures from this one on are 3 x 2, not 2 x 2
};

class ScriptedFrames : public engine::VideoFrames {
public:
    explicit ScriptedFrames(std::shared_ptr<Script> s) : s_(std::move(s)) {}
    engine::VideoFrame* front() override {
        if (s_->taken >= s_->arrived) return nullptr;
        const int width = s_->taken >= s_->widerFrom ? 3 : 2;
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < width * 2; ++i) rgba.insert(rgba.end(), {std::uint8_t(s_->taken * 10), 255, 0, 255});
        frame_ = {width, 2, s_->taken * 0.1, std::move(rgba)};
        return &frame_;
    }
    void pop() override { ++s_->taken; }
    bool ended() const override { return s_->ends && s_->arrived >= s_->endAfter && s_->taken >= s_->arrived; }
    bool failed() const override { return ended() && s_->fails; }
    double frameDuration() const override { return 0.1; }

private:
    std::shared_ptr<Script> s_;
    engine::VideoFrame frame_;
};

// Drawn each frame by the CPU renderer, the picture over the frame's middle.
class VideoPlayerWithLateFrames : public VideoPlayerOnStage {
protected:
    void SetUp() override {
        VideoPlayerOnStage::SetUp();
        std::ofstream(dir.file("late.mp4")) << "frames come from the script";
        VideoPlayer::setFramesOpener([this](const std::string&) { return std::make_unique<ScriptedFrames>(script); });
        player->setFileName("late.mp4");
        Director::shared().setFrameSize({200, 150});
        cpu.setSize(200, 150);
        Director::shared().setRenderer(&cpu);
        const engine::Size design = Director::shared().designResolution();
        player->setPosition({design.width / 2, design.height / 2});
    }
    void TearDown() override {
        Director::shared().setRenderer(nullptr);
        VideoPlayer::setFramesOpener({});
        VideoPlayerOnStage::TearDown();
    }
    // The red of the picture drawn last (10 k for picture k), -1 when none is.
    int shownByte() const {
        const std::uint32_t px = cpu.row(75)[100];
        return (px >> 8 & 0xff) == 255 ? int(px >> 16 & 0xff) : -1;
    }
    // Every picture of the clip is shown in the one texture its first came in.
    void expectTheFirstTexture() {
        if (!first) first = player->currentTexture();
        EXPECT_NE(first, nullptr);
        EXPECT_EQ(player->currentTexture(), first.get());
        EXPECT_EQ(cpu.picturesMade(), 1u);
    }
    // Game time from now until the first event after Playing, or -1 within `limit` seconds.
    double secondsUntilTheEnd(double limit) {
        for (int f = 1; f <= int(limit * 60); ++f) {
            Director::shared().stepFrame();
            if (events.size() > 1) return f * Director::kFrameSeconds;
        }
        return -1;
    }

    std::shared_ptr<Script> script = std::make_shared<Script>();
    engine::CpuRenderer cpu{1};
    engine::RefPtr<engine::Texture> first;
};

TEST_F(VideoPlayerWithLateFrames, ALatePictureLeavesTheOneBeforeAndTheClipKeepsGameTime) {
    // Nothing yet: playing, the clock waits for the first picture.
    player->play();
    EXPECT_TRUE(player->isPlaying());
    Director::shared().advance(0.5);
    EXPECT_EQ(player->currentTexture(), nullptr);
    EXPECT_EQ(player->currentTime(), 0.0);

    script->arrived = 1;
    Director::shared().stepFrame();
    EXPECT_EQ(shownByte(), 0);
    expectTheFirstTexture();
    Director::shared().advance(0.35);  // frames 1-3 are due and not decoded
    EXPECT_EQ(shownByte(), 0);
    EXPECT_NEAR(player->currentTime(), 0.35, 1e-6);  // float steps

    script->arrived = 5;  // 1-4 come in together: the newest due one shows
    Director::shared().stepFrame();
    EXPECT_EQ(shownByte(), 30);
    EXPECT_EQ(player->framesShown(), 4);
    EXPECT_EQ(first->pixelsVersion(), 1u) << "the pictures it overtook never went into the texture";
    Director::shared().advance(0.1);
    EXPECT_EQ(shownByte(), 40);

    // The rest in time, each drawn in the frame its time comes: the clip ends
    // when the last has had its 0.1 s.
    script->arrived = 10;
    const double left = 1.0 - player->currentTime();
    double took = -1;
    for (int f = 1; f <= 120 && took < 0; ++f) {
        Director::shared().stepFrame();
        if (events.size() > 1) took = f * Director::kFrameSeconds;
        const int due = std::min(9, int((player->currentTime() + 0.0005) * 10));
        EXPECT_EQ(shownByte(), 10 * due) << "at " << player->currentTime() << " s";
    }
    EXPECT_NEAR(took, left, Director::kFrameSeconds + 1e-6);
    EXPECT_EQ(events, (std::vector<VideoEvent>{VideoEvent::Playing, VideoEvent::Completed}));
    EXPECT_EQ(player->framesShown(), 10);
    EXPECT_EQ(shownByte(), 90);
    expectTheFirstTexture();
    EXPECT_EQ(first->pixelsVersion(), 7u);  // pictures 3 to 9 after the first
}

// A clip whose pictures change size shows each whole: the first of the new
// size takes a texture of its own, and the rest go into that one.
TEST_F(VideoPlayerWithLateFrames, APictureOfAnotherSizeTakesATextureOfItsOwn) {
    script->widerFrom = 5;
    script->arrived = 10;
    player->play();
    Director::shared().advance(0.45);
    EXPECT_EQ(shownByte(), 40);
    expectTheFirstTexture();
    Director::shared().advance(0.1);
    EXPECT_EQ(shownByte(), 50);
    const engine::RefPtr<engine::Texture> wider = player->currentTexture();
    ASSERT_NE(wider, nullptr);
    EXPECT_NE(wider, first);
    EXPECT_EQ(wider->pixelWidth(), 3);
    Director::shared().advance(0.35);
    EXPECT_EQ(shownByte(), 90);
    EXPECT_EQ(player->currentTexture(), wider.get());
    EXPECT_EQ(wider->pixelsVersion(), 4u);
    EXPECT_EQ(cpu.picturesMade(), 2u);
}

// A decoder that fails or goes quiet never holds the intro: a clip with no
// picture at all is Stopped, one that got going is Completed.
TEST_F(VideoPlayerWithLateFrames, ABrokenOrStuckDecoderStillEnds) {
    struct Case {
        const char* what;
        int arrived, endAfter;
        bool fails, ends;
        VideoEvent event;
        double after;  // seconds of game time from play
        int lastShown;  // the picture left on screen (its red), -1 none
    };
    const double open = VideoPlayer::kOpenWait, stall = VideoPlayer::kStallWait;
    const Case cases[] = {
        {"no first picture ever", 0, 10, false, false, VideoEvent::Stopped, open, -1},
        {"fails before the first picture", 0, 0, true, true, VideoEvent::Stopped, 0.0, -1},
        {"fails after three pictures", 3, 3, true, true, VideoEvent::Completed, 0.3, 20},
        {"goes quiet after three pictures", 3, 10, false, false, VideoEvent::Completed, 0.3 + stall, 20},
    };
    for (const Case& c : cases) {
        *script = Script{c.arrived, 0, c.endAfter, c.fails, c.ends};
        events.clear();
        player->play();
        const bool playing = player->isPlaying();
        engine::RefPtr<engine::Texture> shown = player->currentTexture();
        engine::TaskQueue::main().runPending();
        if (!events.empty() && events[0] != VideoEvent::Playing) {
            EXPECT_FALSE(playing) << c.what;
            EXPECT_EQ(c.after, 0.0) << c.what;  // refused at once
            EXPECT_EQ(events, std::vector<VideoEvent>{c.event}) << c.what;
            continue;
        }
        const double took = secondsUntilTheEnd(open + stall + 1.0);
        EXPECT_NEAR(took, c.after, Director::kFrameSeconds + 1e-6) << c.what;
        EXPECT_EQ(events, (std::vector<VideoEvent>{VideoEvent::Playing, c.event})) << c.what;
        EXPECT_FALSE(player->isPlaying()) << c.what;
        Director::shared().stepFrame();
        EXPECT_EQ(shownByte(), c.lastShown) << c.what;
        if (c.lastShown >= 0) {
            // Its pictures went one after the other into the texture the first came in.
            EXPECT_EQ(player->currentTexture(), shown.get()) << c.what;
            EXPECT_EQ(shown->pixelsVersion(), std::uint32_t(c.lastShown / 10)) << c.what;
        }
    }
}

}  // namespace

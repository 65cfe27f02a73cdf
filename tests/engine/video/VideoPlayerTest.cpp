#include <gtest/gtest.h>

#include <fstream>

#include "Clip.h"
#include "engine/core/Log.h"
#include "engine/core/TaskQueue.h"
#include "engine/director/Director.h"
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
    // The last picture (red, only out after the flush) stays on screen.
    ASSERT_NE(player->currentTexture(), nullptr);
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

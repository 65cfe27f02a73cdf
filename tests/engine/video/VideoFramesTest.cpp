#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "Clip.h"
#include "engine/video/VideoFrames.h"

using engine::VideoFrame;
using engine::VideoFrames;

namespace {

// Each test sets the way it decodes; the rest of the suite expects the default.
class VideoFramesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { VideoFrames::setDecodesAhead(GetParam()); }
    void TearDown() override { VideoFrames::setDecodesAhead(false); }

    // The next frame, waiting for a decoder elsewhere (bounded, so a fault fails the test, never hangs it).
    static VideoFrame* next(VideoFrames& frames) {
        for (int i = 0; i < 1000; ++i) {
            if (VideoFrame* f = frames.front()) return f;
            if (frames.ended()) return nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "no frame and no end within 10 s";
        return nullptr;
    }

    ClipDir dir_;
};

// The generated clip opened the test's way.
#define OPEN_CLIP(frames)                                  \
    if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg";        \
    const std::string clip = dir_.makeClip();              \
    ASSERT_FALSE(clip.empty());                            \
    auto frames = VideoFrames::open(clip);                 \
    ASSERT_NE(frames, nullptr)

TEST_P(VideoFramesTest, EveryFrameComesInOrderThenTheEnd) {
    OPEN_CLIP(frames);
    int count = 0;
    std::uint8_t lastGreen = 0;
    for (VideoFrame* f; (f = next(*frames)); ++count) {
        EXPECT_NEAR(f->pts, count / ClipDir::kFps, 1e-3) << count;
        ASSERT_EQ(f->rgba.size(), 64u * 48u * 4u);
        lastGreen = f->rgba[(24 * 64 + 32) * 4 + 1];
        frames->pop();
    }
    EXPECT_EQ(count, ClipDir::kFrames);
    EXPECT_LT(lastGreen, 40);  // the red tail, flushed out of the decoder
    EXPECT_TRUE(frames->ended());
    EXPECT_FALSE(frames->failed());
    EXPECT_NEAR(frames->frameDuration(), 1.0 / ClipDir::kFps, 1e-6);
}

TEST_P(VideoFramesTest, AFileThatIsNoVideoGivesNoFrameAndFails) {
    const std::string junk = dir_.file("junk.mp4");
    std::ofstream(junk) << "this is not a video";
    auto frames = VideoFrames::open(junk);
    if (!GetParam()) {  // decoded in step: refused at once
        EXPECT_EQ(frames, nullptr);
        return;
    }
    ASSERT_NE(frames, nullptr);  // opened on its thread: it fails there
    EXPECT_EQ(next(*frames), nullptr);
    EXPECT_TRUE(frames->ended());
    EXPECT_TRUE(frames->failed());
}

TEST_P(VideoFramesTest, AClipLetGoHalfWayStopsItsDecoding) {
    OPEN_CLIP(frames);
    ASSERT_NE(next(*frames), nullptr);
    frames.reset();  // with the decoder waiting for room: it must not hang
}

INSTANTIATE_TEST_SUITE_P(InStepAndAhead, VideoFramesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Ahead" : "InStep"; });

}  // namespace

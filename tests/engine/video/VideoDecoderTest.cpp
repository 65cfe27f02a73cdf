/*
 * Runs a generated clip through VideoDecoder from open to the end and checks its size, frame
 * times, colours and end state. A second test checks that open gives null for a text file and for
 * an absent one. Only the first needs ffmpeg, and it is skipped without it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Clip.h"
#include "engine/video/VideoDecoder.h"

using engine::VideoDecoder;
using engine::VideoFrame;

namespace {

TEST(VideoDecoder, DecodesEveryFrameToTheLastInOrder) {
    if (!haveFfmpeg()) GTEST_SKIP() << "no ffmpeg";
    ClipDir dir;
    std::string clip = dir.makeClip();
    ASSERT_FALSE(clip.empty());
    auto decoder = VideoDecoder::open(clip);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->width(), 64);
    EXPECT_EQ(decoder->height(), 48);
    EXPECT_NEAR(decoder->frameDuration(), 1.0 / ClipDir::kFps, 1e-6);

    std::vector<VideoFrame> frames;
    for (VideoFrame f; decoder->next(f);) frames.push_back(f);
    EXPECT_TRUE(decoder->atEnd());
    EXPECT_FALSE(decoder->failed());
    ASSERT_EQ(frames.size(), std::size_t(ClipDir::kFrames));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Times start at 0 and step by 1/24 s, so frame 6, the first red one, is due at 0.25 s.
        EXPECT_NEAR(frames[i].pts, i / ClipDir::kFps, 1e-3) << i;
        ASSERT_EQ(frames[i].rgba.size(), 64u * 48u * 4u);
    }
    // Rows are packed at 4 bytes a pixel: (32, 24) starts at byte (24 * 64 + 32) * 4 = 6272.
    auto pixel = [](const VideoFrame& f, int x, int y) { return &f.rgba[(y * f.width + x) * 4]; };
    const std::uint8_t* first = pixel(frames.front(), 32, 24);
    const std::uint8_t* last = pixel(frames.back(), 32, 24);
    // H.264 is lossy, so colours are held to limits, not exact values.
    EXPECT_GT(first[0], 240);
    EXPECT_GT(first[1], 240);
    EXPECT_GT(last[0], 200);  // the red tail came out of the flush
    EXPECT_LT(last[1], 40);
    EXPECT_EQ(last[3], 255);
    VideoFrame more;
    EXPECT_FALSE(decoder->next(more));
}

TEST(VideoDecoder, FilesThatAreNoVideoDoNotOpen) {
    ClipDir dir;
    std::string junk = dir.file("junk.mp4");
    std::ofstream(junk) << "this is not a video";
    EXPECT_EQ(VideoDecoder::open(junk), nullptr);
    EXPECT_EQ(VideoDecoder::open(dir.file("absent.mp4")), nullptr);
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/video/VideoFrameQueue.h"

using engine::VideoFrameQueue;

// The worker is only ever asked for room the queue has: frames in hand plus
// frames on their way never pass the capacity, and one taken is asked again.
TEST(VideoFrameQueue, AsksOnlyForTheRoomItHasAndRefillsWhatIsTaken) {
    VideoFrameQueue queue(3);
    EXPECT_EQ(queue.front(), nullptr);
    EXPECT_EQ(queue.arrive(), nullptr);  // nothing asked yet: a stray frame is refused
    EXPECT_EQ(queue.ask(), 3);
    EXPECT_EQ(queue.ask(), 0);
    for (int i = 0; i < 3; ++i) {
        engine::VideoFrame* f = queue.arrive();
        ASSERT_NE(f, nullptr) << i;
        f->pts = i;
    }
    EXPECT_EQ(queue.arrive(), nullptr);  // a fourth was never asked for
    EXPECT_EQ(queue.held(), 3);
    EXPECT_EQ(queue.ask(), 0);

    ASSERT_NE(queue.front(), nullptr);
    EXPECT_EQ(queue.front()->pts, 0);  // oldest first
    queue.pop();
    EXPECT_EQ(queue.front()->pts, 1);
    EXPECT_EQ(queue.ask(), 1);
    EXPECT_EQ(queue.asked(), 1);
    queue.arrive()->pts = 3;
    queue.pop();
    queue.pop();
    EXPECT_EQ(queue.front()->pts, 3);
    EXPECT_EQ(queue.ask(), 2);
    EXPECT_EQ(queue.held() + queue.asked(), 3);
}

/*
 * Checks how decoded pictures are handed to their callbacks over several frames, so that one frame
 * does not take too many bytes. Pictures are added to a PictureHandIn, which asks the task queue
 * for a run; each runPending call stands for one frame, and the callbacks record which pictures it
 * took.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/TaskQueue.h"
#include "engine/platform/PictureHandIn.h"

using engine::ImagePixels;
using engine::PictureHandIn;
using engine::TaskQueue;

namespace {
constexpr std::size_t kMiB = 1u << 20;

// A picture of `mib` MiB (0: one that could not be decoded), known by its width.
std::optional<ImagePixels> picture(int id, std::size_t mib) {
    if (mib == 0) return std::nullopt;
    ImagePixels p;
    p.width = id;
    p.height = 1;
    // The size comes from the byte buffer alone; width and height do not match it, since width
    // serves as the id.
    p.rgba.resize(mib * kMiB);
    return p;
}
}  // namespace

TEST(PictureHandIn, EachFrameTakesAboutItsBytesAtLeastOnePictureInOrder) {
    struct Case {
        const char* name;
        std::vector<std::size_t> mib;        // the pictures as they come back
        std::vector<std::string> byFrame;    // what each frame takes ('x': undecodable)
    } cases[] = {
        {"one larger than a frame's worth", {12}, {"0"}},
        {"small ones up to the frame's worth", {1, 1, 1, 1, 1}, {"0123", "4"}},
        {"the one that passes it is the last", {3, 3, 3}, {"01", "2"}},
        {"a large one after small ones waits", {1, 12, 1}, {"01", "2"}},
        {"undecodable ones cost nothing", {0, 0, 2, 0, 2, 0}, {"xx2x4", "x"}},
        {"an undecodable one last waits for nothing", {4, 0}, {"0", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskQueue queue;
        // The budget is 4 MiB a frame, and taking stops once it is reached or passed. With {3, 3,
        // 3} the second picture brings the total to 6, so the frame takes "01" and leaves "2".
        // With {4, 0} the first already fills it, so even the free one waits.
        PictureHandIn handIn(queue, 4 * kMiB);
        std::string frame;
        for (std::size_t i = 0; i < c.mib.size(); ++i) {
            // Ids become single digits, so a case can hold at most ten pictures.
            handIn.add([&frame](std::optional<ImagePixels> p) { frame += p ? char('0' + p->width) : 'x'; },
                       picture(static_cast<int>(i), c.mib[i]));
        }
        std::size_t mib = 0;
        for (std::size_t m : c.mib) mib += m;
        EXPECT_EQ(handIn.bytes(), mib * kMiB);
        std::vector<std::string> frames;
        // The limit of 10 runs ends the test even if the queue never empties.
        for (int run = 0; run < 10 && queue.pending() > 0; ++run) {
            queue.runPending();
            frames.push_back(frame);
            frame.clear();
        }
        EXPECT_EQ(frames, c.byFrame);
        EXPECT_EQ(handIn.waiting(), 0u);
        EXPECT_EQ(handIn.bytes(), 0u);
    }
}

TEST(PictureHandIn, APictureThatComesWhileOthersWaitQueuesBehindThem) {
    TaskQueue queue;
    PictureHandIn handIn(queue, 4 * kMiB);
    std::string taken;
    auto note = [&taken](std::optional<ImagePixels> p) { taken += p ? char('0' + p->width) : 'x'; };
    handIn.add(note, picture(0, 4));
    handIn.add(note, picture(1, 4));
    queue.runPending();
    // Picture 0 used up the first frame, so picture 1 is still waiting with a run already
    // requested. The new one must join that line without asking for a second run.
    handIn.add(note, picture(2, 1));
    EXPECT_EQ(queue.pending(), 1u);  // one run asked for, not two
    queue.runPending();
    // Picture 1 fills the second frame by itself, so the 1 MiB picture waits for a third.
    EXPECT_EQ(taken, "01");
    queue.runPending();
    EXPECT_EQ(taken, "012");
    EXPECT_EQ(queue.pending(), 0u);
}

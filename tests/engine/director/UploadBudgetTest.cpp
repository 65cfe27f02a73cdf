#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/director/UploadBudget.h"

using engine::UploadBudget;

namespace {

constexpr std::size_t kMiB = 1u << 20;

// One frame's uploads, each piece taking the next of `took` seconds (the last
// one for every piece after) and sending what was asked, or `waiting` bytes
// in all: the sizes of the pieces asked for.
std::vector<std::size_t> frame(std::size_t frameBytes, std::size_t piece, double seconds,
                               const std::vector<double>& took, std::size_t waiting = SIZE_MAX) {
    UploadBudget budget(frameBytes, piece, seconds, 100.0);
    double now = 100.0;
    std::vector<std::size_t> asked;
    while (const std::size_t bytes = budget.nextPiece(now)) {
        asked.push_back(bytes);
        if (asked.size() > 64) break;  // a budget that never ends fails below
        now += took[std::min(asked.size() - 1, took.size() - 1)];
        const std::size_t sent = std::min(bytes, waiting);
        waiting -= sent;
        budget.spent(sent, now);
    }
    return asked;
}

TEST(UploadBudget, PiecesGoUntilTheFrameHasItsBytesOrTheNextWouldPassItsTime) {
    using Pieces = std::vector<std::size_t>;
    struct Case {
        const char* what;
        std::size_t frameBytes, piece;
        std::vector<double> took;
        std::size_t waiting;
        Pieces asked;
    };
    const Case cases[] = {
        {"a quick GPU: the frame's bytes", 4 * kMiB, kMiB, {0.0005}, SIZE_MAX, {kMiB, kMiB, kMiB, kMiB}},
        {"the last piece is what the frame has left", 3 * kMiB + 10, kMiB, {0.0005}, SIZE_MAX, {kMiB, kMiB, kMiB, 10}},
        // 1.8 ms a piece: a third ends at 5.4 ms, a fourth would at 7.2.
        {"a busy GPU: as many as fit", 4 * kMiB, kMiB, {0.0018}, SIZE_MAX, {kMiB, kMiB, kMiB}},
        {"a piece slower than the frame's time: one piece a frame still", 4 * kMiB, kMiB, {0.040}, SIZE_MAX, {kMiB}},
        // Judged by the piece before: quick, quick, then one slow one stops it.
        {"a piece that turned slow stops the next", 4 * kMiB, kMiB, {0.0005, 0.0005, 0.005}, SIZE_MAX,
         {kMiB, kMiB, kMiB}},
        {"nothing more waiting ends the frame's uploads", 4 * kMiB, kMiB, {0.0005}, kMiB + 5, {kMiB, kMiB, kMiB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(frame(c.frameBytes, c.piece, 0.006, c.took, c.waiting), c.asked);
    }
}

TEST(UploadBudget, CountsWhatWasSent) {
    UploadBudget budget(4 * kMiB, kMiB, 0.006, 0.0);
    EXPECT_EQ(budget.nextPiece(0.0), kMiB);
    budget.spent(kMiB + 4096, 0.001);  // a row more than asked
    EXPECT_EQ(budget.sentBytes(), kMiB + 4096);
    EXPECT_EQ(budget.nextPiece(0.001), kMiB);
    budget.spent(kMiB, 0.002);
    budget.spent(kMiB, 0.003);
    EXPECT_EQ(budget.nextPiece(0.003), kMiB - 4096);
}

}  // namespace

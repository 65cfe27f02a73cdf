/*
 * Drives a queue of picture decodes that is kept under a byte budget, and two small functions that
 * work out sizes for it. Asking only stores a size and a callback; pumping runs callbacks from the
 * front of the queue while the bytes held, the bytes out and the next picture fit under the line.
 * A size reported as back leaves the count of bytes out, and the caller passes it as held in later
 * pumps until it is uploaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/DecodeAhead.h"

using engine::DecodeAhead;

namespace {
constexpr std::size_t kMiB = 1u << 20;
}  // namespace

TEST(DecodeAhead, SendsInOrderWhatFitsUnderTheLine) {
    struct Case {
        const char* name;
        std::vector<std::size_t> mib;  // the pictures asked for, in order
        std::size_t heldMiB;           // decoded and not yet uploaded
        std::size_t limitMiB;          // 0: no line
        // The index digits of the callbacks that ran, in the order they ran: "012" means the first
        // three.
        std::string started;
    } cases[] = {
        {"small ones up to the line", {8, 8, 8, 8}, 0, 24, "012"},
        {"a large one goes alone", {40, 1}, 0, 24, "0"},
        {"a large one goes alone with some held", {30}, 8, 24, "0"},
        {"none while the held pass the line", {8, 1}, 24, 24, ""},
        {"the held bytes count", {8, 8, 8}, 8, 24, "01"},
        {"a small one waits behind a large one", {8, 20, 1}, 0, 24, "0"},
        {"unknown sizes count nothing", {0, 0, 24}, 0, 24, "012"},
        {"no line: all at once", {30, 30, 30}, 100, 0, "012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeAhead ahead;
        std::string started;
        // The index is captured by value because the callback runs later, in pump(), when the loop
        // has moved on.
        for (std::size_t i = 0; i < c.mib.size(); ++i)
            ahead.ask(c.mib[i] * kMiB, [&started, i] { started += char('0' + i); });
        // The line itself still fits: 8 + 8 + 8 = 24 starts three and a fourth would make 32. With
        // 8, 20, 1 the 20 would make 28, so the queue stops there and the 1 is not let past it.
        ahead.pump(c.heldMiB * kMiB, c.limitMiB * kMiB);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(ahead.out(), started.size());
        EXPECT_EQ(ahead.waiting(), c.mib.size() - started.size());
    }
}

TEST(DecodeAhead, PicturesComingBackAndUploadsMakeRoom) {
    DecodeAhead ahead;
    std::string started;
    for (int i = 0; i < 4; ++i) ahead.ask(16 * kMiB, [&started, i] { started += char('0' + i); });
    // The first 16 fits under 24; a second would make 32.
    ahead.pump(0, 24 * kMiB);
    EXPECT_EQ(started, "0");
    // Back, not yet uploaded: held now. The next passes the line, but nothing
    // is out and the held are under it, so it goes alone.
    ahead.cameBack(16 * kMiB);
    ahead.pump(16 * kMiB, 24 * kMiB);
    EXPECT_EQ(started, "01");
    // Same numbers as the pump before, but now one picture is out, so the next may no longer go
    // alone.
    ahead.pump(16 * kMiB, 24 * kMiB);
    EXPECT_EQ(started, "01");
    // Both back and neither uploaded: over the line, so the rest wait...
    ahead.cameBack(16 * kMiB);
    ahead.pump(32 * kMiB, 24 * kMiB);
    EXPECT_EQ(started, "01");
    // ...until the uploads have taken most of them.
    ahead.pump(8 * kMiB, 24 * kMiB);
    // 8 held + 16 asked for = 24, just on the line.
    EXPECT_EQ(started, "012");
    ahead.pump(8 * kMiB, 24 * kMiB);
    EXPECT_EQ(started, "012");
    ahead.cameBack(16 * kMiB);
    ahead.pump(24 * kMiB, 0);
    EXPECT_EQ(started, "0123") << "no line";
    EXPECT_EQ(ahead.waiting(), 0u);
}

TEST(DecodeAhead, DecodedSizeFromAPngHeader) {
    // The signature, the IHDR chunk's length and name, width 3720, height 1384.
    const std::vector<unsigned char> png = {0x89, 'P', 'N',  'G', '\r', '\n', 0x1a, '\n', 0, 0,    0,    13,
                                            'I',  'H', 'D',  'R', 0,    0,    0x0e, 0x88, 0, 0,    0x05, 0x68};
    // Both sides are big-endian: 0x0e88 = 14 * 256 + 136 = 3720 and 0x0568 = 5 * 256 + 104 = 1384,
    // at four bytes a pixel.
    EXPECT_EQ(engine::pngDecodedBytes(png.data(), png.size()), 3720u * 1384u * 4u);
    // The height ends at byte 24, so 23 bytes lack its last one.
    EXPECT_EQ(engine::pngDecodedBytes(png.data(), 23), 0u) << "a header cut short";
    std::vector<unsigned char> jpeg = png;
    jpeg[1] = 'J';
    EXPECT_EQ(engine::pngDecodedBytes(jpeg.data(), jpeg.size()), 0u) << "not a PNG";
    std::vector<unsigned char> huge = png;
    huge[16] = 0x7f;  // 2 billion wide
    EXPECT_EQ(engine::pngDecodedBytes(huge.data(), huge.size()), 0u) << "a side no picture has";
    std::vector<unsigned char> noHeader = png;
    noHeader[12] = 'X';
    EXPECT_EQ(engine::pngDecodedBytes(noHeader.data(), noHeader.size()), 0u) << "no IHDR first";
}

TEST(RowIntake, TakesARunsShareUpToTheLine) {
    struct Case {
        const char* name;
        std::size_t heldMiB, lineMiB, perRunMiB;
        std::size_t takenMiB;
    } cases[] = {
        {"nothing held: a run's share", 0, 8, 4, 4},
        {"the room left when smaller than a share", 6, 8, 4, 2},
        {"none at the line", 8, 8, 4, 0},
        {"none past the line", 30, 8, 4, 0},
        {"a share larger than the line: the line", 0, 2, 4, 2},
        {"no line: a run's share whatever is held", 100, 0, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is the smaller of a run's share and the room left: with 6 of 8 held, 2 of the
        // 4. At 30 of 8 a bare unsigned subtraction would wrap to a huge number, so past the line
        // it must be zero.
        EXPECT_EQ(engine::rowIntakeBytes(c.heldMiB * kMiB, c.lineMiB * kMiB, c.perRunMiB * kMiB), c.takenMiB * kMiB);
    }
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TaskQueue.h"
#include "engine/render/PictureTiles.h"
#include "engine/resources/TileCuts.h"

using engine::ImagePixels;
using engine::TaskQueue;
using engine::TileCuts;

namespace {
constexpr int kWidth = 64, kTile = engine::kPictureTileSize;
constexpr std::size_t kBand = kWidth * kTile * 4;  // the bytes of one band of these pictures

// A picture `bands` tile rows high, known by its first byte; a stripe of
// opaque rows so that some tiles hold pixels.
ImagePixels picture(int id, int bands) {
    ImagePixels p;
    p.width = kWidth;
    p.height = bands * kTile;
    p.rgba.assign(static_cast<std::size_t>(p.width) * p.height * 4, 0);
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = (i / (kWidth * 4)) % 3 == 0 ? 255 : 0;
    p.rgba[0] = static_cast<std::uint8_t>(id);
    return p;
}

// Runs the queue as the frames do, `steps` runs a frame (a late frame has
// several), and writes what each frame handed on.
std::vector<std::string> frames(TaskQueue& queue, TileCuts& cuts, std::string& handed, int steps = 1) {
    std::vector<std::string> out;
    for (int frame = 0; frame < 20 && queue.pending() > 0; ++frame) {
        for (int step = 0; step < steps; ++step) queue.runPending();
        cuts.newFrame();
        out.push_back(handed);
        handed.clear();
    }
    return out;
}
}  // namespace

TEST(TileCuts, APictureIsHandedOnInTheFrameThatCutsItsLastBandOldestFirst) {
    struct Case {
        const char* name;
        std::size_t bytesPerFrame;
        int steps;                         // runs of the queue a frame
        std::vector<int> bands;            // the pictures as they come
        std::vector<std::string> byFrame;  // what each frame hands on
    } cases[] = {
        {"four bands, two a frame", 2 * kBand, 1, {4}, {"", "0"}},
        {"a short one after fits in the same frame", 2 * kBand, 1, {1, 1, 2}, {"01", "2"}},
        {"the band left over starts the next picture", 2 * kBand, 1, {3, 3}, {"", "0", "1"}},
        {"one band a frame however large", kBand / 3, 1, {2, 1}, {"", "0", "1"}},
        {"a frame's bytes between bands", 5 * kBand / 2, 1, {3, 3}, {"", "0", "1"}},
        {"a late frame's steps share its bytes", 2 * kBand, 3, {4, 1}, {"", "0", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskQueue queue;
        TileCuts cuts(queue, c.bytesPerFrame);
        std::string handed;
        for (std::size_t i = 0; i < c.bands.size(); ++i) {
            cuts.add("p" + std::to_string(i), picture(static_cast<int>(i), c.bands[i]),
                     [&handed, rows = c.bands[i]](TileCuts::Cut cut) {
                         // The whole picture comes back with every row of tiles.
                         EXPECT_EQ(cut.whole.height, rows * kTile);
                         EXPECT_EQ(cut.whole.rgba.size(), static_cast<std::size_t>(kWidth) * rows * kTile * 4);
                         EXPECT_EQ(cut.tiles.rows, rows);
                         handed += static_cast<char>('0' + cut.whole.rgba[0]);
                     });
        }
        std::size_t bands = 0;
        for (int b : c.bands) bands += static_cast<std::size_t>(b);
        EXPECT_EQ(cuts.pixelBytes(), bands * kBand) << "the pictures' bytes while they wait to be cut";
        EXPECT_EQ(frames(queue, cuts, handed, c.steps), c.byFrame);
        EXPECT_EQ(cuts.waiting(), 0u);
        EXPECT_EQ(cuts.pixelBytes(), 0u);
    }
}

TEST(TileCuts, AFrameThatCannotWaitFinishesOnePictureNowAndTheOthersGoOn) {
    TaskQueue queue;
    TileCuts cuts(queue, 2 * kBand);
    std::string handed;
    const ImagePixels second = picture(1, 4);
    for (int i = 0; i < 3; ++i)
        cuts.add("p" + std::to_string(i), picture(i, 4),
                 [&handed](TileCuts::Cut cut) { handed += static_cast<char>('0' + cut.whole.rgba[0]); });
    queue.runPending();  // half of the first
    cuts.newFrame();
    ASSERT_TRUE(cuts.has("p1"));
    auto now = cuts.finishNow("p1");
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->whole.rgba, second.rgba);
    const engine::TiledPixels inOneGo = engine::cutIntoTiles(second.width, second.height, second.rgba);
    ASSERT_EQ(now->tiles.tiles.size(), inOneGo.tiles.size());
    for (std::size_t i = 0; i < inOneGo.tiles.size(); ++i)
        EXPECT_EQ(now->tiles.tiles[i].rgba, inOneGo.tiles[i].rgba) << "tile " << i;
    EXPECT_FALSE(cuts.has("p1"));
    EXPECT_FALSE(cuts.finishNow("p1").has_value()) << "taken once";
    EXPECT_EQ(frames(queue, cuts, handed), (std::vector<std::string>{"0", "", "2"})) << "its own hand-on never comes";
}

// The line a child draws from dot to dot in a Halloween level traces the animal that then appears:
// every dot of the level lies on the finished animal's outline, or just off it, never deep inside
// the picture or far out in the night around it. No frame of the animal runs into its picture's
// edge, where it would be cut off flat.
#include "../../../tools/assetgen/ResourceNames.h"
#include "levels/LevelSceneHalloween.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path assetsDir = VOVAVA_TEST_ASSETS_DIR;
constexpr double kAnimalScale = 1.11;      // the finished animal in the level
constexpr double kVisibleHalfHeight = 768;  // the visible centre above the visible origin
// A dot at its smallest is 128 points across: an outline within half of that runs under it.
constexpr double kReach = 64;
// A dot below the line the animal stands on cannot lie on the picture; the animal comes down to
// that line over it, within this much more than the dot's drop below it.
constexpr double kGroundSlack = 16;

struct Edge {
    std::vector<std::pair<int, int>> pixels;  // opaque pixels with a clear one beside them
    int w = 0, h = 0;
    std::vector<char> opaque;
};

Edge edgeOf(const fs::path& file) {
    Edge e;
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return e;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return e;
    e.w = s->w, e.h = s->h;
    e.opaque.assign(size_t(e.w) * e.h, 0);
    for (int y = 0; y < e.h; ++y)
        for (int x = 0; x < e.w; ++x)
            e.opaque[size_t(y) * e.w + x] = static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3] >= 128;
    SDL_FreeSurface(s);
    auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < e.w && y < e.h && e.opaque[size_t(y) * e.w + x]; };
    for (int y = 0; y < e.h; ++y)
        for (int x = 0; x < e.w; ++x)
            if (at(x, y) && (!at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1))) e.pixels.push_back({x, y});
    return e;
}

}  // namespace

class HalloweenOutline : public ::testing::TestWithParam<int> {};

TEST_P(HalloweenOutline, EveryDotLiesOnTheFinishedAnimalsOutline) {
    if (!fs::exists(assetsDir / "manifest.txt")) GTEST_SKIP() << "no generated resources in " << assetsDir;
    const int level = GetParam();
    const fs::path file = assetsDir / "ipadhd" / ("halloween/animals/" + std::to_string(level) + "-1.png");
    const Edge edge = edgeOf(file);
    ASSERT_FALSE(edge.pixels.empty()) << file;
    // The picture stands with its bottom centre on the animal's place, scaled as in the level.
    const double feet = LevelSceneHalloween::animalPosition(level);
    for (int p = 1; p <= LevelSceneHalloween::kDots; ++p) {
        const engine::Vec2 d = LevelSceneHalloween::dotOffset(level, p);
        const double x = edge.w / 2.0 + d.x / kAnimalScale;
        const double y = edge.h - (kVisibleHalfHeight + d.y - feet) / kAnimalScale;
        double nearest = std::numeric_limits<double>::max();
        for (auto [ex, ey] : edge.pixels) nearest = std::min(nearest, std::hypot(ex + 0.5 - x, ey + 0.5 - y));
        const double below = std::max(0.0, (y - edge.h) * kAnimalScale);
        EXPECT_LE(nearest * kAnimalScale, below > 0 ? std::min(kReach, below + kGroundSlack) : kReach)
            << "level " << level << ": dot position " << p << " lies " << nearest * kAnimalScale << " points from the outline, "
            << (x >= 0 && y >= 0 && x < edge.w && y < edge.h && edge.opaque[size_t(y) * edge.w + size_t(x)] ? "inside" : "outside")
            << " the animal (picture " << int(x) << ", " << int(y) << "), " << below << " points below its feet";
    }
}

// An opaque pixel on the outermost row or column is a part (or its white edge) cut by the frame.
TEST_P(HalloweenOutline, NoFrameIsCutByItsPictureEdge) {
    if (!fs::exists(assetsDir / "manifest.txt")) GTEST_SKIP() << "no generated resources in " << assetsDir;
    const int id = 36 + GetParam();
    for (int frame = 1; frame <= resource_names::animalActionFrameCount(id); ++frame) {
        const fs::path file = assetsDir / "ipadhd" / resource_names::animalFrameName(id, frame);
        const Edge e = edgeOf(file);
        ASSERT_GT(e.w, 0) << file;
        auto opaque = [&](int x, int y) { return e.opaque[size_t(y) * e.w + x] != 0; };
        int left = 0, right = 0, top = 0, bottom = 0;
        for (int y = 0; y < e.h; ++y) left += opaque(0, y), right += opaque(e.w - 1, y);
        for (int x = 0; x < e.w; ++x) top += opaque(x, 0), bottom += opaque(x, e.h - 1);
        EXPECT_EQ(left + right + top + bottom, 0) << file.filename() << " is cut: " << left << " pixels at its left edge, "
                                                  << right << " right, " << top << " top, " << bottom << " bottom";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, HalloweenOutline, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

// Every animal picture is the animal with a thin sticker edge round it, and nothing more: no bar,
// lump or tongue of edge colour reaching out past the animal's outline (the polar puzzles once
// had such bridges out to their part centres).
#include "tools/assetgen/ResourceNames.h"
#include "tools/assetgen/StickerEdge.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
namespace rn = resource_names;

namespace {

const fs::path assetsDir = VOVAVA_TEST_ASSETS_DIR;

struct Stray {
    int pixels = 0;
    int x = 0, y = 0;  // the one farthest from the animal
    double distance = 0;
};

// Pixels of the edge colour that lie farther than `reach` from any pixel of the animal itself.
Stray strayEdge(SDL_Surface* s, unsigned edgeColour, double reach) {
    const int w = s->w, h = s->h;
    auto at = [&](int x, int y) { return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4; };
    auto isEdge = [&](const uint8_t* p) {
        return std::abs(p[0] - int(edgeColour >> 16 & 255)) <= 6 && std::abs(p[1] - int(edgeColour >> 8 & 255)) <= 6 &&
               std::abs(p[2] - int(edgeColour & 255)) <= 6;
    };
    // Chamfer distance from the animal's own (not edge-coloured) pixels.
    const float far = 1e9f;
    std::vector<float> d(size_t(w) * h, far);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = at(x, y);
            if (p[3] >= 8 && !isEdge(p)) d[size_t(y) * w + x] = 0;
        }
    auto relax = [&](int x, int y, int dx, int dy, float cost) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
        float& v = d[size_t(y) * w + x];
        v = std::min(v, d[size_t(ny) * w + nx] + cost);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) relax(x, y, -1, 0, 1), relax(x, y, 0, -1, 1), relax(x, y, -1, -1, 1.414f), relax(x, y, 1, -1, 1.414f);
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) relax(x, y, 1, 0, 1), relax(x, y, 0, 1, 1), relax(x, y, 1, 1, 1.414f), relax(x, y, -1, 1, 1.414f);
    // Only edge colour that is reached from outside the picture counts: a pale patch enclosed by
    // the animal's own colours (a snowy owl's face) is part of the animal.
    std::vector<char> outside(size_t(w) * h, 0);
    std::vector<int> todo;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y)[3] < 8) outside[size_t(y) * w + x] = 1, todo.push_back(y * w + x);
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        const int x = i % w, y = i / w;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || outside[size_t(ny) * w + nx]) continue;
            if (!isEdge(at(nx, ny))) continue;
            outside[size_t(ny) * w + nx] = 1;
            todo.push_back(ny * w + nx);
        }
    }
    Stray stray;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = at(x, y);
            const double dist = d[size_t(y) * w + x];
            if (p[3] < 128 || !outside[size_t(y) * w + x] || dist <= reach) continue;
            ++stray.pixels;
            if (dist > stray.distance) stray.distance = dist, stray.x = x, stray.y = y;
        }
    return stray;
}

SDL_Surface* loadRgba(const fs::path& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

}  // namespace

TEST(AnimalSticker, NoEdgeColourReachesPastTheAnimal) {
    if (!fs::exists(assetsDir / "manifest.txt")) GTEST_SKIP() << "no generated resources in " << assetsDir;
    for (int id = 1; id <= rn::animalCount; ++id) {
        const std::string name = rn::animalFirstFrame(id);
        SCOPED_TRACE(name);
        SDL_Surface* s = loadRgba(assetsDir / "ipadhd" / name);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        // The edge itself reaches stickerEdgeWidth; antialiasing and the rounding of the
        // animal's own outline add a few pixels.
        const double reach = assetgen::stickerEdgeWidth(s->w, s->h) * 1.5 + 2;
        const Stray stray = strayEdge(s, assetgen::stickerEdgeColour(rn::animalWorld(id)), reach);
        EXPECT_EQ(stray.pixels, 0) << "edge colour up to " << stray.distance << " px from animal " << id << ", at ("
                                   << stray.x << ", " << stray.y << ") of " << s->w << " x " << s->h;
        SDL_FreeSurface(s);
    }
}

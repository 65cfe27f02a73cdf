// Every animal picture is the animal with a thin sticker edge round it, and nothing more: no bar,
// lump or tongue of edge colour reaching out past the animal's outline (the polar puzzles once
// had such bridges out to their part centres). A closed eye's lid, too, takes the animal's own
// paint round the eye, never the edge's colour or a small mark beside the eye. And a polar animal
// drawn by us holds each puzzle part's centre in its own paint, not only under the edge.
#include "tools/assetgen/PartCentres.h"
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

// The clear pixels round the picture and the edge-coloured ones joined to them: the sticker edge.
// What is left is the animal, pale patches it encloses (a glint, a snowy owl's face) included.
template <class IsEdge>
std::vector<char> outsideTheAnimal(SDL_Surface* s, const IsEdge& isEdge) {
    const int w = s->w, h = s->h;
    auto at = [&](int x, int y) { return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4; };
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
    return outside;
}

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
    const std::vector<char> outside = outsideTheAnimal(s, isEdge);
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


struct Colour {
    int r = 0, g = 0, b = 0;
    int count = 0;
};

int colourDistance(const Colour& a, const Colour& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The most frequent colour among pixels, in buckets of 16 levels per channel, averaged.
class ColourCount {
public:
    ColourCount() : buckets_(16 * 16 * 16) {}
    void add(const uint8_t* p) {
        Colour& c = buckets_[size_t((p[0] >> 4) * 256 + (p[1] >> 4) * 16 + (p[2] >> 4))];
        c.r += p[0], c.g += p[1], c.b += p[2], ++c.count;
    }
    Colour most() const {
        Colour m = *std::max_element(buckets_.begin(), buckets_.end(),
                                     [](const Colour& x, const Colour& y) { return x.count < y.count; });
        if (m.count > 0) m.r /= m.count, m.g /= m.count, m.b /= m.count;
        return m;
    }

private:
    std::vector<Colour> buckets_;
};

// The edge's own colour, as written: near-white animals (a snowy owl's face) are only a few
// levels darker.
constexpr int sameColour = 2;

struct Lid {
    Colour lid;    // the lid's own colour
    Colour round;  // the animal's paint just round it
    int x = 0, y = 0;
};

// Each closed lid of a blink overlay (a connected patch, nearly all opaque; a glint's soft glow
// is not a lid) with the colour of the still frame's paint in a ring just outside it.
std::vector<Lid> closedLids(SDL_Surface* still, SDL_Surface* blink, unsigned edgeColour) {
    const int w = blink->w, h = blink->h;
    auto at = [](SDL_Surface* s, int x, int y) { return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4; };
    std::vector<int> patch(size_t(w) * h, -1);
    std::vector<Lid> lids;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (at(blink, x0, y0)[3] == 0 || patch[size_t(y0) * w + x0] >= 0) continue;
            const int id = int(lids.size()) + 1000;
            std::vector<int> todo{y0 * w + x0}, pixels;
            patch[size_t(y0) * w + x0] = id;
            while (!todo.empty()) {
                const int i = todo.back();
                todo.pop_back();
                pixels.push_back(i);
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = i % w + dx, ny = i / w + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || patch[size_t(ny) * w + nx] >= 0 || at(blink, nx, ny)[3] == 0)
                        continue;
                    patch[size_t(ny) * w + nx] = id;
                    todo.push_back(ny * w + nx);
                }
            }
            ColourCount own;
            int opaque = 0;
            for (int i : pixels)
                if (at(blink, i % w, i / w)[3] >= 250) ++opaque, own.add(at(blink, i % w, i / w));
            if (opaque < 30 || opaque < int(pixels.size()) / 2) continue;
            // the ring: 2 to 6 pixels outside the lid, where the still frame shows the animal
            ColourCount round;
            int cx = 0, cy = 0;
            for (int i : pixels) cx += i % w, cy += i / w;
            for (int i : pixels) {
                for (int d = 2; d <= 6; d += 2)
                    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}}) {
                        const int nx = i % w + dx * d, ny = i / w + dy * d;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || at(blink, nx, ny)[3] != 0) continue;
                        const uint8_t* p = at(still, nx, ny);
                        const bool edge = std::abs(p[0] - int(edgeColour >> 16 & 255)) <= sameColour &&
                                          std::abs(p[1] - int(edgeColour >> 8 & 255)) <= sameColour &&
                                          std::abs(p[2] - int(edgeColour & 255)) <= sameColour;
                        if (p[3] >= 250 && !edge) round.add(p);
                    }
            }
            lids.push_back({own.most(), round.most(), cx / int(pixels.size()), cy / int(pixels.size())});
        }
    return lids;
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

TEST(AnimalSticker, ClosedEyesTakeTheAnimalsOwnPaint) {
    if (!fs::exists(assetsDir / "manifest.txt")) GTEST_SKIP() << "no generated resources in " << assetsDir;
    int lidsSeen = 0;
    for (int id = 1; id <= rn::animalCount; ++id) {
        const std::vector<int> blinks = rn::animalBlinkFrames(id);
        if (blinks.empty()) continue;
        const std::string name = rn::animalFrameName(id, blinks.front());  // the first blink shuts every eye
        SCOPED_TRACE(name);
        SDL_Surface* still = loadRgba(assetsDir / "ipadhd" / rn::animalFirstFrame(id));
        SDL_Surface* blink = loadRgba(assetsDir / "ipadhd" / name);
        ASSERT_NE(still, nullptr) << SDL_GetError();
        ASSERT_NE(blink, nullptr) << SDL_GetError();
        const unsigned edgeColour = assetgen::stickerEdgeColour(rn::animalWorld(id));
        const Colour edge{int(edgeColour >> 16 & 255), int(edgeColour >> 8 & 255), int(edgeColour & 255)};
        for (const Lid& l : closedLids(still, blink, edgeColour)) {
            ++lidsSeen;
            EXPECT_GT(colourDistance(l.lid, edge), sameColour) << "animal " << id << ": the lid at (" << l.x << ", " << l.y
                                                      << ") has the sticker edge's colour";
            ASSERT_GT(l.round.count, 0) << "animal " << id << ": no paint round the lid at (" << l.x << ", " << l.y << ")";
            EXPECT_LE(colourDistance(l.lid, l.round), 24)
                << "animal " << id << ": the lid at (" << l.x << ", " << l.y << ") is (" << l.lid.r << ", " << l.lid.g << ", "
                << l.lid.b << ") on paint of (" << l.round.r << ", " << l.round.g << ", " << l.round.b << ")";
        }
        SDL_FreeSurface(still);
        SDL_FreeSurface(blink);
    }
    // most animals close real eyes; only those whose eyes are unknown show a glint instead
    EXPECT_GT(lidsSeen, 30);
}

TEST(AnimalSticker, OurPolarDrawingsHoldEveryPartCentreInTheirOwnPaint) {
    if (!fs::exists(assetsDir / "manifest.txt")) GTEST_SKIP() << "no generated resources in " << assetsDir;
    const fs::path drawings = fs::path(VOVAVA_SOURCE_DIR) / "tools" / "assetgen" / "animals";
    int checked = 0;
    for (int id = 1; id <= 20; ++id) {
        bool drawn = false;  // an emoji may lean on its edge; our drawings are made to cover their centres
        for (const auto& f : fs::directory_iterator(drawings))
            drawn = drawn || f.path().filename().string().rfind(std::to_string(id) + "-", 0) == 0;
        if (!drawn) continue;
        ++checked;
        SDL_Surface* s = loadRgba(assetsDir / "ipadhd" / rn::animalFirstFrame(id));
        ASSERT_NE(s, nullptr) << SDL_GetError();
        const unsigned edge = assetgen::stickerEdgeColour(1);
        const std::vector<char> outside = outsideTheAnimal(s, [&](const uint8_t* p) {
            return std::abs(p[0] - int(edge >> 16 & 255)) <= sameColour && std::abs(p[1] - int(edge >> 8 & 255)) <= sameColour &&
                   std::abs(p[2] - int(edge & 255)) <= sameColour;
        });
        auto paint = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= s->w || y >= s->h) return false;
            const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            return p[3] >= 250 && !outside[size_t(y) * s->w + x];
        };
        // comfortably: the paint reaches a little way round the centre, as far as half the edge
        const int r = int(assetgen::stickerEdgeWidth(s->w, s->h) * 0.5);
        for (int k = 0; k < rn::polarPartCount; ++k) {
            const auto& c = rn::polarPartCentres[id - 1][k];
            const int x = int(c.x * s->w), y = int((1 - c.y) * s->h);
            EXPECT_TRUE(paint(x, y) && paint(x - r, y) && paint(x + r, y) && paint(x, y - r) && paint(x, y + r))
                << "animal " << id << ": the centre of part " << k + 1 << " (" << x << ", " << y
                << ") is not inside the animal's own paint";
        }
        SDL_FreeSurface(s);
    }
    EXPECT_GT(checked, 0) << "no polar drawings in " << drawings;
}

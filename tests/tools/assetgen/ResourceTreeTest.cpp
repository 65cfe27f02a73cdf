// The generated resource tree holds every file the scenes load, in both folders, at the sizes
// the layout relies on.
#include "../../../tools/assetgen/PartCentres.h"
#include "../../../tools/assetgen/ResourceNames.h"
#include "animals/AnimalFrames.h"
#include "common/PictureWords.h"
#include "popups/ResultPopup.h"
#include "worlds/GameSceneAfrican.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace rn = resource_names;

namespace {

const fs::path assetsDir = VOVAVA_TEST_ASSETS_DIR;

struct PngSize {
    uint32_t width = 0, height = 0;
    bool ok = false;
};

// Width and height from the PNG header, without decoding the picture.
PngSize pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PngSize s;
    if (!in || !std::equal(signature, signature + 8, head) || std::string(reinterpret_cast<char*>(head + 12), 4) != "IHDR")
        return s;
    auto be = [&](int at) { return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 | head[at + 3]; };
    s.width = be(16);
    s.height = be(20);
    s.ok = true;
    return s;
}

bool isPicture(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0; }

class ResourceTree : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(assetsDir / "manifest.txt"))
            GTEST_SKIP() << "no generated resources in " << assetsDir << " (build the 'assets' target)";
    }

    static std::vector<std::string> manifest() {
        std::ifstream in(assetsDir / "manifest.txt");
        std::vector<std::string> names;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) names.push_back(line);
        return names;
    }

    static PngSize hd(const std::string& name) { return pngSize(assetsDir / "ipadhd" / name); }
};

// An RGBA copy of a picture for reading pixels.
struct Picture {
    SDL_Surface* surface = nullptr;
    explicit Picture(const fs::path& file) {
        if (SDL_Surface* raw = IMG_Load(file.c_str())) {
            surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() { SDL_FreeSurface(surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    const uint8_t* pixel(int x, int y) const {
        return static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    }
    uint8_t alpha(int x, int y) const { return pixel(x, y)[3]; }
};

// A rectangle in a box's own points, from its bottom left, as the game places children.
struct Area {
    float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
    void add(float x, float y) {
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
    }
    bool empty() const { return left > right; }
    bool meets(const Area& o) const { return left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top; }
};

// Where a picture's pixels that pass `keep` lie, its bottom left corner put at `at`.
template <typename Keep>
Area areaOf(const Picture& p, float atX, float atY, Keep keep) {
    Area a;
    for (int y = 0; y < p.surface->h; ++y)
        for (int x = 0; x < p.surface->w; ++x)
            if (keep(p.pixel(x, y))) a.add(atX + x, atY + (p.surface->h - 1 - y));
    return a;
}

}  // namespace

// The generator keeps its own copy of the animal frame tables; the game's own
// lists are the ones that count. Action lists draw random repeat counts, so
// each is drawn many times to reach its longest form.
TEST_F(ResourceTree, EveryAnimalPictureTheGameAsksForIsInTheManifest) {
    std::vector<std::string> listed = manifest();
    const std::set<std::string> names(listed.begin(), listed.end());
    for (int id = 1; id <= AnimalFrames::kAnimalCount; ++id) {
        SCOPED_TRACE(id);
        std::set<std::string> wanted{AnimalFrames::emptyFrameName(id), AnimalFrames::firstFrameName(id)};
        for (const auto& n : AnimalFrames::blinkFrameNames(id)) wanted.insert(n);
        for (int draw = 0; draw < 50; ++draw)
            for (const auto& n : AnimalFrames::longActionFrameNames(id)) wanted.insert(n);
        for (const auto& n : wanted) EXPECT_TRUE(names.count(n)) << n;
    }
}

TEST_F(ResourceTree, ManifestListsExactlyTheNamesTheGameLoads) {
    std::vector<std::string> listed = manifest();
    std::set<std::string> expected;
    for (const auto& n : rn::requiredNames()) expected.insert(n);
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), expected);
    EXPECT_EQ(listed.size(), expected.size()) << "a name is listed twice";
    // Spot checks of the patterns against names the scenes spell out in full.
    for (const char* n : {"polar/animals/full/5/05.png", "african/animals/4-3.png", "halloween/animals/2-6.png",
                          "african/animals/11-10.png", "polar/animals/full/20/08.png", "polar/animals/cut/3-cut-7.png",
                          "polar/animals/map/7.png", "african/animals/16-puzzle.png", "halloween/ui/10-on.png",
                          "sounds/sparcles.mp3", "sounds/n10.mp3", "sounds/44.mp3", "sounds/bg-african.mp3",
                          "halloween/ui/writing-vovava/c-3-4.png", "ui/book/07.png", "memory/origami/6.png",
                          "dovuzor.mp4", "fonts/hts-hand.ttf"})
        EXPECT_TRUE(expected.count(n)) << n;
}

TEST_F(ResourceTree, EveryNameExistsInBothFoldersAndIsNotEmpty) {
    for (const auto& name : manifest())
        for (const char* folder : {"ipadhd", "ipad"}) {
            fs::path p = assetsDir / folder / name;
            ASSERT_TRUE(fs::exists(p)) << p;
            EXPECT_GT(fs::file_size(p), 0u) << p;
        }
}

TEST_F(ResourceTree, SmallFolderPicturesAreHalfTheLargeOnes) {
    for (const auto& name : manifest()) {
        if (!isPicture(name)) continue;
        PngSize big = hd(name), small = pngSize(assetsDir / "ipad" / name);
        ASSERT_TRUE(big.ok && small.ok) << name << " is not a PNG";
        EXPECT_EQ(big.width % 2, 0u) << name;
        EXPECT_EQ(big.height % 2, 0u) << name;
        EXPECT_EQ(small.width * 2, big.width) << name;
        EXPECT_EQ(small.height * 2, big.height) << name;
    }
}

TEST_F(ResourceTree, PicturesThatAreLayeredShareOneFrame) {
    auto sameSize = [](const PngSize& a, const PngSize& b) { return a.width == b.width && a.height == b.height; };
    for (int id = 1; id <= rn::animalCount; ++id) {
        PngSize first = hd(rn::animalFirstFrame(id));
        for (int f = 2; f <= rn::animalActionFrameCount(id); ++f)
            EXPECT_TRUE(sameSize(first, hd(rn::animalFrameName(id, f)))) << rn::animalFrameName(id, f);
        for (int f : rn::animalBlinkFrames(id))  // overlays lie exactly over the picture
            EXPECT_TRUE(sameSize(first, hd(rn::animalFrameName(id, f)))) << rn::animalFrameName(id, f);
        if (id <= 20) {  // the finished animal covers the outline exactly, and so do the parts
            EXPECT_TRUE(sameSize(first, hd(rn::polarCutEmpty(id)))) << id;
            for (int k = 1; k <= rn::polarPartCount; ++k) EXPECT_TRUE(sameSize(first, hd(rn::polarCutPart(id, k))));
        }
    }
    for (int w = 1; w <= 3; ++w) {
        auto mascot = rn::mascotPictures(w);
        for (const auto& n : mascot) EXPECT_TRUE(sameSize(hd(mascot[0]), hd(n))) << n;
    }
    for (int k = 1; k <= rn::halloweenDotCount; ++k)
        EXPECT_TRUE(sameSize(hd(rn::halloweenDotOff(k)), hd(rn::halloweenDotOn(k)))) << k;
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(sameSize(hd(rn::memoryCover(1)), hd(rn::memoryCover(k))));
    for (int k = 1; k <= 7; ++k) EXPECT_TRUE(sameSize(hd(rn::bookFrame(1)), hd(rn::bookFrame(k))));
}

TEST_F(ResourceTree, MapsAndScenesCoverTheScreen) {
    // The widest screen the game fills, 2560 x 1080 (21:9), shows 1536 x 2560 / 1080 points across.
    const double visibleHeight = 1536, wideScreen = visibleHeight * 2560 / 1080;
    double polarFront = 0, savannahFront = 0, halloweenFront = 0;
    for (int i = 1; i <= 3; ++i) {
        PngSize p = hd("polar/map/map-bcg3-" + std::to_string(i) + ".png");
        polarFront += p.width * 1.11;
        EXPECT_GE(p.height * 1.11, visibleHeight - 1);
    }
    for (int i = 1; i <= 4; ++i) savannahFront += hd("african/map/savannah-map3-" + std::to_string(i) + ".png").width * 1.11;
    for (int i = 1; i <= 2; ++i) halloweenFront += hd("halloween/map/halloween-map4-" + std::to_string(i) + ".png").width * 1.11;
    EXPECT_NEAR(polarFront, 12386, 12386 * 0.01);   // the authored 6193 x 768 map at twice its size
    EXPECT_GE(savannahFront, 12382);                // animals stand up to x = 11600
    EXPECT_NEAR(halloweenFront, 5160, 5);
    // The sky of the polar map hangs from the top and must reach the bottom.
    EXPECT_GE(hd("polar/map/map-bcg1-1.png").height * 1.43, visibleHeight);
    EXPECT_GE(hd("halloween/map/halloween-map1-1.png").width * 1.43, wideScreen);
    for (int n = 1; n <= rn::levelCount(2); ++n) {
        PngSize puzzle = hd(rn::savannahPuzzle(n));
        EXPECT_EQ(puzzle.height, visibleHeight) << n;  // the grid cells are cut from it in points
        EXPECT_GE(puzzle.width, wideScreen) << n;
        EXPECT_GE(hd(rn::savannahBackground(n)).width * 1.25, wideScreen) << n;
    }
    for (int n = 1; n <= rn::levelCount(3); ++n) EXPECT_GE(hd(rn::halloweenBackground(n)).width * 1.25, wideScreen) << n;
    for (const char* full : {"game-logo.png", "games/bg.png"}) EXPECT_GE(hd(full).width, wideScreen) << full;
    for (int n = 1; n <= rn::levelCount(1); ++n) {
        PngSize tile = hd(rn::polarCutBackground(n));
        EXPECT_EQ(tile.width & (tile.width - 1), 0u) << "tile repeats only as a power of two: " << n;
        EXPECT_EQ(tile.height & (tile.height - 1), 0u) << n;
        PngSize full = hd(rn::polarCutFull(n));
        EXPECT_GE(full.width * 1.25, wideScreen) << n;
        EXPECT_GE(full.height * 1.25, visibleHeight) << n;
    }
}

// A touch on a part's start slot lands on the part's centre point: the part must be opaque there,
// and only that part, or the touch picks the wrong one.
TEST_F(ResourceTree, EachPolarPartIsOpaqueAtItsOwnCentreAndNoOtherIs) {
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
    for (const char* folder : {"ipadhd", "ipad"}) {
        for (int id = 1; id <= 20; ++id) {
            std::vector<std::unique_ptr<Picture>> parts;
            for (int k = 1; k <= rn::polarPartCount; ++k) {
                parts.push_back(std::make_unique<Picture>(assetsDir / folder / rn::polarCutPart(id, k)));
                ASSERT_NE(parts.back()->surface, nullptr) << rn::polarCutPart(id, k);
            }
            Picture animal(assetsDir / folder / rn::animalFirstFrame(id));
            ASSERT_NE(animal.surface, nullptr);
            for (int k = 0; k < rn::polarPartCount; ++k) {
                const auto& c = rn::polarPartCentres[id - 1][k];
                const SDL_Surface* s = parts[k]->surface;
                int x = int(c.x * s->w), y = int((1 - c.y) * s->h);
                EXPECT_GE(parts[k]->alpha(x, y), 128) << folder << " animal " << id << " part " << k + 1;
                EXPECT_GE(animal.alpha(x, y), 128) << folder << " animal " << id << " part " << k + 1;
                for (int j = 0; j < rn::polarPartCount; ++j) {
                    if (j == k) continue;
                    EXPECT_EQ(parts[j]->alpha(x, y), 0) << folder << " animal " << id << " part " << j + 1;
                }
            }
        }
    }
    IMG_Quit();
}

// Together the parts are the animal: nothing missing and nothing twice.
TEST_F(ResourceTree, PolarPartsAddUpToTheWholeAnimal) {
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
    for (int id : {1, 7, 13, 20}) {
        Picture animal(assetsDir / "ipadhd" / rn::animalFirstFrame(id));
        std::vector<std::unique_ptr<Picture>> parts;
        for (int k = 1; k <= rn::polarPartCount; ++k)
            parts.push_back(std::make_unique<Picture>(assetsDir / "ipadhd" / rn::polarCutPart(id, k)));
        int mismatches = 0, opaque = 0;
        for (int y = 0; y < animal.surface->h; y += 3)
            for (int x = 0; x < animal.surface->w; x += 3) {
                int owners = 0, a = animal.alpha(x, y);
                for (const auto& p : parts)
                    if (p->alpha(x, y) > 0) ++owners;
                if (a > 0) ++opaque;
                if ((a > 0 && owners != 1) || (a == 0 && owners != 0)) ++mismatches;
            }
        EXPECT_GT(opaque, 1000) << id;
        EXPECT_EQ(mismatches, 0) << "animal " << id;
    }
    IMG_Quit();
}

// The savannah's middle hills hang from the top and its front hills stand on
// the bottom; they scroll at different speeds, so every column of the front
// has to rise above the lowest edge of the middle, or a strip of sky shows
// between the two along the grass.
TEST_F(ResourceTree, TheSavannahFrontHillsRiseAboveTheMiddleHillsLowestEdge) {
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
    const float height = 1536;  // the design screen, in points
    for (const auto& [folder, scale] : {std::pair{"ipadhd", 1.0f}, std::pair{"ipad", 0.5f}}) {
        SCOPED_TRACE(folder);
        float middleBottom = 0;  // the highest of the middle pieces' lower edges, in points
        for (int i = 1; i <= 3; ++i) {
            Picture middle(assetsDir / folder / ("african/map/savannah-map2-" + std::to_string(i) + ".png"));
            ASSERT_NE(middle.surface, nullptr) << i;
            const int bottom = middle.surface->h - 1;
            int open = 0;
            for (int x = 0; x < middle.surface->w; ++x)
                if (middle.alpha(x, bottom) < 250) ++open;
            EXPECT_EQ(open, 0) << "middle piece " << i << ": columns open at its lower edge";
            middleBottom = std::max(middleBottom, height - GameSceneAfrican::kMiddleDrop -
                                                      middle.surface->h / scale * GameSceneAfrican::kMiddleScale);
        }
        for (int i = 1; i <= 4; ++i) {
            Picture front(assetsDir / folder / ("african/map/savannah-map3-" + std::to_string(i) + ".png"));
            ASSERT_NE(front.surface, nullptr) << i;
            // The row one point above the middle's lower edge.
            const int row = front.surface->h - int((middleBottom + 1) / GameSceneAfrican::kFrontScale * scale) - 1;
            ASSERT_GE(row, 0);
            int low = 0, first = -1;
            for (int x = 0; x < front.surface->w; ++x)
                if (front.alpha(x, row) < 250) {
                    ++low;
                    if (first < 0) first = x;
                }
            EXPECT_EQ(low, 0) << "front piece " << i << ": columns below " << middleBottom + 1
                              << " points, the first at pixel " << first;
        }
    }
    IMG_Quit();
}

// The memory game's stars pop in over the result box; none may cover the room the game writes its title in.
TEST_F(ResourceTree, ResultStarsLeaveTheTitleClear) {
    IMG_Init(IMG_INIT_PNG);
    const WordRoom& words = PictureWords::kWellDone.room;
    for (const auto& [folder, scale] : {std::pair{"ipadhd", 1.0f}, std::pair{"ipad", 0.5f}}) {
        SCOPED_TRACE(folder);
        Picture box(assetsDir / folder / "ui/congrats.png");
        ASSERT_NE(box.surface, nullptr);
        const float w = box.surface->w, h = box.surface->h;
        const Area title{w * words.left(), h * words.bottom(), w * words.right(), h * words.top()};
        for (int i = 1; i <= 3; ++i) {
            Picture star(assetsDir / folder / ("ui/s" + std::to_string(i) + ".png"));
            ASSERT_NE(star.surface, nullptr) << i;
            const engine::Vec2 centre = ResultPopup::starsPosition(i);
            const Area shape = areaOf(star, centre.x * scale - star.surface->w / 2.0f,
                                      centre.y * scale - star.surface->h / 2.0f,
                                      [](const uint8_t* p) { return p[3] > 128; });
            EXPECT_FALSE(shape.meets(title)) << "star " << i << " reaches " << shape.top << ", title from "
                                             << title.bottom;
        }
    }
    IMG_Quit();
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/PictureTiles.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// w x h RGBA pixels whose alpha at (x, y) is alpha(x, y); colour from the place.
std::vector<std::uint8_t> pixels(int w, int h, const std::function<std::uint8_t(int, int)>& alpha) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &out[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 7;
            p[3] = alpha(x, y);
        }
    return out;
}

const PictureTile& at(const TiledPixels& t, int column, int row) { return t.tiles[row * t.columns + column]; }

TEST(PictureTiles, OnlyPicturesLargerThanOneTileAreCut) {
    struct Case {
        int w, h;
        bool cut;
    } cases[] = {{16, 16, false}, {16, 17, true}, {17, 3, true}, {1, 1, false}, {0, 40, true}};
    for (const Case& c : cases) EXPECT_EQ(needsTiles(c.w, c.h, 16), c.cut) << c.w << "x" << c.h;
}

TEST(PictureTiles, TilesCoverThePictureWithABorderFromTheirNeighbours) {
    const int w = 40, h = 20;
    const auto rgba = pixels(w, h, [](int, int) { return 255; });
    const TiledPixels t = cutIntoTiles(w, h, rgba, 16);
    ASSERT_EQ(t.columns, 3);
    ASSERT_EQ(t.rows, 2);
    struct Case {
        int column, row;
        int x, y, width, height;
        int storedWidth, storedHeight, left, top;
    } cases[] = {
        {0, 0, 0, 0, 16, 16, 17, 17, 0, 0},   // a border right and below
        {1, 0, 16, 0, 16, 16, 18, 17, 1, 0},  // on both sides
        {2, 0, 32, 0, 8, 16, 9, 17, 1, 0},    // what is left at the right edge
        {2, 1, 32, 16, 8, 4, 9, 5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << c.column << "," << c.row);
        const PictureTile& tile = at(t, c.column, c.row);
        EXPECT_EQ(tile.x, c.x);
        EXPECT_EQ(tile.y, c.y);
        EXPECT_EQ(tile.width, c.width);
        EXPECT_EQ(tile.height, c.height);
        EXPECT_EQ(tile.storedWidth, c.storedWidth);
        EXPECT_EQ(tile.storedHeight, c.storedHeight);
        EXPECT_EQ(tile.left, c.left);
        EXPECT_EQ(tile.top, c.top);
        // The stored pixel (0, 0) is the picture's pixel one step up and left of the shown ones.
        ASSERT_EQ(tile.rgba.size(), static_cast<std::size_t>(c.storedWidth) * c.storedHeight * 4);
        EXPECT_EQ(tile.rgba[0], c.x - c.left);
        EXPECT_EQ(tile.rgba[1], c.y - c.top);
    }
}

TEST(PictureTiles, EachTileIsEmptyOpaqueOrMixedBorderIncluded) {
    // 32 x 16 in 8-pixel tiles: column 0 clear, column 1 clear but beside an
    // opaque column, column 2 opaque but beside a half-clear one, column 3 half clear.
    const auto rgba = pixels(32, 8, [](int x, int y) -> std::uint8_t {
        if (x < 16) return 0;
        if (x < 24) return 255;
        return y < 4 ? 0 : 255;
    });
    const TiledPixels t = cutIntoTiles(32, 8, rgba, 8);
    ASSERT_EQ(t.columns, 4);
    EXPECT_EQ(at(t, 0, 0).fill, PictureTile::Fill::Empty);
    EXPECT_TRUE(at(t, 0, 0).rgba.empty()) << "an empty tile keeps no pixels";
    EXPECT_EQ(at(t, 1, 0).fill, PictureTile::Fill::Mixed) << "its border shows the opaque neighbour";
    EXPECT_EQ(at(t, 2, 0).fill, PictureTile::Fill::Mixed) << "its border reaches the clear rows";
    EXPECT_EQ(at(t, 3, 0).fill, PictureTile::Fill::Mixed);

    const auto solid = pixels(32, 8, [](int, int) { return 255; });
    for (const PictureTile& tile : cutIntoTiles(32, 8, solid, 8).tiles) EXPECT_EQ(tile.fill, PictureTile::Fill::Opaque);
}

TEST(PictureTiles, AMixedTileKnowsWhereItShowsAndWhereItIsSolid) {
    // One 32 x 32 tile (in a 33-wide picture, so it is cut): a filled box
    // from (10, 4) to (20, 30), opaque from row 12 on, faint above.
    const auto rgba = pixels(33, 32, [](int x, int y) -> std::uint8_t {
        if (x < 10 || x >= 20 || y < 4 || y >= 30) return 0;
        return y >= 12 ? 255 : 40;
    });
    const PictureTile& tile = cutIntoTiles(33, 32, rgba, 32).tiles[0];
    ASSERT_EQ(tile.fill, PictureTile::Fill::Mixed);
    // What shows, a pixel to spare each way for filtering.
    EXPECT_EQ(tile.contentX, 9);
    EXPECT_EQ(tile.contentY, 3);
    EXPECT_EQ(tile.contentWidth, 12);
    EXPECT_EQ(tile.contentHeight, 28);
    // No row is solid across the tile and columns 10-19 only in part: the
    // solid box is where it is opaque, less a pixel each side.
    EXPECT_EQ(tile.solidX, 11);
    EXPECT_EQ(tile.solidY, 13);
    EXPECT_EQ(tile.solidWidth, 8);
    EXPECT_EQ(tile.solidHeight, 16);

    // Rows 8-31 solid across the whole tile: the band is those rows less a pixel at each end.
    const auto ground = pixels(33, 32, [](int, int y) -> std::uint8_t { return y >= 8 ? 255 : 0; });
    const PictureTile& low = cutIntoTiles(33, 32, ground, 32).tiles[0];
    EXPECT_EQ(low.solidX, 0);
    EXPECT_EQ(low.solidWidth, 32);
    EXPECT_EQ(low.solidY, 9);
    EXPECT_EQ(low.solidHeight, 32 - 9 - 1);
}

TEST(PictureTiles, ATiledTextureHoldsOnlyTheTilesThatShow) {
    const auto rgba = pixels(40, 20, [](int x, int) -> std::uint8_t { return x < 17 ? 0 : 255; });
    RefPtr<Texture> texture = Texture::createTiled("big.png", cutIntoTiles(40, 20, rgba, 16), 2.0f);
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->isTiled());
    EXPECT_EQ(texture->pixelWidth(), 40);
    EXPECT_FLOAT_EQ(texture->contentSize().width, 20.0f);
    EXPECT_TRUE(texture->pixels().empty());
    EXPECT_FALSE(texture->isOpaque());
    ASSERT_EQ(texture->tiles().size(), 6u);
    EXPECT_FALSE(texture->tiles()[0].texture) << "nothing shows in the first column";
    const Texture::Tile& middle = texture->tiles()[1];
    ASSERT_TRUE(middle.texture);
    EXPECT_FALSE(middle.texture->isOpaque()) << "its first columns are clear";
    ASSERT_TRUE(texture->tiles()[2].texture);
    EXPECT_TRUE(texture->tiles()[2].texture->isOpaque());
    // The shown pixels 16..31 lie one stored pixel in, of 18.
    EXPECT_FLOAT_EQ(middle.u0, 1.0f / 18);
    EXPECT_FLOAT_EQ(middle.u1, 17.0f / 18);
    EXPECT_EQ(texture->nextWithPixels(), middle.texture.get()) << "the first tile left to upload";
    AutoreleasePool::shared().drain();
}

}  // namespace

TEST(PictureTiles, AFillIsReadFromTheAlphasAloneWhereverTheOddPixelIs) {
    // n pixels of alpha `base`, one of them (at `odd`) of alpha `other`; colours
    // 0 or 255 so that only the alphas can tell.
    struct Case {
        int n, odd;
        std::uint8_t base, other;
        PictureTile::Fill fill;
    } cases[] = {
        {1, 0, 0, 0, PictureTile::Fill::Empty},
        {1, 0, 255, 255, PictureTile::Fill::Opaque},
        {1, 0, 0, 1, PictureTile::Fill::Mixed},
        {2, 1, 255, 254, PictureTile::Fill::Mixed},
        {3, 2, 0, 1, PictureTile::Fill::Mixed},        // the last of an odd count
        {3, 2, 255, 128, PictureTile::Fill::Mixed},
        {5, 0, 255, 0, PictureTile::Fill::Mixed},
        {7, 6, 255, 255, PictureTile::Fill::Opaque},
        {8, 3, 0, 0, PictureTile::Fill::Empty},
        {9, 8, 255, 254, PictureTile::Fill::Mixed},
    };
    for (const Case& c : cases) {
        for (std::uint8_t colour : {std::uint8_t{0}, std::uint8_t{255}}) {
            std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.n) * 4 + 4, 77);  // one pixel more, not read
            for (int i = 0; i < c.n; ++i) {
                rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = colour;
                rgba[4 * i + 3] = i == c.odd ? c.other : c.base;
            }
            EXPECT_EQ(fillOf(rgba.data(), c.n), c.fill) << c.n << " pixels, the odd one at " << c.odd << ", colour "
                                                        << int(colour);
        }
    }
}

namespace {
bool sameTile(const PictureTile& a, const PictureTile& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.storedWidth == b.storedWidth &&
           a.storedHeight == b.storedHeight && a.left == b.left && a.top == b.top && a.fill == b.fill &&
           a.contentX == b.contentX && a.contentY == b.contentY && a.contentWidth == b.contentWidth &&
           a.contentHeight == b.contentHeight && a.solidX == b.solidX && a.solidY == b.solidY &&
           a.solidWidth == b.solidWidth && a.solidHeight == b.solidHeight && a.rgba == b.rgba;
}
}  // namespace

TEST(PictureTiles, APictureCutABandAtATimeGivesTheTilesOfOneCutAndItsPixelsBack) {
    // A disc on clear ground with an opaque strip along the bottom: empty,
    // mixed (cropped) and opaque tiles, and a last band shorter than a tile.
    const int w = 70, h = 45, size = 16;
    const auto rgba = pixels(w, h, [](int x, int y) -> std::uint8_t {
        if (y >= 30) return 255;
        const int dx = x - 40, dy = y - 18;
        return dx * dx + dy * dy < 15 * 15 ? 255 : dx * dx + dy * dy < 17 * 17 ? 100 : 0;
    });
    const TiledPixels whole = cutIntoTiles(w, h, rgba, size);
    int kinds[3] = {};
    for (const PictureTile& t : whole.tiles) ++kinds[static_cast<int>(t.fill)];
    ASSERT_TRUE(kinds[0] > 0 && kinds[1] > 0 && kinds[2] > 0) << "the fixture has every kind of tile";
    TileCutter cutter(w, h, rgba, size);
    std::vector<std::size_t> bands;
    while (!cutter.done()) {
        bands.push_back(cutter.bandBytes());
        cutter.cutBand();
    }
    EXPECT_EQ(bands, (std::vector<std::size_t>{w * 16 * 4, w * 16 * 4, w * 13 * 4})) << "the rows each band reads";
    EXPECT_EQ(cutter.bandBytes(), 0u);
    const TiledPixels banded = cutter.takeTiles();
    EXPECT_EQ(banded.columns, whole.columns);
    ASSERT_EQ(banded.tiles.size(), whole.tiles.size());
    for (std::size_t i = 0; i < whole.tiles.size(); ++i)
        EXPECT_TRUE(sameTile(banded.tiles[i], whole.tiles[i])) << "tile " << i;
    EXPECT_EQ(cutter.takePixels(), rgba) << "the picture's own pixels, untouched";

    // Pixels of the wrong size: no tiles, as in one cut.
    TileCutter wrong(w, h, std::vector<std::uint8_t>(10), size);
    EXPECT_TRUE(wrong.done());
    EXPECT_TRUE(wrong.takeTiles().tiles.empty());
}

TEST(PictureTiles, APictureCutAsItsRowsComeGivesTheTilesOfOneCutHoldingAboutATilesRows) {
    // The disc and strip again at heights that end a row of tiles in every
    // way: a full last row, a last row of one picture row (two rows of tiles
    // complete at once), a short one, and a picture one tile high.
    const int w = 70, size = 16;
    for (const int h : {45, 48, 49, 63, 10}) {
        SCOPED_TRACE(testing::Message() << "height " << h);
        const auto rgba = pixels(w, h, [](int x, int y) -> std::uint8_t {
            if (y >= 30) return 255;
            const int dx = x - 40, dy = y - 18;
            return dx * dx + dy * dy < 15 * 15 ? 255 : dx * dx + dy * dy < 17 * 17 ? 100 : 0;
        });
        const TiledPixels whole = cutIntoTiles(w, h, rgba, size);
        RowCutter cutter(w, h, size);
        std::size_t held = 0;
        for (int y = 0; y < h; ++y) {
            ASSERT_FALSE(cutter.done());
            std::uint8_t* row = cutter.nextRow();
            ASSERT_NE(row, nullptr);
            std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(y) * w * 4, w * 4, row);
            held = std::max(held, cutter.heldBytes());
            cutter.rowWritten();
        }
        EXPECT_TRUE(cutter.done());
        EXPECT_EQ(cutter.nextRow(), nullptr);
        EXPECT_EQ(cutter.heldBytes(), 0u) << "the rows go once the last tiles are cut";
        EXPECT_LE(held, static_cast<std::size_t>(w) * 4 * (size + 2)) << "a row of tiles and its borders at most";
        const TiledPixels streamed = cutter.takeTiles();
        EXPECT_EQ(streamed.columns, whole.columns);
        EXPECT_EQ(streamed.rows, whole.rows);
        ASSERT_EQ(streamed.tiles.size(), whole.tiles.size());
        for (std::size_t i = 0; i < whole.tiles.size(); ++i)
            EXPECT_TRUE(sameTile(streamed.tiles[i], whole.tiles[i])) << "tile " << i;
    }
}

TEST(PictureTiles, TilesMadeAsTheRowsComeAreTheOnesThePictureDraws) {
    // A big picture's tiles are made (and uploaded) as each row of them is cut,
    // before the picture is whole: the whole picture then draws those very
    // tiles, the first row already without its pixels, with the same places
    // on it as a picture cut in one go.
    const int w = 40, h = 40, size = 16;
    const auto rgba =
        pixels(w, h, [](int x, int y) -> std::uint8_t { return x < 18 && y < 18 ? 0 : x > 30 ? 255 : 128; });
    RowCutter cutter(w, h, size);
    std::vector<RefPtr<Texture>> made;
    int handed = 0;
    for (int y = 0; y < h; ++y) {
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(y) * w * 4, w * 4, cutter.nextRow());
        cutter.rowWritten();
        TiledPixels& so = cutter.tilesSoFar();
        made.resize(so.tiles.size());
        for (; handed < cutter.tileRowsCut(); ++handed)
            for (int c = 0; c < so.columns; ++c) {
                const std::size_t i = static_cast<std::size_t>(handed) * so.columns + c;
                made[i] = Texture::createTile("big.png", so.tiles[i], 2.0f);
                if (handed == 0 && made[i]) made[i]->dropPixels();  // uploaded as the rest came
            }
    }
    ASSERT_EQ(handed, 3);
    EXPECT_FALSE(made[0]) << "the first tile is empty";
    RefPtr<Texture> early = Texture::createTiled("big.png", cutter.takeTiles(), 2.0f, made);
    RefPtr<Texture> inOne = Texture::createTiled("big.png", cutIntoTiles(w, h, rgba, size), 2.0f);
    ASSERT_TRUE(early && inOne);
    ASSERT_EQ(early->tiles().size(), inOne->tiles().size());
    for (std::size_t i = 0; i < inOne->tiles().size(); ++i) {
        SCOPED_TRACE(testing::Message() << "tile " << i);
        const Texture::Tile &a = early->tiles()[i], &b = inOne->tiles()[i];
        EXPECT_EQ(a.texture.get(), made[i].get());
        ASSERT_EQ(bool(a.texture), bool(b.texture));
        EXPECT_EQ(std::make_tuple(a.x, a.y, a.width, a.height, a.u0, a.v0, a.u1, a.v1),
                  std::make_tuple(b.x, b.y, b.width, b.height, b.u0, b.v0, b.u1, b.v1));
        if (!a.texture) continue;
        EXPECT_EQ(a.texture->isOpaque(), b.texture->isOpaque());
        if (i >= 3) EXPECT_EQ(a.texture->pixels(), b.texture->pixels());
        else EXPECT_TRUE(a.texture->pixels().empty());
    }
    AutoreleasePool::shared().drain();
}

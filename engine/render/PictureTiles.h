#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Big pictures are cut into square tiles when they are decoded: a tile with
// nothing in it is never kept or uploaded, a tile with no see-through pixel
// is drawn without blending and hides what lies under it, and a sprite of a
// big picture draws only the tiles it shows.
constexpr int kPictureTileSize = 128;

// One tile: the picture's pixels it shows, plus a one-pixel border taken
// from its neighbours so that linear filtering across a seam reads what the
// whole picture holds there. A tile partly clear shows (and keeps) only the
// box where something shows.
struct PictureTile {
    enum class Fill : std::uint8_t { Empty, Opaque, Mixed };
    // The pixels shown, in the picture (rows from the top).
    int x = 0, y = 0, width = 0, height = 0;
    // The stored pixels: the shown ones from column `left`, row `top` (0 or 1).
    int storedWidth = 0, storedHeight = 0, left = 0, top = 0;
    // Of the stored pixels, border included (an edge that is only half
    // covered still needs blending).
    Fill fill = Fill::Empty;
    // Within the shown pixels, in the picture: where anything shows (with a
    // pixel to spare for filtering), and a box wholly opaque even after
    // filtering (full rows or full columns of the tile, or the largest
    // opaque box in it; none when width or height is 0). A drawn tile needs only the first; the second hides what lies under it.
    int contentX = 0, contentY = 0, contentWidth = 0, contentHeight = 0;
    int solidX = 0, solidY = 0, solidWidth = 0, solidHeight = 0;
    std::vector<std::uint8_t> rgba;  // RGBA rows from the top; none when empty
};

struct TiledPixels {
    int width = 0, height = 0;
    int tileSize = kPictureTileSize;
    int columns = 0, rows = 0;
    std::vector<PictureTile> tiles;  // row by row from the top
};

// Whether a picture of this size is cut (it is larger than one tile either way).
bool needsTiles(int width, int height, int tileSize = kPictureTileSize);

// Cuts RGBA pixels (width x height, rows from the top) into tiles of
// `tileSize`; the last column and row hold what is left.
TiledPixels cutIntoTiles(int width, int height, const std::vector<std::uint8_t>& rgba,
                         int tileSize = kPictureTileSize);

// The same cut a band (one row of tiles) at a time, so that a big picture can
// be cut over several frames; it keeps the picture's pixels until it is done
// and gives them back. Pixels of the wrong size give no tiles (done at once).
class TileCutter {
public:
    TileCutter(int width, int height, std::vector<std::uint8_t> rgba, int tileSize = kPictureTileSize);

    bool done() const { return nextRow_ >= tiles_.rows; }
    // The picture's bytes the next band reads (0 once done).
    std::size_t bandBytes() const;
    // Cuts the next band; nothing once done.
    void cutBand();
    // Once done: the tiles, then the picture's own pixels (both moved out).
    TiledPixels takeTiles() { return std::move(tiles_); }
    std::vector<std::uint8_t> takePixels() { return std::move(rgba_); }

private:
    std::vector<std::uint8_t> rgba_;
    TiledPixels tiles_;
    int nextRow_ = 0;
};

// The same cut as the picture's rows come from the top (a decoder's), so the
// whole picture is never held: only the rows the next row of tiles reads, its
// own and a border row each side (about a tile's height).
class RowCutter {
public:
    RowCutter(int width, int height, int tileSize = kPictureTileSize);

    bool done() const { return nextY_ >= tiles_.height; }
    // Where the next row's width x 4 bytes go; null once every row came.
    std::uint8_t* nextRow();
    // The row at nextRow() is written: a row of tiles is cut once its rows are in.
    void rowWritten();
    // Once done: the tiles (moved out).
    TiledPixels takeTiles() { return std::move(tiles_); }
    // The tiles so far: rows of tiles [0, tileRowsCut()) are cut, and their
    // pixels may be taken before the rest come.
    TiledPixels& tilesSoFar() { return tiles_; }
    int tileRowsCut() const { return nextTileRow_; }
    // The picture's rows it holds room for (none once done).
    std::size_t heldBytes() const { return band_.capacity(); }

private:
    TiledPixels tiles_;
    std::vector<std::uint8_t> band_;  // picture rows from bandFirst_
    int bandFirst_ = 0, bandRows_ = 0, nextY_ = 0, nextTileRow_ = 0;
};

// Empty when every alpha is 0, opaque when every alpha is 255.
PictureTile::Fill fillOf(const std::uint8_t* rgba, std::size_t pixels);

}  // namespace engine

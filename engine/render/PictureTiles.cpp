#include "engine/render/PictureTiles.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

bool needsTiles(int width, int height, int tileSize) {
    return tileSize > 0 && (width > tileSize || height > tileSize);
}

namespace {

// The alphas of pixels, two at a time: two RGBA pixels read as one
// little-endian word hold their alphas in these bytes.
static_assert(std::endian::native == std::endian::little);
constexpr std::uint64_t kTwoAlphas = 0xFF000000FF000000ull;

struct Alphas {
    std::uint64_t any = 0;     // or of every word: an alpha above 0 somewhere
    std::uint64_t all = ~0ull; // and of every word: an alpha below 255 somewhere

    void add(const std::uint8_t* rgba, std::size_t pixels) {
        std::size_t i = 0;
        for (; i + 2 <= pixels; i += 2) {
            std::uint64_t v;
            std::memcpy(&v, rgba + 4 * i, 8);
            any |= v;
            all &= v;
        }
        if (i < pixels) {
            std::uint32_t v;
            std::memcpy(&v, rgba + 4 * i, 4);
            any |= v;
            all &= 0xFFFFFFFF00000000ull | v;
        }
    }
    bool seen() const { return (any & kTwoAlphas) != 0; }
    bool clear() const { return (all & kTwoAlphas) != kTwoAlphas; }
    PictureTile::Fill fill() const {
        if (!seen()) return PictureTile::Fill::Empty;
        return clear() ? PictureTile::Fill::Mixed : PictureTile::Fill::Opaque;
    }
};

}  // namespace

PictureTile::Fill fillOf(const std::uint8_t* rgba, std::size_t pixels) {
    Alphas alphas;
    alphas.add(rgba, pixels);
    return alphas.fill();
}

namespace {

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
    int area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

// The largest rectangle of pixels that are all opaque: for each row, the
// run of opaque pixels above each column, and the widest box each run allows.
Box largestOpaqueBox(const std::vector<std::uint8_t>& rgba, int w, int h) {
    Box best;
    int bestArea = 0;
    std::vector<int> heights(w, 0), stackRoom(w + 1);
    int* height = heights.data();
    int* stack = stackRoom.data();  // columns, their heights rising
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * w * 4 + 3;
        for (int x = 0; x < w; ++x) height[x] = row[4 * x] == 255 ? height[x] + 1 : 0;
        int depth = 0;
        for (int x = 0; x <= w; ++x) {
            const int here = x < w ? height[x] : 0;
            while (depth > 0 && height[stack[depth - 1]] >= here) {
                const int top = height[stack[--depth]];
                const int from = depth > 0 ? stack[depth - 1] + 1 : 0;
                if (top * (x - from) > bestArea) {
                    best = {from, y + 1 - top, x, y + 1};
                    bestArea = best.area();
                }
            }
            stack[depth++] = x;
        }
    }
    return best;
}

// Where anything shows and the widest opaque band of one tile (see PictureTile).
void measure(PictureTile& t) {
    const int w = t.storedWidth, h = t.storedHeight;
    auto alpha = [&](int x, int y) { return t.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3]; };
    int minX = w, minY = h, maxX = -1, maxY = -1;
    std::vector<std::uint8_t> rowSolid(h, 1), columnSolid(w, 1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t a = alpha(x, y);
            if (a != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
            if (a != 255) {
                rowSolid[y] = 0;
                columnSolid[x] = 0;
            }
        }
    }
    // In stored pixels, then shown in the picture: the shown pixels lie at
    // [left, left + width) of the stored ones.
    auto toShown = [&](int from, int to, int lead, int shown, int origin, int& outFrom, int& outLength) {
        from = std::max(from - lead, 0);
        to = std::min(to - lead, shown);
        outFrom = origin + from;
        outLength = std::max(0, to - from);
    };
    if (maxX >= 0) {
        toShown(minX - 1, maxX + 2, t.left, t.width, t.x, t.contentX, t.contentWidth);
        toShown(minY - 1, maxY + 2, t.top, t.height, t.y, t.contentY, t.contentHeight);
    }
    // The longest run of solid rows (or columns), less a pixel at each end
    // where filtering mixes in the pixel beyond.
    auto longestRun = [](const std::vector<std::uint8_t>& solid, int& from, int& to) {
        from = to = 0;
        for (std::size_t i = 0; i < solid.size();) {
            if (!solid[i]) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < solid.size() && solid[j]) ++j;
            if (static_cast<int>(j - i) > to - from) {
                from = static_cast<int>(i);
                to = static_cast<int>(j);
            }
            i = j;
        }
        const int len = to - from;
        if (len < 3) return 0;
        ++from;
        --to;
        return len - 2;
    };
    int r0, r1, c0, c1;
    const int rows = longestRun(rowSolid, r0, r1), columns = longestRun(columnSolid, c0, c1);
    // Or the largest opaque box within the tile (a tree's crown, a rock),
    // less a pixel at each side, where it holds more than the band.
    Box inner = largestOpaqueBox(t.rgba, w, h);
    inner = {inner.x0 + 1, inner.y0 + 1, inner.x1 - 1, inner.y1 - 1};
    if (inner.area() > std::max(rows * w, columns * h)) {
        toShown(inner.x0, inner.x1, t.left, t.width, t.x, t.solidX, t.solidWidth);
        toShown(inner.y0, inner.y1, t.top, t.height, t.y, t.solidY, t.solidHeight);
    } else if (rows > 0 && rows * w >= columns * h) {
        toShown(0, w, t.left, t.width, t.x, t.solidX, t.solidWidth);
        toShown(r0, r1, t.top, t.height, t.y, t.solidY, t.solidHeight);
    } else if (columns > 0) {
        toShown(c0, c1, t.left, t.width, t.x, t.solidX, t.solidWidth);
        toShown(0, h, t.top, t.height, t.y, t.solidY, t.solidHeight);
    }
    if (t.solidWidth == 0 || t.solidHeight == 0) t.solidWidth = t.solidHeight = 0;
}

// Rows of a picture from `first` on, `rowBytes` apart: the whole picture, or a band of it.
struct Rows {
    const std::uint8_t* data;
    int first;
    std::size_t rowBytes;
    const std::uint8_t* at(int y) const { return data + static_cast<std::size_t>(y - first) * rowBytes; }
};

// A mixed tile keeps only what shows (with its border): it then shows the
// content box, and its stored pixels are that box and a pixel around it.
void cropToContent(PictureTile& t, int width, int height, const Rows& picture) {
    if (t.contentWidth <= 0 || t.contentHeight <= 0) return;
    if (t.contentWidth == t.width && t.contentHeight == t.height) return;
    t.x = t.contentX;
    t.y = t.contentY;
    t.width = t.contentWidth;
    t.height = t.contentHeight;
    const int x0 = std::max(0, t.x - 1), y0 = std::max(0, t.y - 1);
    const int x1 = std::min(width, t.x + t.width + 1), y1 = std::min(height, t.y + t.height + 1);
    t.left = t.x - x0;
    t.top = t.y - y0;
    t.storedWidth = x1 - x0;
    t.storedHeight = y1 - y0;
    std::vector<std::uint8_t> kept(static_cast<std::size_t>(t.storedWidth) * t.storedHeight * 4);
    const std::size_t storedRow = static_cast<std::size_t>(t.storedWidth) * 4;
    for (int y = 0; y < t.storedHeight; ++y)
        std::memcpy(kept.data() + y * storedRow, picture.at(y0 + y) + x0 * 4, storedRow);
    t.rgba = std::move(kept);
}

// The tiles' grid, every tile still empty; none for pixels of the wrong size.
TiledPixels gridFor(int width, int height, std::size_t bytes, int tileSize) {
    TiledPixels out;
    if (width <= 0 || height <= 0 || tileSize <= 0 || bytes != static_cast<std::size_t>(width) * height * 4)
        return out;
    out.width = width;
    out.height = height;
    out.tileSize = tileSize;
    out.columns = (width + tileSize - 1) / tileSize;
    out.rows = (height + tileSize - 1) / tileSize;
    out.tiles.resize(static_cast<std::size_t>(out.columns) * out.rows);
    return out;
}

// One row of tiles of the grid, read from the picture's rows it spans
// (its own and the border row above and below).
void cutRow(TiledPixels& out, int r, const Rows& rows) {
    const int width = out.width, height = out.height, tileSize = out.tileSize;
    for (int c = 0; c < out.columns; ++c) {
        PictureTile& t = out.tiles[static_cast<std::size_t>(r) * out.columns + c];
        t.x = c * tileSize;
        t.y = r * tileSize;
        t.width = std::min(tileSize, width - t.x);
        t.height = std::min(tileSize, height - t.y);
        t.left = t.x > 0 ? 1 : 0;
        t.top = t.y > 0 ? 1 : 0;
        const int x0 = t.x - t.left, y0 = t.y - t.top;
        const int x1 = std::min(width, t.x + t.width + 1), y1 = std::min(height, t.y + t.height + 1);
        t.storedWidth = x1 - x0;
        t.storedHeight = y1 - y0;
        // Read on the picture's own rows first: an empty tile is never copied.
        Alphas alphas;
        for (int y = y0; y < y1; ++y) alphas.add(rows.at(y) + x0 * 4, t.storedWidth);
        t.fill = alphas.fill();
        if (t.fill == PictureTile::Fill::Empty) continue;
        const std::size_t storedRow = static_cast<std::size_t>(t.storedWidth) * 4;
        t.rgba.reserve(storedRow * t.storedHeight);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* from = rows.at(y) + x0 * 4;
            t.rgba.insert(t.rgba.end(), from, from + storedRow);
        }
        if (t.fill == PictureTile::Fill::Opaque) {
            t.contentX = t.solidX = t.x;
            t.contentY = t.solidY = t.y;
            t.contentWidth = t.solidWidth = t.width;
            t.contentHeight = t.solidHeight = t.height;
        } else {
            measure(t);
            cropToContent(t, width, height, rows);
        }
    }
}

}  // namespace

TiledPixels cutIntoTiles(int width, int height, const std::vector<std::uint8_t>& rgba, int tileSize) {
    TiledPixels out = gridFor(width, height, rgba.size(), tileSize);
    const Rows rows{rgba.data(), 0, static_cast<std::size_t>(width) * 4};
    for (int r = 0; r < out.rows; ++r) cutRow(out, r, rows);
    return out;
}

TileCutter::TileCutter(int width, int height, std::vector<std::uint8_t> rgba, int tileSize)
    : rgba_(std::move(rgba)), tiles_(gridFor(width, height, rgba_.size(), tileSize)) {}

std::size_t TileCutter::bandBytes() const {
    if (done()) return 0;
    const int rows = std::min(tiles_.tileSize, tiles_.height - nextRow_ * tiles_.tileSize);
    return static_cast<std::size_t>(tiles_.width) * rows * 4;
}

void TileCutter::cutBand() {
    if (done()) return;
    cutRow(tiles_, nextRow_++, {rgba_.data(), 0, static_cast<std::size_t>(tiles_.width) * 4});
}

RowCutter::RowCutter(int width, int height, int tileSize) {
    if (width <= 0 || height <= 0 || tileSize <= 0) return;
    tiles_ = gridFor(width, height, static_cast<std::size_t>(width) * height * 4, tileSize);
    // A row of tiles reads its own rows and a border row each side.
    band_.resize(static_cast<std::size_t>(width) * 4 * (std::min(height, tileSize + 2)));
}

std::uint8_t* RowCutter::nextRow() {
    if (done()) return nullptr;
    return band_.data() + static_cast<std::size_t>(bandRows_) * tiles_.width * 4;
}

void RowCutter::rowWritten() {
    if (done()) return;
    ++nextY_;
    ++bandRows_;
    const int tileSize = tiles_.tileSize;
    const std::size_t rowBytes = static_cast<std::size_t>(tiles_.width) * 4;
    // A row of tiles is cut once its rows are in, up to its bottom border row
    // (the last picture row can complete two rows of tiles).
    while (nextTileRow_ < tiles_.rows && nextY_ >= std::min(tiles_.height, (nextTileRow_ + 1) * tileSize + 1)) {
        cutRow(tiles_, nextTileRow_++, {band_.data(), bandFirst_, rowBytes});
        if (nextTileRow_ == tiles_.rows) break;
        // The next row of tiles starts a border row above its own first.
        const int keepFrom = nextTileRow_ * tileSize - 1;
        const int dropped = keepFrom - bandFirst_;
        std::memmove(band_.data(), band_.data() + dropped * rowBytes, (bandRows_ - dropped) * rowBytes);
        bandFirst_ = keepFrom;
        bandRows_ -= dropped;
    }
    if (done()) std::vector<std::uint8_t>().swap(band_);
}

}  // namespace engine

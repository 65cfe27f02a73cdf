/*
 * Builds pictures from RGBA bytes, as one block of pixels or as a grid of tile textures, and
 * reports what they hold. Bytes are moved in, and a buffer of the wrong length is refused. A tiled
 * picture keeps no pixels itself, so the byte counts and the search for pixels to upload go
 * through its tiles. Opacity is either given by the tile's fill or scanned on demand, which works
 * only while the pixels are still held.
 */
#include "engine/render/Texture.h"

namespace engine {

Texture* Texture::createWithPixels(std::string name, int widthPx, int heightPx,
                                   std::vector<std::uint8_t> rgba, float contentScale) {
    if (widthPx < 0 || heightPx < 0 || contentScale <= 0.0f) return nullptr;
    // The cast comes first so the product is computed in size_t, not int. A 3 by 2 picture needs
    // exactly 24 bytes; a zero-sized one passes with an empty buffer.
    if (rgba.size() != static_cast<std::size_t>(widthPx) * heightPx * 4) return nullptr;
    return makeAutoreleased<Texture>([&](Texture& t) {
        t.name_ = std::move(name);
        t.widthPx_ = widthPx;
        t.heightPx_ = heightPx;
        t.contentScale_ = contentScale;
        t.pixels_ = std::move(rgba);
        return true;
    });
}

bool Texture::replacePixels(std::vector<std::uint8_t>&& rgba) {
    if (isTiled() || rgba.size() != static_cast<std::size_t>(widthPx_) * heightPx_ * 4) return false;
    pixels_ = std::move(rgba);
    // The old answer belonged to the old pixels, so isOpaque must scan again.
    opaque_ = -1;
    ++version_;
    return true;
}

Texture* Texture::createTile(const std::string& name, PictureTile& piece, float contentScale) {
    if (piece.fill == PictureTile::Fill::Empty || piece.storedWidth <= 0 || piece.storedHeight <= 0) return nullptr;
    Texture* own = createWithPixels(name, piece.storedWidth, piece.storedHeight, std::move(piece.rgba), contentScale);
    // The fill already tells the opacity, which saves isOpaque a scan of the tile.
    if (own) own->opaque_ = piece.fill == PictureTile::Fill::Opaque ? 1 : 0;
    return own;
}

Texture* Texture::createTiled(std::string name, TiledPixels tiles, float contentScale,
                              const std::vector<RefPtr<Texture>>& made) {
    if (contentScale <= 0.0f || tiles.columns <= 0 || tiles.rows <= 0 ||
        tiles.tiles.size() != static_cast<std::size_t>(tiles.columns) * tiles.rows)
        return nullptr;
    return makeAutoreleased<Texture>([&](Texture& t) {
        // Copied, not moved: createTile below still needs the name for each tile.
        t.name_ = name;
        t.widthPx_ = tiles.width;
        t.heightPx_ = tiles.height;
        t.contentScale_ = contentScale;
        t.tileSize_ = tiles.tileSize;
        t.columns_ = tiles.columns;
        t.rows_ = tiles.rows;
        bool opaque = true;
        t.tiles_.reserve(tiles.tiles.size());
        for (std::size_t i = 0; i < tiles.tiles.size(); ++i) {
            PictureTile& piece = tiles.tiles[i];
            Tile tile;
            tile.x = piece.x;
            tile.y = piece.y;
            tile.width = piece.width;
            tile.height = piece.height;
            // Folded in before empty tiles are skipped, so one empty tile makes the whole picture
            // not opaque.
            opaque = opaque && piece.fill == PictureTile::Fill::Opaque;
            if (piece.fill != PictureTile::Fill::Empty && piece.storedWidth > 0 && piece.storedHeight > 0) {
                const float w = static_cast<float>(piece.storedWidth), h = static_cast<float>(piece.storedHeight);
                // The stored pixels may be larger than the part shown. With left 1, width 254 and
                // 256 stored, u runs from 1/256 to 255/256.
                tile.u0 = piece.left / w;
                tile.v0 = piece.top / h;
                tile.u1 = (piece.left + piece.width) / w;
                tile.v1 = (piece.top + piece.height) / h;
                tile.content = Rect(static_cast<float>(piece.contentX), static_cast<float>(piece.contentY),
                                    static_cast<float>(piece.contentWidth), static_cast<float>(piece.contentHeight));
                tile.solid = Rect(static_cast<float>(piece.solidX), static_cast<float>(piece.solidY),
                                  static_cast<float>(piece.solidWidth), static_cast<float>(piece.solidHeight));
                Texture* own = i < made.size() && made[i] ? made[i].get() : createTile(name, piece, contentScale);
                if (!own) return false;
                tile.texture = own;
            }
            // Empty tiles are kept too, without a texture, so a tile's index still gives its row
            // and column.
            t.tiles_.push_back(std::move(tile));
        }
        t.opaque_ = opaque ? 1 : 0;
        return true;
    });
}

bool Texture::isOpaque() const {
    if (opaque_ < 0) {
        // Not remembered: opaque_ stays -1.
        if (pixels_.empty()) return false;  // gone before anyone asked
        opaque_ = fillOf(pixels_.data(), pixels_.size() / 4) == PictureTile::Fill::Opaque ? 1 : 0;
    }
    return opaque_ == 1;
}

std::size_t Texture::heldPixelBytes() const {
    std::size_t bytes = pixels_.size();
    for (const Tile& tile : tiles_)
        if (tile.texture) bytes += tile.texture->pixels_.size();
    return bytes;
}

std::size_t Texture::pictureBytes() const {
    // Counted from the dimensions, so the figure stays the same after the pixels are dropped.
    if (tiles_.empty()) return static_cast<std::size_t>(widthPx_) * heightPx_ * 4;
    std::size_t bytes = 0;
    for (const Tile& tile : tiles_)
        if (tile.texture) bytes += tile.texture->pictureBytes();
    return bytes;
}

// Gives one texture at a time; the same one comes back until its pixels are taken or dropped.
Texture* Texture::nextWithPixels() const {
    if (!pixels_.empty()) return const_cast<Texture*>(this);
    for (const Tile& tile : tiles_)
        if (tile.texture && !tile.texture->pixels_.empty()) return tile.texture.get();
    return nullptr;
}

}  // namespace engine

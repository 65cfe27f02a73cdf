#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/PictureTiles.h"

namespace engine {

// A picture ready to draw. Holds its RGBA pixels (4 bytes a pixel, rows from
// the top, straight alpha) until a renderer uploads them; the null renderer
// never does. Size in points = pixels / the content scale at creation.
// A big picture is held as tiles instead (see PictureTiles.h), each a
// texture of its own; the picture itself then holds no pixels.
class Texture : public Ref {
public:
    // Takes the pixels; `name` is the resource name as the game asked for it.
    static Texture* createWithPixels(std::string name, int widthPx, int heightPx,
                                     std::vector<std::uint8_t> rgba, float contentScale);
    // Takes the tiles; the empty ones are left out.
    // `made`: tiles already made (and maybe uploaded) by createTile, by
    // tile index; the rest are made from their pixels here.
    static Texture* createTiled(std::string name, TiledPixels tiles, float contentScale,
                                const std::vector<RefPtr<Texture>>& made = {});
    // One tile's own texture, taking its pixels (null for an empty tile): a
    // big picture's tiles can be uploaded before the picture is whole.
    static Texture* createTile(const std::string& name, PictureTile& piece, float contentScale);

    // New pixels for the same picture (a video's next frame): the renderer
    // that holds it rewrites its own copy in place at its next draw, whole,
    // instead of making another. False, and nothing changes (the caller keeps
    // its pixels), for pixels of another size or a tiled picture.
    bool replacePixels(std::vector<std::uint8_t>&& rgba);
    // Goes up with each replacement: a renderer's copy made from an older
    // version is stale.
    std::uint32_t pixelsVersion() const { return version_; }

    const std::string& name() const { return name_; }
    int pixelWidth() const { return widthPx_; }
    int pixelHeight() const { return heightPx_; }
    float contentScale() const { return contentScale_; }
    Size contentSize() const {
        return {(laidOutWidthPx_ ? laidOutWidthPx_ : widthPx_) / contentScale_,
                (laidOutHeightPx_ ? laidOutHeightPx_ : heightPx_) / contentScale_};
    }
    // A picture decoded smaller than its file is laid out (and hit) at the
    // file's size in points, its fewer pixels stretched over it.
    void layOutAs(int fileWidthPx, int fileHeightPx) {
        laidOutWidthPx_ = fileWidthPx;
        laidOutHeightPx_ = fileHeightPx;
    }

    // CPU pixels, empty once a renderer has uploaded and dropped them (and
    // always for a tiled picture).
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Whether every pixel is fully opaque, found while the pixels are here
    // (false when they went unread).
    bool isOpaque() const;
    void dropPixels() {
        isOpaque();
        std::vector<std::uint8_t>().swap(pixels_);
    }
    // Hands the pixels to a renderer that keeps them as its own picture
    // (no copy); whether they are opaque is known first.
    std::vector<std::uint8_t> takePixels() {
        isOpaque();
        return std::exchange(pixels_, {});
    }

    // A tile of a big picture: its texture (null when nothing shows there),
    // the picture's pixels it stands for and where they lie in that texture;
    // in picture pixels, the part worth drawing and a part that is wholly
    // opaque (zero size when there is none).
    struct Tile {
        RefPtr<Texture> texture;
        int x = 0, y = 0, width = 0, height = 0;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        Rect content;
        Rect solid;
    };
    bool isTiled() const { return !tiles_.empty(); }
    int tileSize() const { return tileSize_; }
    int tileColumns() const { return columns_; }
    int tileRows() const { return rows_; }
    // Row by row from the top.
    const std::vector<Tile>& tiles() const { return tiles_; }
    // A texture (itself or one of its tiles) that still holds pixels to upload, or null.
    Texture* nextWithPixels() const;
    // The CPU pixels it and its tiles still hold.
    std::size_t heldPixelBytes() const;
    // What it takes drawn, 4 bytes a pixel: itself, or its tiles.
    std::size_t pictureBytes() const;

    // The renderer's own object for this texture (opaque here), destroyed
    // with the texture through the deleter the renderer gave.
    void* backendHandle() const { return backend_.get(); }
    void setBackendHandle(void* handle, void (*deleter)(void*)) { backend_ = {handle, deleter}; }
    // Whether the handle is one that `deleter` destroys: a renderer's own kind.
    bool hasBackend(void (*deleter)(void*)) const { return backend_ && backend_.get_deleter() == deleter; }

private:
    Texture() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

    std::string name_;
    int widthPx_ = 0;
    int heightPx_ = 0;
    float contentScale_ = 1.0f;
    int laidOutWidthPx_ = 0, laidOutHeightPx_ = 0;  // 0: its own pixels
    std::vector<std::uint8_t> pixels_;
    std::uint32_t version_ = 0;
    // -1 not known yet, else 0 or 1.
    mutable std::int8_t opaque_ = -1;
    std::vector<Tile> tiles_;
    int tileSize_ = 0, columns_ = 0, rows_ = 0;
    std::unique_ptr<void, void (*)(void*)> backend_{nullptr, [](void*) {}};
};

}  // namespace engine

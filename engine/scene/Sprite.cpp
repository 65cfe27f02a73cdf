/*
 * Shows a texture rectangle, either as one cached quad or cut into tiles. Texture and rectangle
 * changes all end in setTextureRect(), which sizes the node and has cacheQuad() decide between the
 * two ways of drawing. texture_ must be set before that call, because cacheQuad() reads the
 * picture's size from it.
 */
#include "engine/scene/Sprite.h"

#include <cmath>

#include "engine/resources/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>([](Sprite& s) { return s.init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return makeAutoreleased<Sprite>([&](Sprite& s) { return s.initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    const Size size = texture ? texture->contentSize() : Size{};
    return createWithTexture(texture, {0, 0, size.width, size.height});
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return makeAutoreleased<Sprite>([&](Sprite& s) { return s.initWithTexture(texture, rect); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    if (!init()) return false;
    setTexture(file);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!init()) return false;
    texture_ = texture;
    fileName_ = texture ? texture->name() : std::string();
    // Without a texture the given rectangle is dropped, so the sprite gets zero size.
    setTextureRect(texture ? rect : Rect{});
    return true;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    fileName_ = texture ? texture->name() : std::string();
    const Size size = texture ? texture->contentSize() : Size{};
    setTextureRect({0, 0, size.width, size.height});
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::shared().addImage(file));
    // Must follow the call above, which stores the texture's own name, or an empty one if there is
    // no texture.
    fileName_ = file;
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
    cacheQuad();
}

void Sprite::cacheQuad() {
    // Cleared first, so each early return below leaves the sprite to drawTiles(), which repeats
    // the checks and draws nothing for empty sizes.
    singleQuad_ = false;
    Texture* texture = texture_.get();
    if (!texture || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    const Size picture = texture->contentSize();
    if (picture.width <= 0 || picture.height <= 0) return;
    // For a 100 by 50 picture and a rectangle at (25, 10) of size 50 by 20, uv_ becomes 0.25, 0.2,
    // 0.75, 0.6. A rectangle that reaches outside leaves uv_ as it was, which is harmless while
    // singleQuad_ is false.
    if (rect_.minX() >= 0 && rect_.minY() >= 0 && rect_.maxX() <= picture.width && rect_.maxY() <= picture.height) {
        // A tiled picture goes through drawTiles() even when the rectangle fits inside it.
        singleQuad_ = !texture->isTiled();
        uv_[0] = rect_.minX() / picture.width;
        uv_[1] = rect_.minY() / picture.height;
        uv_[2] = rect_.maxX() / picture.width;
        uv_[3] = rect_.maxY() / picture.height;
    }
}

void Sprite::drawTiles(RenderQueue& queue, const Transform2D& nodeToWorld) {
    const Size size = contentSize();
    if (size.width <= 0 || size.height <= 0) return;
    Texture* texture = texture_.get();
    if (!texture || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    const Size picture = texture->contentSize();
    if (picture.width <= 0 || picture.height <= 0) return;

    // Repeat: cut the rectangle at the picture's edges, one quad per repeat
    // (or per shown tile of each repeat of a tiled picture).
    const float fx = size.width / rect_.size.width;
    // The content size can differ from the rectangle's, and the tiles stretch with it: a rectangle
    // 50 wide shown 100 wide gives fx = 2, so a span from 10 to 30 past its left edge covers node
    // x 20 to 60.
    const float fy = size.height / rect_.size.height;
    struct Span {
        float from, to;       // in picture points along the rectangle
        float t0, t1;         // texture coordinates
    };
    // Cuts one axis at multiples of the period. Start -20, length 150 and period 100 give -20 to 0
    // (t 0.8 to 1), 0 to 100 (t 0 to 1) and 100 to 130 (t 0 to 0.3). floor() rather than
    // truncation puts the negative start in tile -1.
    auto spans = [](float start, float length, float period, std::vector<Span>& out) {
        const float end = start + length;
        float at = start;
        // Bounds the memory and time of one axis, however small the picture is against the
        // rectangle.
        while (at < end && out.size() < static_cast<std::size_t>(kMaxTiles)) {
            const float tile = std::floor(at / period);
            float next = std::min(end, (tile + 1) * period);
            if (next <= at) next = end;  // float steps too small to advance
            out.push_back({at, next, (at - tile * period) / period, (next - tile * period) / period});
            at = next;
        }
    };
    std::vector<Span> xs, ys;
    spans(rect_.minX(), rect_.size.width, picture.width, xs);
    spans(rect_.minY(), rect_.size.height, picture.height, ys);
    int tiles = 0;
    const Rgba tint = drawTint();
    for (const Span& y : ys) {
        // Picture rows run from the top; node y runs from the bottom.
        const float top = size.height - (y.from - rect_.minY()) * fy;
        const float bottom = size.height - (y.to - rect_.minY()) * fy;
        for (const Span& x : xs) {
            // Caps the product of both axes: 100 by 100 spans stop after 40 full rows and 96 tiles
            // of the next, counted from the rectangle's top.
            if (++tiles > kMaxTiles) return;
            const float left = (x.from - rect_.minX()) * fx;
            const float right = (x.to - rect_.minX()) * fx;
            queue.addPicture(texture, nodeToWorld, {left, bottom, right - left, top - bottom}, x.t0, y.t0, x.t1, y.t1,
                             tint);
        }
    }
}

void Sprite::fillDump(NodeDumpExtras& extras) const {
    Node::fillDump(extras);
    if (!fileName_.empty()) extras.texture = fileName_;
}

}  // namespace engine

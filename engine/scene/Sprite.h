#pragma once

#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// A picture, or a rectangle of one. The texture rectangle is in points with
// its origin at the picture's top-left corner (as sprite sheets are laid
// out); a rectangle reaching past the picture repeats it, drawn as one quad
// per tile. The content size is the rectangle's size. Anchor (0.5, 0.5).
// Mirroring is a negative scale.
class Sprite : public Node {
public:
    // No texture, zero size; still a node that moves and can hold children.
    static Sprite* create();
    // A missing picture gives a sprite without texture and of zero size (the
    // cache reports the name once).
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture, const Rect& rect);

    // Shows the whole of `texture` (null shows nothing and sizes to zero).
    void setTexture(Texture* texture);
    void setTexture(const std::string& file);
    Texture* texture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect);
    Rect textureRect() const { return rect_; }
    // The resource name as the game asked for it (or the texture's name).
    const std::string& fileName() const { return fileName_; }

    void draw(RenderQueue& queue, const Transform2D& nodeToWorld) override;
    void fillDump(NodeDumpExtras& extras) const override;

    // At most this many tiles are drawn for a repeating rectangle.
    static constexpr int kMaxTiles = 4096;

protected:
    Sprite() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    // Works out the one-quad case once per texture or rectangle (pictures
    // never change size), not once per frame.
    void cacheQuad();
    // Everything but the one-quad case (repeats, tiled pictures): kept out of draw() so the usual
    // sprite's draw stays a few instructions.
    [[gnu::noinline]] void drawTiles(RenderQueue& queue, const Transform2D& nodeToWorld);

    RefPtr<Texture> texture_;
    Rect rect_;
    bool singleQuad_ = false;  // a rectangle with area, inside a picture with area
    float u0_ = 0.0f, v0_ = 0.0f, u1_ = 1.0f, v1_ = 1.0f;
    std::string fileName_;
};

}  // namespace engine

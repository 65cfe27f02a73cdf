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

    void draw(RenderQueue& queue, const Transform2D& nodeToWorld) override { drawOwn(queue, nodeToWorld); }
    // Node::visit and draw in one, for a node of this very class without
    // children (the parent's visit makes sure): the traversal's path for the
    // many small sprites of a scene. Under a parent drawn where it stands
    // (`parentIsIdentity`), the sprite's own transform is its world one.
    [[gnu::always_inline]] void visitAlone(QuadWriter& quads, const Transform2D& parentToWorld, bool parentIsIdentity,
                    std::uint8_t parentOpacity) {
        if (!isVisible()) return;
        setVisitOpacity(parentOpacity);
        if (parentIsIdentity)
            drawOwn(quads, nodeToParentTransform());
        else
            drawOwn(quads, parentToWorld * nodeToParentTransform());
    }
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
    static RenderVertex* roomFor(RenderQueue& queue, Texture* texture) { return queue.appendQuad(texture); }
    static RenderVertex* roomFor(QuadWriter& quads, Texture* texture) { return quads.next(texture); }
    static RenderQueue& queueOf(RenderQueue& queue) { return queue; }
    static RenderQueue& queueOf(QuadWriter& quads) { return quads.queue(); }
    static RenderQueue::View viewOf(const RenderQueue& queue) { return queue.view(); }
    static const RenderQueue::View& viewOf(const QuadWriter& quads) { return quads.view(); }
    // What this class draws, into a queue or a parent's run of quads: inline, for visitAlone.
    template <class Out>
    [[gnu::always_inline]] void drawOwn(Out& out, const Transform2D& nodeToWorld) {
        const Size size = contentSize();
        // The common case: a rectangle inside the picture is one quad.
        if (singleQuad_ && !(size.width <= 0) && !(size.height <= 0)) {
            writeRectQuad(viewOf(out), nodeToWorld, size.width, size.height, uv_, drawTint(), texture_.get(),
                          [&out](Texture* texture) { return roomFor(out, texture); });
            return;
        }
        drawTiles(queueOf(out), nodeToWorld);
    }
    // Everything but the one-quad case (repeats, tiled pictures): kept out of draw() so the usual
    // sprite's draw stays a few instructions.
    [[gnu::noinline]] void drawTiles(RenderQueue& queue, const Transform2D& nodeToWorld);

    // The quad a frame draws (texture_, uv_, singleQuad_) is the node's.
    Rect rect_;
    std::string fileName_;
};

}  // namespace engine

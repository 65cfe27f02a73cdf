#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Node.h"

namespace engine {

// Shapes in the node's own space, kept until clear(). Each shape's alpha is
// multiplied by the node's displayed opacity.
class DrawNode : public Node {
public:
    static DrawNode* create();

    // A line `width` points thick with round ends.
    void drawSegment(Vec2 from, Vec2 to, float width, Rgba color);
    void drawDot(Vec2 center, float radius, Rgba color);
    // The rectangle with corners `origin` and `destination`.
    void drawSolidRect(Vec2 origin, Vec2 destination, Rgba color);
    void clear();
    bool isEmpty() const { return indices_.empty(); }

    void draw(RenderQueue& queue, const Transform2D& nodeToWorld) override;

    // Segments on a circle's edge.
    static constexpr int kCircleSegments = 32;

protected:
    DrawNode() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    std::uint32_t addVertex(Vec2 p, Rgba color);
    std::vector<RenderVertex> vertices_;  // node space
    std::vector<std::uint32_t> indices_;
    std::vector<RenderVertex> scratch_;
};

}  // namespace engine

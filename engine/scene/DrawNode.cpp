/*
 * Collects shapes as indexed triangles in node space, which stay until cleared. The shape methods
 * append vertices and the indices that join them, and each draw transforms a copy of the vertices
 * into a reused buffer and queues it all as one batch without a texture.
 */
#include "engine/scene/DrawNode.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}

DrawNode* DrawNode::create() {
    return makeAutoreleased<DrawNode>([](DrawNode& d) { return d.init(); });
}

std::uint32_t DrawNode::addVertex(Vec2 p, Rgba color) {
    vertices_.push_back({p, color, 0, 0});
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

// A fan around the centre: 33 vertices and 32 triangles for each dot. A radius of zero or less
// adds nothing.
void DrawNode::drawDot(Vec2 center, float radius, Rgba color) {
    if (radius <= 0) return;
    const std::uint32_t c = addVertex(center, color);
    const std::uint32_t first = static_cast<std::uint32_t>(vertices_.size());
    for (int i = 0; i < kCircleSegments; ++i) {
        const float a = 2 * kPi * i / kCircleSegments;
        addVertex({center.x + radius * std::cos(a), center.y + radius * std::sin(a)}, color);
    }
    for (int i = 0; i < kCircleSegments; ++i) {
        // The last triangle wraps round to the first edge vertex: for i = 31, next is first + 0.
        const std::uint32_t next = first + static_cast<std::uint32_t>((i + 1) % kCircleSegments);
        indices_.insert(indices_.end(), {c, first + static_cast<std::uint32_t>(i), next});
    }
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float width, Rgba color) {
    if (width <= 0) return;
    const float half = width / 2;
    const Vec2 d = to - from;
    const float length = d.length();
    // Without length there is no direction to divide by, so only the round ends are drawn.
    if (length > 0) {
        // The perpendicular, half the width long: from (0,0) to (10,0) at width 4 it is (0,2),
        // giving corners at y = 2 and y = -2.
        const Vec2 n{-d.y / length * half, d.x / length * half};
        const std::uint32_t a = addVertex(from + n, color), b = addVertex(from - n, color);
        const std::uint32_t c = addVertex(to + n, color), e = addVertex(to - n, color);
        indices_.insert(indices_.end(), {a, b, c, c, b, e});
    }
    drawDot(from, half, color);
    drawDot(to, half, color);
}

void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Rgba color) {
    const std::uint32_t a = addVertex(origin, color), b = addVertex({destination.x, origin.y}, color);
    const std::uint32_t c = addVertex({origin.x, destination.y}, color), e = addVertex(destination, color);
    indices_.insert(indices_.end(), {a, b, c, c, b, e});
}

void DrawNode::clear() {
    // Both go together, as the indices refer to positions in vertices_.
    vertices_.clear();
    indices_.clear();
}

void DrawNode::draw(RenderQueue& queue, const Transform2D& nodeToWorld) {
    if (indices_.empty()) return;
    scratch_.resize(vertices_.size());
    const unsigned alpha = drawOpacity();
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        // A copy, so the stored shape keeps its own position and alpha for the next draw.
        RenderVertex v = vertices_[i];
        v.position = nodeToWorld.apply(v.position);
        // Adding 127 rounds to nearest: alpha 200 at opacity 127 gives 100, where plain division
        // would give 99.
        v.color.a = static_cast<std::uint8_t>((v.color.a * alpha + 127) / 255);
        scratch_[i] = v;
    }
    queue.addTriangles(nullptr, scratch_.data(), scratch_.size(), indices_.data(), indices_.size());
}

}  // namespace engine

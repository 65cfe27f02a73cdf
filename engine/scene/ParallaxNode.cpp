/*
 * Keeps a ratio and an offset per child and turns them into child positions from the container's
 * world transform. place() does the arithmetic for update(), updateChildPositions(), visit() and
 * the ratio form of addChild(). Entries hold plain pointers, so adding and removing must keep them
 * in step with the children list.
 */
#include "engine/scene/ParallaxNode.h"

#include <algorithm>

namespace engine {

ParallaxNode* ParallaxNode::create() {
    return makeAutoreleased<ParallaxNode>([](ParallaxNode& p) { return p.init(); });
}

bool ParallaxNode::init() {
    if (!Node::init()) return false;
    scheduleUpdate();
    return true;
}

void ParallaxNode::update(float) { updateChildPositions(); }

void ParallaxNode::addChild(Node* child, int z, Vec2 ratio, Vec2 offset) {
    if (!child || child->parent()) {
        Node::addChild(child, z, child ? child->tag() : kNoTag);  // logs and ignores
        return;
    }
    entries_.push_back({child, ratio, offset});
    Node::addChild(child, z, child->tag());
    place(nodeToWorldTransform());
}

void ParallaxNode::addChild(Node* child, int z, int tag) {
    // A child that already has an entry keeps its ratio and offset.
    if (child && !child->parent() &&
        std::none_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.child == child; })) {
        entries_.push_back({child, {1, 1}, child->position()});
    }
    Node::addChild(child, z, tag);
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    // The entry goes first, since the base class may release the child and place() would then
    // write through a dead pointer.
    std::erase_if(entries_, [&](const Entry& e) { return e.child == child; });
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildren(bool cleanup) {
    entries_.clear();
    Node::removeAllChildren(cleanup);
}

void ParallaxNode::updateChildPositions() { place(nodeToWorldTransform()); }

void ParallaxNode::place(const Transform2D& toWorld) {
    // Where the container's origin is on screen; the children make up the
    // difference between moving with it and moving at their ratio, measured
    // in the container's own units.
    const Vec2 screen = toWorld.apply({0, 0});
    // A lag is a difference, so only scale and rotation are undone. With the origin at 100, ratio
    // 0.5 and scale 2, the lag is -50 and the child moves by -25.
    Transform2D linear = toWorld;
    linear.tx = linear.ty = 0;
    const Transform2D back = linear.inverse();
    for (const Entry& e : entries_) {
        const Vec2 lag{(e.ratio.x - 1.0f) * screen.x, (e.ratio.y - 1.0f) * screen.y};
        e.child->setPosition(e.offset + back.apply(lag));
    }
}

void ParallaxNode::visit(RenderQueue& queue, const Transform2D& parentToWorld, std::uint8_t parentOpacity) {
    // Runs before the children are visited, so they are drawn from this frame's transform.
    place(parentToWorld * nodeToParentTransform());
    Node::visit(queue, parentToWorld, parentOpacity);
}

}  // namespace engine

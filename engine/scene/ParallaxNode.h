#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

// A container whose children move at their own rate as the container moves
// on screen: a child's on-screen position is offset + ratio × the
// container's on-screen position (per axis). Ratio 1 moves with the
// container, smaller ratios lag behind (far layers of a scrolling landscape). The
// children's positions are set from this on every visit, in every frame's
// update while on the stage (so they hold with no renderer too), and by
// updateChildPositions() on request; set a child's place through its
// offset, not its position.
class ParallaxNode : public Node {
public:
    static ParallaxNode* create();
    bool init() override;
    void update(float dt) override;

    using Node::addChild;
    void addChild(Node* child, int z, Vec2 ratio, Vec2 offset);
    // A child added without a ratio moves with the container (ratio 1, offset
    // its position).
    void addChild(Node* child, int z, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    void updateChildPositions();
    void visit(RenderQueue& queue, const Transform2D& parentToWorld, std::uint8_t parentOpacity = 255) override;

protected:
    ParallaxNode() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    struct Entry {
        Node* child;  // owned through the children list
        Vec2 ratio;
        Vec2 offset;
    };
    void place(const Transform2D& toWorld);
    std::vector<Entry> entries_;
};

}  // namespace engine

/*
 * Sets up a node with a size, a colour and an opacity, then draws it as a single quad without a
 * texture, transformed to world space.
 */
#include "engine/scene/ColorLayer.h"

#include "engine/director/Director.h"

namespace engine {

ColorLayer* ColorLayer::create(Rgba color) { return create(color, Director::shared().visibleSize()); }

ColorLayer* ColorLayer::create(Rgba color, Size size) {
    return makeAutoreleased<ColorLayer>([&](ColorLayer& l) { return l.initWithColor(color, size); });
}

bool ColorLayer::initWithColor(Rgba color, Size size) {
    if (!Layer::init()) return false;
    setContentSize(size);
    setColor(color.rgb());
    // Alpha lives in the node's opacity, not in its colour, so fading the node fades the
    // rectangle.
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(RenderQueue& queue, const Transform2D& nodeToWorld) {
    const Size size = contentSize();
    // An empty or fully transparent layer queues nothing.
    if (size.width <= 0 || size.height <= 0 || drawOpacity() == 0) return;
    RenderVertex corners[4];
    quadCorners(nodeToWorld, {0, 0, size.width, size.height}, corners);
    queue.addQuad(nullptr, corners);
}

}  // namespace engine

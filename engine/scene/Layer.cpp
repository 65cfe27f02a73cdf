/*
 * Gives a node the director's visible size, read once at init, and leaves the anchor alone.
 */
#include "engine/scene/Layer.h"

#include "engine/director/Director.h"

namespace engine {

Layer* Layer::create() {
    return makeAutoreleased<Layer>([](Layer& l) { return l.init(); });
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::shared().visibleSize());
    return true;
}

}  // namespace engine

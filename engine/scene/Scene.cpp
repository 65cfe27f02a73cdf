/*
 * Gives a root node its size, read from the director once, when init() runs.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"

namespace engine {

Scene* Scene::create() {
    return makeAutoreleased<Scene>([](Scene& s) { return s.init(); });
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::shared().visibleSize());
    return true;
}

}  // namespace engine

#pragma once

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"

// A touch listener that swallows the touches it claims and hands every phase
// to the node's own onTouchBegan / Moved / Ended / Cancelled. It lives and
// dies with the node.
template <class Target>
engine::TouchListener* forwardTouchesTo(Target* target) {
    engine::TouchListener* touches = engine::TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onBegan = [target](engine::Touch* t, engine::Event* e) { return target->onTouchBegan(t, e); };
    touches->onMoved = [target](engine::Touch* t, engine::Event* e) { target->onTouchMoved(t, e); };
    touches->onEnded = [target](engine::Touch* t, engine::Event* e) { target->onTouchEnded(t, e); };
    touches->onCancelled = [target](engine::Touch* t, engine::Event* e) { target->onTouchCancelled(t, e); };
    engine::Director::shared().eventDispatcher().addForNode(touches, target);
    return touches;
}

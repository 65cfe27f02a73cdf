#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/EventListener.h"

namespace engine {

class Node;

// Delivers touches, keys and custom events to listeners, in this order:
// fixed priorities below 0 (lowest first), then scene-graph listeners (the
// front-most node in draw order first), then fixed priorities 0 and above
// (lowest first); equal priorities in order of registration. Disabled
// listeners are skipped, and so are those of nodes that are off the stage,
// paused, or hidden (the node or one of its ancestors invisible): nothing
// unseen takes a touch. Registering or removing
// listeners during a dispatch is safe: a removed listener is not called
// again, a new one is first called by the next dispatch.
class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher holds a reference until the listener is removed. A
    // listener can be registered once.
    void addForNode(EventListener* listener, Node* node);
    void addWithPriority(EventListener* listener, int fixedPriority);
    // Fixed priority 1.
    CustomEventListener* addCustomListener(const std::string& name, std::function<void(CustomEvent*)> callback);
    void remove(EventListener* listener);
    void removeForNode(Node* node);
    void removeAll();
    void pauseForNode(Node* node);
    void resumeForNode(Node* node);
    std::size_t listenerCount() const { return listeners_.size(); }

    // The scene whose draw order ranks the scene-graph listeners.
    void setSceneRoot(Node* root) { root_ = root; }

    void dispatchCustom(const std::string& name);
    void dispatchKeyReleased(KeyCode key);
    void touchBegan(int id, Vec2 point);
    void touchMoved(int id, Vec2 point);
    void touchEnded(int id, Vec2 point);
    void touchCancelled(int id, Vec2 point);
    // Cancels every touch in progress (the scene is going away, input goes off).
    void cancelAllTouches();
    std::size_t activeTouchCount() const { return touches_.size(); }
    bool isDispatching() const { return depth_ > 0; }

private:
    void add(EventListener* listener);
    std::vector<RefPtr<EventListener>> ordered(Event::Kind kind) const;
    void finishTouch(int id, Vec2 point, TouchEvent::Phase phase);
    bool callable(const EventListener& listener) const;

    std::vector<RefPtr<EventListener>> listeners_;
    std::unordered_map<int, Touch> touches_;
    Node* root_ = nullptr;
    std::uint64_t arrivals_ = 0;
    int depth_ = 0;
};

}  // namespace engine

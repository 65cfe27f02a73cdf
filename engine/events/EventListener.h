#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/KeyCode.h"
#include "engine/events/Touch.h"

namespace engine {

class Node;

// Something that reacts to events, registered on the event dispatcher either
// for a node (scene-graph priority: paused while the node is off the stage or
// paused, dropped when the node is cleaned up) or with a fixed priority.
class EventListener : public Ref {
public:
    Event::Kind kind() const { return kind_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }
    // The node of a scene-graph listener, null otherwise.
    Node* node() const { return node_; }
    int fixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Event::Kind kind) : kind_(kind) {}
    ~EventListener() override = default;

private:
    friend class EventDispatcher;
    Event::Kind kind_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;  // not retained: the node removes its listeners when it goes
    int fixedPriority_ = 0;
    std::uint64_t arrival_ = 0;
};

// One touch at a time: onBegan returns true to claim the touch; the claiming
// listener then gets its moves and its end. A swallowing listener that claims
// a touch keeps it from the listeners behind it.
class TouchListener : public EventListener {
public:
    static TouchListener* create();

    std::function<bool(Touch*, Event*)> onBegan;
    std::function<void(Touch*, Event*)> onMoved;
    std::function<void(Touch*, Event*)> onEnded;
    std::function<void(Touch*, Event*)> onCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool swallowsTouches() const { return swallow_; }
    bool hasClaimed(int touchId) const;

private:
    TouchListener() : EventListener(Event::Kind::Touch) {}
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<int> claimed_;
};

class KeyListener : public EventListener {
public:
    static KeyListener* create();
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    KeyListener() : EventListener(Event::Kind::Key) {}
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
};

class CustomEventListener : public EventListener {
public:
    static CustomEventListener* create(std::string name, std::function<void(CustomEvent*)> callback);
    const std::string& eventName() const { return name_; }
    std::function<void(CustomEvent*)> onEvent;

private:
    CustomEventListener() : EventListener(Event::Kind::Custom) {}
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
    std::string name_;
};

}  // namespace engine

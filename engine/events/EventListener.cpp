/*
 * Creates the three kinds of listener through makeAutoreleased, where only the custom one has
 * fields to fill in, and looks up touch claims.
 */
#include "engine/events/EventListener.h"

#include <algorithm>

namespace engine {

TouchListener* TouchListener::create() {
    return makeAutoreleased<TouchListener>([](TouchListener&) { return true; });
}

// The dispatcher adds an id on a claim and erases it when the touch finishes, so ids can be
// reused.
bool TouchListener::hasClaimed(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

KeyListener* KeyListener::create() {
    return makeAutoreleased<KeyListener>([](KeyListener&) { return true; });
}

CustomEventListener* CustomEventListener::create(std::string name, std::function<void(CustomEvent*)> callback) {
    return makeAutoreleased<CustomEventListener>([&](CustomEventListener& l) {
        l.name_ = std::move(name);
        l.onEvent = std::move(callback);
        return true;
    });
}

}  // namespace engine

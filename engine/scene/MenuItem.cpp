/*
 * Keeps a callback with an enabled flag and a selected flag. The two flags are only stored here,
 * for subclasses and the menu to act on; activate checks the enabled one before it calls out.
 */
#include "engine/scene/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    return makeAutoreleased<MenuItem>([&](MenuItem& m) {
        if (!m.init()) return false;
        m.setCallback(std::move(callback));
        return true;
    });
}

bool MenuItem::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may drop the item's last other reference.
    RefPtr<MenuItem> keep = this;
    // Runs a copy, since the callback may call setCallback on this item and so destroy the
    // function object that is still executing.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::fillDump(NodeDumpExtras& extras) const {
    Node::fillDump(extras);
    extras.enabled = enabled_;
}

}  // namespace engine

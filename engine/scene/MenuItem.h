#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

// Something a menu can activate: the menu selects it while a touch that
// began on it is held over it, and activates it when the touch ends there.
// A disabled item takes no touches. Opacity and colour cascade to what it
// shows. Anchor (0.5, 0.5).
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;

    static MenuItem* create(Callback callback = {});
    bool init() override;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected();
    virtual void unselected();
    // Runs the callback (enabled items only).
    virtual void activate();
    // The item's area in its parent's space.
    Rect rect() const { return boundingBox(); }

    void fillDump(NodeDumpExtras& extras) const override;

protected:
    MenuItem() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

// Holds menu items (its direct children) and runs their touches. A touch
// that begins on an enabled, visible item is claimed and swallowed; the item
// under the finger shows as selected while the touch lasts, and the item under
// it when the touch ends is activated. Full visible size, anchor (0, 0) at
// (0, 0); items are placed in the menu's space. Its touch listener is
// registered while the menu is on the stage (scene-graph priority).
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item held by the touch in progress, if any.
    MenuItem* selectedItem() const { return selected_.get(); }

    void onEnter() override;
    void onExit() override;

protected:
    Menu() = default;
    ~Menu() override;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    MenuItem* itemAt(Vec2 worldPoint) const;
    void select(MenuItem* item);
    bool began(Touch* touch);
    void moved(Touch* touch);
    void ended(Touch* touch);
    void cancelled();

    bool enabled_ = true;
    RefPtr<TouchListener> listener_;
    RefPtr<MenuItem> selected_;
    int touchId_ = -1;
    bool tracking_ = false;
};

}  // namespace engine

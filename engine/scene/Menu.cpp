/*
 * Routes one touch at a time to the menu's child items. A began touch that hits an item sets
 * tracking_ and stores its id; moves and the end are then accepted from that id alone, and each
 * does its own hit test. select is the one place that changes the highlighted item, so the
 * selected/unselected calls stay paired. The listener is made at init but registered between
 * onEnter and onExit.
 */
#include "engine/scene/Menu.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

Menu* Menu::create() {
    return makeAutoreleased<Menu>([](Menu& m) { return m.init(); });
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    return makeAutoreleased<Menu>([&](Menu& m) {
        if (!m.init()) return false;
        for (MenuItem* item : items) m.addChild(item);
        return true;
    });
}

bool Menu::init() {
    if (!Layer::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(true);
    listener_->onBegan = [this](Touch* t, Event*) { return began(t); };
    listener_->onMoved = [this](Touch* t, Event*) { moved(t); };
    listener_->onEnded = [this](Touch* t, Event*) { ended(t); };
    listener_->onCancelled = [this](Touch*, Event*) { cancelled(); };
    return true;
}

Menu::~Menu() {
    // existing() may give null, as when the director is already gone at shutdown; then there is no
    // dispatcher to leave.
    if (Director* director = Director::existing()) director->eventDispatcher().remove(listener_.get());
}

void Menu::onEnter() {
    Layer::onEnter();
    if (!listener_->isRegistered()) Director::shared().eventDispatcher().addForNode(listener_.get(), this);
}

void Menu::onExit() {
    // Drops the highlight and the tracked touch first: once the listener is removed, no end or
    // cancel would clear them, and tracking_ left true would refuse each later touch.
    cancelled();
    Director::shared().eventDispatcher().remove(listener_.get());
    Layer::onExit();
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const auto& items = children();
    // Front-most first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().contains(local)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (selected_.get() == item) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (selected_) selected_->selected();
}

bool Menu::began(Touch* touch) {
    // A second finger is refused while one is tracked, so touchId_ cannot be overwritten halfway
    // through a touch.
    if (!enabled_ || !isVisible() || tracking_) return false;
    MenuItem* item = itemAt(touch->location());
    if (!item) return false;
    tracking_ = true;
    touchId_ = touch->id();
    select(item);
    return true;
}

void Menu::moved(Touch* touch) {
    if (!tracking_ || touch->id() != touchId_) return;
    // Off all items itemAt gives null, which clears the highlight but keeps the touch; sliding
    // back onto an item selects it again.
    select(itemAt(touch->location()));
}

void Menu::ended(Touch* touch) {
    if (!tracking_ || touch->id() != touchId_) return;
    // The callback run by activate may remove this menu or the item, so both are held until the
    // end. The state is reset before activating, so the callback finds the menu ready for a new
    // touch.
    RefPtr<Menu> keep = this;
    RefPtr<MenuItem> item = itemAt(touch->location());
    select(nullptr);
    tracking_ = false;
    if (item) item->activate();
}

void Menu::cancelled() {
    select(nullptr);
    tracking_ = false;
}

}  // namespace engine

/*
 * Keeps up to three image nodes as children and makes one of them visible at a time. The setters
 * go through replace, which swaps the child and then calls updateShown; changes of the enabled or
 * selected state call updateShown as well. The slots are bare pointers, so a node must stay a
 * child for as long as a slot names it.
 */
#include "engine/scene/MenuItemSprite.h"

#include "engine/scene/Sprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    return makeAutoreleased<MenuItemSprite>(
        [&](MenuItemSprite& m) { return m.initWithImages(normal, selected, disabled, std::move(callback)); });
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!MenuItem::init()) return false;
    setCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replace(Node*& slot, Node* image, int z) {
    if (image == slot) return;
    RefPtr<Node> keep = image;  // its old parent may hold the only reference
    Node* old = slot;
    slot = image;
    // One node may serve as several images (the same sprite for normal and selected).
    if (image && image->parent() != this) {
        // Moved without clean-up, so actions and callbacks running on the image survive the change
        // of parent.
        if (image->parent()) image->removeFromParent(false);
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image, z);
    }
    // The slot already holds the new image here, so the test sees the slots as they will be. If S
    // was both normal and selected and T becomes normal, S still equals selected_ and stays a
    // child.
    if (old && old != normal_ && old != selected_ && old != disabled_) removeChild(old, true);
    updateShown();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replace(normal_, image, 0);
    // Done even when replace returned early, so passing the same node again picks up a changed
    // size.
    setContentSize(normal_ ? normal_->contentSize() : Size{});
}

void MenuItemSprite::setSelectedImage(Node* image) { replace(selected_, image, 0); }

void MenuItemSprite::setDisabledImage(Node* image) { replace(disabled_, image, 0); }

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateShown();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateShown();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateShown();
}

void MenuItemSprite::updateShown() {
    Node* shown = normal_;
    // The disabled state wins over the selected one: a disabled item without a disabled image
    // shows the normal one, even while selected.
    if (!isEnabled() && disabled_) shown = disabled_;
    else if (isEnabled() && isSelected() && selected_) shown = selected_;
    for (Node* image : {normal_, selected_, disabled_}) {
        // Compared by pointer, so a node used in two slots gets the same answer both times.
        if (image) image->setVisible(image == shown);
    }
}

void MenuItemSprite::fillDump(NodeDumpExtras& extras) const {
    MenuItem::fillDump(extras);
    if (auto* sprite = dynamic_cast<const Sprite*>(normal_); sprite && !sprite->fileName().empty()) {
        extras.texture = sprite->fileName();
    }
}

}  // namespace engine

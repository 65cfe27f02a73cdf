#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {

// A menu item that shows one of its image nodes: the selected one while
// held, the disabled one (when given) while disabled, else the normal one.
// The item takes the normal image's size; the images sit at its origin.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = {});
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);

    // Replacing an image removes the old one (with clean-up) unless it is
    // still one of the other images; one node may serve as several.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* normalImage() const { return normal_; }
    Node* selectedImage() const { return selected_; }
    Node* disabledImage() const { return disabled_; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    void fillDump(NodeDumpExtras& extras) const override;

protected:
    MenuItemSprite() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    void replace(Node*& slot, Node* image, int z);
    void updateShown();
    // Children of this item, so owned through the children list.
    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace engine

/*
 * Makes sprites from file names and hands them to initWithImages, which does the rest of the
 * set-up. Both create overloads end in the same path.
 */
#include "engine/scene/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    return makeAutoreleased<MenuItemImage>([&](MenuItemImage& m) {
        // Without a disabled file the slot stays null, and a disabled item then shows its normal
        // picture.
        Node* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
        return m.initWithImages(Sprite::create(normalFile), Sprite::create(selectedFile), disabled,
                                std::move(callback));
    });
}

}  // namespace engine

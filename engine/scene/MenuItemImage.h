#pragma once

#include <string>

#include "engine/scene/MenuItemSprite.h"

namespace engine {

// A menu item made of picture files: sprites of the normal and selected
// (and optionally disabled) image. A missing picture gives an item of zero
// size that still exists.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback = {});
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback);

protected:
    MenuItemImage() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
};

}  // namespace engine

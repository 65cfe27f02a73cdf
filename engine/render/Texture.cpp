#include "engine/render/Texture.h"

namespace engine {

Texture* Texture::createWithPixels(std::string name, int widthPx, int heightPx,
                                   std::vector<std::uint8_t> rgba, float contentScale) {
    if (widthPx < 0 || heightPx < 0 || contentScale <= 0.0f) return nullptr;
    if (rgba.size() != static_cast<std::size_t>(widthPx) * heightPx * 4) return nullptr;
    return makeAutoreleased<Texture>([&](Texture& t) {
        t.name_ = std::move(name);
        t.widthPx_ = widthPx;
        t.heightPx_ = heightPx;
        t.contentScale_ = contentScale;
        t.pixels_ = std::move(rgba);
        return true;
    });
}

}  // namespace engine

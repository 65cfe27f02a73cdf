#include "engine/resources/Image.h"

#include <cstring>
#include <mutex>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/FileUtils.h"
#ifndef __EMSCRIPTEN__
#include "engine/resources/PngRows.h"
#endif
#include "engine/resources/TextureCache.h"

namespace engine {

Image* Image::create(const std::string& name) {
    std::string path = FileUtils::shared().fullPathFor(name);
    if (path.empty()) {
        reportMissingResource(name);
        return nullptr;
    }
    if (Image* kept = TextureCache::shared().keptImage(name)) return kept;
    // A picture the texture cache holds and no renderer has taken yet has its
    // pixels at hand already: copying them beats decoding the file again
    // (a scene often builds its sprites and their hit-test images together).
    if (Texture* texture = TextureCache::shared().find(name); texture && !texture->pixels().empty()) {
        return makeAutoreleased<Image>([&](Image& image) {
            image.name_ = name;
            image.pixels_ = {texture->pixelWidth(), texture->pixelHeight(), texture->pixels()};
            return true;
        });
    }
    auto pixels = decodeFile(path);
    TextureCache::shared().countImageDecode();
    if (!pixels) {
        reportMissingResource(name);  // unreadable counts as missing for the game
        return nullptr;
    }
    return makeAutoreleased<Image>([&](Image& image) {
        image.name_ = name;
        image.pixels_ = std::move(*pixels);
        return true;
    });
}

Image* Image::createWithPixels(std::string name, ImagePixels pixels) {
    if (pixels.width < 0 || pixels.height < 0 ||
        pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4)
        return nullptr;
    return makeAutoreleased<Image>([&](Image& image) {
        image.name_ = std::move(name);
        image.pixels_ = std::move(pixels);
        return true;
    });
}

std::optional<ImagePixels> Image::decodeFile(const std::string& fullPath) {
#ifndef __EMSCRIPTEN__
    // A PNG's rows go straight into the pixels: the decoder's own copy of a
    // big picture would double it for a moment.
    PngRows png;
    if (png.open(fullPath)) {
        ImagePixels out{png.width(), png.height(), {}};
        if (png.readAll(out.rgba)) return out;
        logLine("resources", "cannot decode " + fullPath + ": " + png.error());
        return std::nullopt;
    }
#endif
    static std::once_flag initOnce;
    std::call_once(initOnce, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });

    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) {
        logLine("resources", "cannot decode " + fullPath + ": " + SDL_GetError());
        return std::nullopt;
    }
    // A PNG most often comes as RGBA already: no second copy of a big picture then.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba) {
        logLine("resources", "cannot convert " + fullPath + ": " + SDL_GetError());
        return std::nullopt;
    }
    ImagePixels out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.rgba.data() + y * rowBytes, src + static_cast<std::size_t>(y) * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

Rgba Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixels_.width || y >= pixels_.height) return {0, 0, 0, 0};
    const std::uint8_t* p = pixels_.rgba.data() + (static_cast<std::size_t>(y) * pixels_.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine

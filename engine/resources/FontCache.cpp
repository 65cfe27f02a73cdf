/*
 * Renders text into textures with SDL_ttf. renderText and renderAhead both work out a pixel size
 * and go through render, which gets its font from font(); that opens each file and size once and
 * starts the library on first need. renderAhead leaves its textures in ahead_, where a renderText
 * with an equal key takes them out.
 */
#include "engine/resources/FontCache.h"

#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {

FontCache& FontCache::shared() {
    static FontCache instance;
    return instance;
}

FontCache::~FontCache() {
    // Fonts have to be closed before the library shuts down.
    clear();
    if (ttfReady_) TTF_Quit();
}

void FontCache::clear() {
    ahead_.clear();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

TTF_Font* FontCache::font(const std::string& fontFile, int pixelSize) {
    std::string path = FileUtils::shared().fullPathFor(fontFile);
    if (path.empty()) {
        reportMissingResource(fontFile);
        return nullptr;
    }
    // Keyed by the resolved path, so two names that lead to one file share a font.
    auto key = std::make_pair(path, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // A failed start leaves ttfReady_ false, so the next call tries again.
    if (!ttfReady_) {
        if (TTF_Init() != 0) {
            logLine("resources", std::string("text unavailable: ") + TTF_GetError());
            return nullptr;
        }
        ttfReady_ = true;
    }
    TTF_Font* opened = TTF_OpenFont(path.c_str(), pixelSize);
    if (!opened) {
        logLine("resources", "cannot open font " + fontFile + ": " + TTF_GetError());
        reportMissingResource(fontFile);
        return nullptr;
    }
    fonts_[key] = opened;
    return opened;
}

void FontCache::setContentScale(float scale) {
    if (scale > 0.0f) contentScale_ = scale;
}

int FontCache::pixelSizeFor(float fontSizePoints) const {
    // 24 points at a scale of 1.5 open the font at 36 pixels; the floor of 1 covers sizes that
    // round to zero.
    return std::max(1, static_cast<int>(std::lround(fontSizePoints * contentScale_)));
}

Texture* FontCache::renderText(const std::string& fontFile, float fontSizePoints, const std::string& text,
                               TextAlign align) {
    const int pixelSize = pixelSizeFor(fontSizePoints);
    auto ready = ahead_.find(AheadKey{fontFile, pixelSize, align, text});
    if (ready != ahead_.end()) {
        // Handed out autoreleased, as a fresh one would be: the caller holds it now.
        Texture* texture = ready->second.get();
        // Must come before the erase, which drops the map's reference and could otherwise destroy
        // the texture.
        texture->retain();
        texture->autorelease();
        ahead_.erase(ready);
        return texture;
    }
    return render(fontFile, pixelSize, text, align);
}

void FontCache::renderAhead(const std::string& fontFile, float fontSizePoints, const std::string& text,
                            TextAlign align) {
    const int pixelSize = pixelSizeFor(fontSizePoints);
    AheadKey key{fontFile, pixelSize, align, text};
    if (ahead_.count(key)) return;
    // A failed render stores nothing, so ahead_ holds no null and renderText may use its entry
    // unchecked.
    if (Texture* texture = render(fontFile, pixelSize, text, align)) ahead_[std::move(key)] = texture;
}

void FontCache::openAhead(const std::string& fontFile, float fontSizePoints) {
    font(fontFile, pixelSizeFor(fontSizePoints));
}

Texture* FontCache::render(const std::string& fontFile, int pixelSize, const std::string& text, TextAlign align) {
    const float scale = contentScale_;
    TTF_Font* f = font(fontFile, pixelSize);
    if (!f) return nullptr;

    if (text.empty()) {
        // Nothing to draw, but a label still has its line height.
        return Texture::createWithPixels(fontFile, 0, TTF_FontHeight(f), {}, scale);
    }
    // The alignment is kept in the font, which is shared between callers, so it is set anew for
    // each render.
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    // Wrap length 0: lines break on '\n' only.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!rendered) {
        logLine("resources", "cannot render text \"" + text + "\": " + TTF_GetError());
        return nullptr;
    }
    // RGBA32 puts the bytes in R, G, B, A order whatever the machine's endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    // Rows are copied one at a time because pitch may exceed w * 4: a row 5 pixels wide copies 20
    // bytes even where rows lie 32 apart.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + y * rowBytes, src + static_cast<std::size_t>(y) * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    const int w = rgba->w, h = rgba->h;
    SDL_FreeSurface(rgba);
    return Texture::createWithPixels(fontFile, w, h, std::move(pixels), scale);
}

}  // namespace engine

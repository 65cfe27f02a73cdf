#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/render/Texture.h"

struct _TTF_Font;

namespace engine {

enum class TextAlign { Left, Center, Right };

// TrueType text into textures. Fonts are opened once per (file, pixel size).
// Main thread only.
class FontCache {
public:
    static FontCache& shared();

    // White glyphs on transparent (straight alpha RGBA), autoreleased; lines
    // split on '\n' and aligned with `align`. Rendered at fontSizePoints ×
    // the content scale in pixels, so the size is in points like a picture's.
    // Null when the font is absent (logged once as a missing resource).
    Texture* renderText(const std::string& fontFile, float fontSizePoints, const std::string& text,
                        TextAlign align = TextAlign::Center);
    // Closes every open font.
    void clear();

    // Pixels per point of the text rendered from now on (set by the director); ignored unless > 0.
    void setContentScale(float scale);
    float contentScale() const { return contentScale_; }

    ~FontCache();

private:
    FontCache() = default;
    _TTF_Font* font(const std::string& fontFile, int pixelSize);

    bool ttfReady_ = false;
    float contentScale_ = 1.0f;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
};

}  // namespace engine

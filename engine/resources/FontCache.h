#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/Ref.h"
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
    // Text rendered ahead with the same font, size and alignment is taken
    // (once) instead of being rendered again.
    Texture* renderText(const std::string& fontFile, float fontSizePoints, const std::string& text,
                        TextAlign align = TextAlign::Center);
    // Renders now and keeps it for the renderText that asks for the same:
    // words a scene will show, rendered a line at a time before it is built.
    void renderAhead(const std::string& fontFile, float fontSizePoints, const std::string& text,
                     TextAlign align = TextAlign::Center);
    // Opens the font at that size now: the first text rendered with a font
    // pays for opening it (and for the text library's start), a frame of its own.
    void openAhead(const std::string& fontFile, float fontSizePoints);
    // Lines rendered ahead and not yet taken.
    std::size_t aheadCount() const { return ahead_.size(); }
    // Closes every open font and drops what was rendered ahead.
    void clear();

    // Pixels per point of the text rendered from now on (set by the director); ignored unless > 0.
    void setContentScale(float scale);
    float contentScale() const { return contentScale_; }

    ~FontCache();

private:
    FontCache() = default;
    _TTF_Font* font(const std::string& fontFile, int pixelSize);
    int pixelSizeFor(float fontSizePoints) const;
    Texture* render(const std::string& fontFile, int pixelSize, const std::string& text, TextAlign align);
    // Font file, pixel size, alignment, words.
    using AheadKey = std::tuple<std::string, int, TextAlign, std::string>;

    bool ttfReady_ = false;
    float contentScale_ = 1.0f;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    std::map<AheadKey, RefPtr<Texture>> ahead_;
};

}  // namespace engine

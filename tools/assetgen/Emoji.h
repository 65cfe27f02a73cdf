// The vector emoji set installed from the npm registry: loading, recolouring and rendering.
#pragma once

#include "Canvas.h"

#include <filesystem>
#include <functional>
#include <string>

namespace assetgen {

using Recolor = std::function<unsigned(unsigned rgb)>;

class EmojiSet {
public:
    explicit EmojiSet(std::filesystem::path dir) : dir_(std::move(dir)) {}
    const std::filesystem::path& dir() const { return dir_; }
    // The SVG text of a code-point sequence ("1f40b"), with every fill and stroke colour passed through recolor.
    std::string svg(const std::string& code, const Recolor& recolor = {}) const;

private:
    std::filesystem::path dir_;
};

// Draws SVG text into the square (x, y, size, size) of the context (the emoji's 36 x 36 box scaled to it).
void renderSvg(cairo_t* cr, const std::string& svgText, double x, double y, double size);

// The emoji drawn alone on a transparent square surface.
Surface renderEmoji(const EmojiSet& set, const std::string& code, int size, const Recolor& recolor = {});

// Colour helpers for recolouring.
unsigned toGrey(unsigned rgb, double brightness);
unsigned tintTowards(unsigned rgb, unsigned target, double amount);
unsigned hueShift(unsigned rgb, double degrees, double saturation = 1.0, double value = 1.0);

// Smallest rectangle holding the pixels whose alpha is at least threshold (0-255).
struct PixelBox {
    int x0, y0, x1, y1;  // x1, y1 exclusive; empty when x1 <= x0
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};
PixelBox opaqueBox(cairo_surface_t* s, int threshold = 8);

}  // namespace assetgen

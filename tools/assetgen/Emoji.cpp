/*
 * Turns emoji files into pictures: svg reads a file's text and passes its colours through an
 * optional function, and renderSvg hands the text to librsvg to draw on a cairo context.
 * renderEmoji joins the two on a canvas of its own. The colour helpers work on 0xRRGGBB values and
 * suit as recolour functions once their other arguments are bound. A missing file or bad SVG is
 * thrown as a runtime_error.
 */
#include "Emoji.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace assetgen {

std::string EmojiSet::svg(const std::string& code, const Recolor& recolor) const {
    std::ifstream in(dir_ / (code + ".svg"), std::ios::binary);
    if (!in) throw std::runtime_error("emoji missing: " + (dir_ / (code + ".svg")).string());
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    if (!recolor) return text;

    // Shapes without a fill attribute are black; give them one so they can be recoloured too.
    // (Inside a group with its own fill they inherit that one instead.)
    static const std::regex groupFill("<g[^>]*fill=");
    // The lookahead stops at the tag's closing bracket, so a fill on a later shape does not count.
    // A path without one becomes <path fill="#000000" and keeps its other attributes.
    static const std::regex bare("<(path|circle|ellipse|rect|polygon)(?![^>]*fill=)");
    if (!std::regex_search(text, groupFill)) text = std::regex_replace(text, bare, "<$1 fill=\"#000000\"");

    // Only quoted hex values of three or six digits match; named colours and none pass through
    // unchanged.
    static const std::regex colour("(fill|stroke)=\"#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})\"");
    std::string out;
    auto begin = std::sregex_iterator(text.begin(), text.end(), colour);
    // End of the last match: the text between matches is copied as it stands, and the tail after
    // the loop.
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        out.append(text, last, m.position() - last);
        std::string h = m[2].str();
        // Doubles each digit of the short form, so f90 becomes ff9900.
        if (h.size() == 3) h = {h[0], h[0], h[1], h[1], h[2], h[2]};
        unsigned rgb = std::stoul(h, nullptr, 16);
        char buf[16];
        // The mask and the zero padding guarantee six digits; a plain %X would write blue as FF.
        std::snprintf(buf, sizeof buf, "%06X", recolor(rgb) & 0xffffff);
        out += m[1].str() + "=\"#" + buf + "\"";
        last = m.position() + m.length();
    }
    out.append(text, last, std::string::npos);
    return out;
}

void renderSvg(cairo_t* cr, const std::string& svgText, double x, double y, double size) {
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &err);
    if (!h) {
        std::string msg = err ? err->message : "unknown";
        if (err) g_error_free(err);
        throw std::runtime_error("bad svg: " + msg);
    }
    // x and y give the top left corner, in the context's current coordinates.
    RsvgRectangle viewport{x, y, size, size};
    if (!rsvg_handle_render_document(h, cr, &viewport, &err)) {
        std::string msg = err ? err->message : "unknown";
        if (err) g_error_free(err);
        // The handle must be released on this path too, before the throw leaves the function.
        g_object_unref(h);
        throw std::runtime_error("svg render failed: " + msg);
    }
    g_object_unref(h);
}

Surface renderEmoji(const EmojiSet& set, const std::string& code, int size, const Recolor& recolor) {
    Canvas c(size, size);
    renderSvg(c.cr(), set.svg(code, recolor), 0, 0, size);
    return c.takeSurface();
}

// Takes channels from 0 to 1 and gives hue in degrees, the rest from 0 to 1.
static void toHsv(double r, double g, double b, double& h, double& s, double& v) {
    double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    // Greys have no hue, and the formulas below would divide by zero.
    if (d == 0) h = 0;
    else if (mx == r) h = 60 * std::fmod((g - b) / d + 6, 6);
    else if (mx == g) h = 60 * ((b - r) / d + 2);
    else h = 60 * ((r - g) / d + 4);
}

static unsigned fromHsv(double h, double s, double v) {
    // Adding a full turn first brings hues down to -360 into range, since fmod keeps the sign.
    h = std::fmod(h + 360, 360);
    // c is the spread between the strongest and weakest channel, x the middle one above the
    // weakest, and m lifts all three. Hue 30 at full strength gives 1, 0.5, 0, which is 0xFF8000.
    double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60, 2) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    if (h < 60) r = c, g = x;
    else if (h < 120) r = x, g = c;
    else if (h < 180) g = c, b = x;
    else if (h < 240) g = x, b = c;
    else if (h < 300) r = x, b = c;
    else r = c, b = x;
    auto q = [](double t) { return unsigned(std::clamp(t, 0.0, 1.0) * 255 + 0.5); };
    return (q(r + m) << 16) | (q(g + m) << 8) | q(b + m);
}

unsigned toGrey(unsigned rgb, double brightness) {
    double r = ((rgb >> 16) & 255) / 255.0, g = ((rgb >> 8) & 255) / 255.0, b = (rgb & 255) / 255.0;
    // Green counts most. Pure red at brightness 1.5 gives 0.45, so 0x737373.
    double y = std::clamp((0.3 * r + 0.59 * g + 0.11 * b) * brightness, 0.0, 1.0);
    unsigned q = unsigned(y * 255 + 0.5);
    return (q << 16) | (q << 8) | q;
}

unsigned tintTowards(unsigned rgb, unsigned target, double amount) {
    unsigned out = 0;
    for (int shift : {16, 8, 0}) {
        double a = (rgb >> shift) & 255, b = (target >> shift) & 255;
        // Amount 0 keeps the colour and 1 gives the target. The clamp stops a channel from
        // spilling into its neighbour.
        out |= unsigned(std::clamp(a + (b - a) * amount, 0.0, 255.0) + 0.5) << shift;
    }
    return out;
}

unsigned hueShift(unsigned rgb, double degrees, double saturation, double value) {
    double h, s, v;
    toHsv(((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, h, s, v);
    // Greys have saturation 0, so only value changes them.
    return fromHsv(h + degrees, std::clamp(s * saturation, 0.0, 1.0), std::clamp(v * value, 0.0, 1.0));
}

PixelBox opaqueBox(cairo_surface_t* s, int threshold) {
    // Pending drawing must reach the memory before it is read directly.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    // Starts inside out, so a picture with no matching pixel returns an empty box.
    PixelBox b{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        // Rows are stride bytes apart, which may be more than four per pixel.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(d + y * stride);
        for (int x = 0; x < w; ++x) {
            // The top byte is alpha, as in cairo's ARGB32 format.
            if (int(row[x] >> 24) >= threshold) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1);
                b.y1 = std::max(b.y1, y + 1);
            }
        }
    }
    return b;
}

}  // namespace assetgen

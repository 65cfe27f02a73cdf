// The three world maps, each layer painted as one wide picture and cut into its pieces, so
// the pieces join without seams. The front layers carry hills under the animals that stand high.
#include "Generator.h"
#include "Landscapes.h"
#include "PictureSizes.h"
#include "ResourceNames.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {
namespace {

namespace rn = resource_names;

// A spot where the ground is lifted or lowered, and how far the slope around it reaches. `top`
// counts upwards from the bottom of the map while cairo counts y downwards, hence the `H - top /
// k` conversions in the painters. Each front layer gives one list both to groundPath, which shapes
// the ground, and to groundAt, which finds the edge again when something is set on it. polarFront
// also borrows the type for its icebergs, without passing them to groundAt.
struct Hill {
    double x, top, halfWidth;  // map points
};

// Ground top (points above the bottom) at map x: a wavy base with hills that reach the given tops.
double groundAt(double x, double base, const std::vector<Hill>& hills, double phase) {
    // The two waves add up to at most 36, so ground without hills stays between base - 36 and base
    // + 36. Calls that place things on a layer must repeat the base, hills and phase given to
    // groundPath, or the things float above the painted edge or sink into it.
    double y = base + 24 * std::sin(x / 900 + phase) + 12 * std::sin(x / 310 + phase * 2);
    for (const Hill& h : hills) {
        double d = (x - h.x) / h.halfWidth;
        if (std::fabs(d) >= 1.6) continue;
        if (h.top >= base) {
            // The higher of slope and ground so far wins, so overlapping hills merge instead of
            // adding up. With base 430, a hill with top 690 and halfWidth 320 gives 690 at its
            // centre, 560 at d = 1 and about 357 at the cut-off d = 1.6. That is under the lowest
            // open ground of 394, so this slope has already run into the snow where it stops.
            y = std::max(y, h.top - (h.top - base) * 0.5 * d * d);
        } else {
            // A hollow: the upturned parabola would stand above the base at its ends and leave a
            // step in the snow, so the ground eases down into it instead.
            double w = 1 - (d / 1.6) * (d / 1.6);
            // w is 1 at the centre, where the result is exactly h.top, and 0 at the cut-off;
            // squaring it lets the pull fade out flat. At d = 0.8, w is 0.75 and the ground moves
            // about 56 percent of the way to the top. `y` already holds the hills listed earlier,
            // so list order matters where a hollow overlaps a hill.
            y += (h.top - y) * w * w;
        }
    }
    return y;
}

// Fills the ground of a layer drawn at scale `scale` (pixels = points / scale), height H pixels.
void groundPath(const Canvas& c, double scale, double base, const std::vector<Hill>& hills, double phase) {
    cairo_t* cr = c.cr();
    double H = c.height();
    // Only the path is built here. The caller still has to set a gradient and call cairo_fill, and
    // must do so before starting another shape.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H);
    // One sample every 6 pixels, going past the width so that the last one lies beyond the right
    // edge and the closing side of the shape stays out of the picture.
    for (double px = 0; px <= c.width() + 6; px += 6) cairo_line_to(cr, px, H - groundAt(px * scale, base, hills, phase) / scale);
    cairo_line_to(cr, c.width() + 6, H);
    cairo_close_path(cr);
}

void savePieces(const Context& ctx, const Canvas& wide, const std::vector<std::string>& names) {
    // Callers make the wide canvas exactly as many pieces across as there are names, so nothing is
    // left over; with a remainder, the last columns on the right would be dropped. The list must
    // not be empty, since its size is the divisor.
    int pieceWidth = wide.width() / int(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        Canvas piece(pieceWidth, wide.height());
        // Shifting the wide picture left by i piece widths brings slice i to x = 0, and the small
        // canvas cuts off the rest. Names therefore run from left to right.
        cairo_set_source_surface(piece.cr(), wide.surface(), -double(i) * pieceWidth, 0);
        cairo_paint(piece.cr());
        ctx.out.savePicture(names[i], piece);
    }
}

std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> v;
    // Counting starts at 1: prefix "polar/map/map-bcg1-" with count 2 gives
    // polar/map/map-bcg1-1.png and polar/map/map-bcg1-2.png.
    for (int i = 1; i <= count; ++i) v.push_back(prefix + std::to_string(i) + ".png");
    return v;
}

// `count` positions spread evenly over [from, to], each moved at most `jitter` of its slot, so
// trees stay scattered without clumping at one end of the map.
std::vector<double> spreadAlong(Rng& rng, int count, double from, double to, double jitter) {
    std::vector<double> v;
    // For count 4 over 0 to 400 the slot is 100, the centres are 50, 150, 250 and 350, and a
    // jitter of 0.25 moves each by at most 25. While jitter stays below 0.5 the positions come out
    // in ascending order, which savannahFront needs for its spacing test.
    double slot = (to - from) / count;
    for (int i = 0; i < count; ++i) v.push_back(from + slot * (i + 0.5) + slot * rng.range(-jitter, jitter));
    return v;
}

// ---------------------------------------------------------------- polar
void polarBack(const Context& ctx) {
    // The size entry describes one piece, and the canvas is as many pieces wide as savePieces gets
    // names, here two. Change the factor and the number of names together, here and in the other
    // layers that are cut.
    PictureSize s = pictureSize("polar/map/back");
    Canvas c(s.width * 2, s.height);
    double W = c.width(), H = c.height();
    // All random values of this layer come from one sequence, so adding, removing or moving a draw
    // changes everything random that is painted after it.
    Rng rng(11);
    c.verticalGradient(0, hex(0x1F4E8C), H, hex(0xBFE3F7));
    cairo_paint(c.cr());
    for (int i = 0; i < 160; ++i)
        c.fillCircle(rng.range(0, W), rng.range(0, H * 0.5), rng.range(1, 3), hex(0xFFFFFF, rng.range(0.3, 0.9)));
    // aurora curtains
    for (int band = 0; band < 4; ++band) {
        double y0 = H * (0.16 + band * 0.06);
        // The curtain's height and length change with x, so it is built from strips 6 pixels wide,
        // each with its own gradient. The gradient is fully transparent at both ends and strongest
        // 40 percent of the way down, which leaves no hard edge above or below.
        for (double x = 0; x < W; x += 6) {
            double y = y0 + std::sin(x / 260 + band * 1.7) * H * 0.05;
            double len = H * (0.1 + 0.05 * std::sin(x / 90 + band));
            cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + len);
            Rgba col = band % 2 ? hex(0x8CF5C0) : hex(0xB7A2FF);
            cairo_pattern_add_color_stop_rgba(p, 0, col.r, col.g, col.b, 0.0);
            cairo_pattern_add_color_stop_rgba(p, 0.4, col.r, col.g, col.b, 0.22);
            cairo_pattern_add_color_stop_rgba(p, 1, col.r, col.g, col.b, 0.0);
            cairo_set_source(c.cr(), p);
            // The context holds its own reference once the pattern is set as source, so ours can
            // be released before the fill. Without this, every strip would leak a pattern.
            cairo_pattern_destroy(p);
            cairo_rectangle(c.cr(), x, y, 6, len);
            cairo_fill(c.cr());
        }
    }
    // The glow goes down first so that the solid disc covers its bright centre and only the halo
    // remains around it.
    c.radialGlow(W * 0.3, H * 0.2, H * 0.14, hex(0xFFFDE8, 0.7), hex(0xFFFDE8, 0));
    c.fillCircle(W * 0.3, H * 0.2, H * 0.05, hex(0xFFFDF0));
    // far snowy range along the lower edge, so the sky meets land
    c.verticalGradient(H * 0.6, hex(0xE9F5FC), H, hex(0xC8E2F2));
    fillWavyBand(c, 0, W, H * 0.82, H * 0.05, W / 5, 0.4, H);
    cairo_fill(c.cr());
    savePieces(ctx, c, numbered("polar/map/map-bcg1-", 2));
}

// Painted from far to near: two mountain ranges, the snow field that hides their feet, then the
// fir trees standing on it. Each step covers part of the one before, so the order cannot change.
void polarMiddle(const Context& ctx) {
    PictureSize s = pictureSize("polar/map/middle");
    Canvas c(s.width * 3, s.height);
    double W = c.width(), H = c.height();
    Rng rng(12);
    cairo_t* cr = c.cr();
    // two ranges of ice mountains with snow caps
    for (int range = 0; range < 2; ++range) {
        double x = -100;
        // The outline starts 100 pixels left of the picture and goes on until it is at least 100
        // pixels past the right side, so the steep closing sides are not seen.
        cairo_new_path(cr);
        cairo_move_to(cr, -100, H);
        // The range is filled as one shape, so the peaks are remembered and capped after the fill;
        // caps painted earlier would be covered by the mountains.
        std::vector<std::pair<double, double>> peaks;
        while (x < W + 100) {
            double w = rng.range(260, 520);
            // The far range has peaks at 0.08 to 0.3 of the height and valleys at 0.55. The near
            // one has peaks at 0.3 to 0.5 and valleys at 0.7, so the far peaks still show above
            // it.
            double top = H * (range == 0 ? rng.range(0.08, 0.3) : rng.range(0.3, 0.5));
            cairo_line_to(cr, x + w * 0.5, top);
            peaks.push_back({x + w * 0.5, top});
            cairo_line_to(cr, x + w, H * (range == 0 ? 0.55 : 0.7));
            x += w;
        }
        cairo_line_to(cr, W + 100, H);
        cairo_close_path(cr);
        if (range == 0) c.verticalGradient(0, hex(0xD9EEF9), H, hex(0x8FBFDD));
        else c.verticalGradient(H * 0.3, hex(0xEFF8FD), H, hex(0xA9D1EA));
        cairo_fill(cr);
        for (auto [px, top] : peaks) {  // snow caps
            // Higher peaks get deeper caps: a top at 0.1 H gives a cap of about 0.146 H, a top at
            // 0.5 H only about 0.034 H. The value stays positive because no peak lies below 0.5 H.
            double cap = (H * 0.62 - top) * 0.28;
            cairo_new_path(cr);
            cairo_move_to(cr, px, top);
            cairo_line_to(cr, px + cap * 0.8, top + cap);
            cairo_line_to(cr, px + cap * 0.25, top + cap * 0.8);
            cairo_line_to(cr, px - cap * 0.2, top + cap * 1.05);
            cairo_line_to(cr, px - cap * 0.8, top + cap);
            cairo_close_path(cr);
            c.setColor(hex(0xFFFFFF, 0.95));
            cairo_fill(cr);
        }
    }
    c.verticalGradient(H * 0.7, hex(0xF2F9FD), H, hex(0xD3E8F5));
    fillWavyBand(c, 0, W, H * 0.84, H * 0.03, W / 9, 1.0, H);
    cairo_fill(cr);
    for (int i = 0; i < 40; ++i)
        paintFirTree(c, rng.range(0, W), H * rng.range(0.86, 0.95), rng.range(90, 160), hex(0x3E7C6B), hex(0xF4FAFD));
    savePieces(ctx, c, numbered("polar/map/map-bcg2-", 3));
}

// Works in two units: hills, animals and the shores are in map points, while cairo gets pixels,
// which are points divided by k. The ground comes first, then the sea over it, the icebergs over
// the sea, and the trees and sparkles last.
void polarFront(const Context& ctx) {
    PictureSize s = pictureSize("polar/map/front");
    Canvas c(s.width * 3, s.height);
    const double k = 1.11, H = c.height();
    cairo_t* cr = c.cr();
    Rng rng(13);
    // hills under the animals standing high (map points: authored positions x 2)
    std::vector<Hill> hills = {{1380, 690, 320}, {3800, 570, 300}, {4600, 670, 320}, {2960, 480, 300},
                               {530, 460, 260},  {5760, 470, 260}, {11600, 330, 500}};
    // In map points. The tree and sparkle loops test against the same two values, so moving a
    // shore here also moves the stretch they leave free.
    const double seaStart = 6350, seaEnd = 9500;
    groundPath(c, k, 430, hills, 0.3);
    c.verticalGradient(0, hex(0xFFFFFF), H, hex(0xCFE6F5));
    cairo_fill(cr);
    // the sea in the middle of the world, with icebergs for the animals that sit on ice
    double sx0 = seaStart / k, sx1 = seaEnd / k, seaTop = H - 400 / k;
    cairo_new_path(cr);
    cairo_move_to(cr, sx0, H);
    cairo_curve_to(cr, sx0 + 60, seaTop + 60, sx0 + 120, seaTop, sx0 + 220, seaTop);
    cairo_line_to(cr, sx1 - 220, seaTop);
    cairo_curve_to(cr, sx1 - 120, seaTop, sx1 - 60, seaTop + 60, sx1, H);
    cairo_close_path(cr);
    c.verticalGradient(seaTop, hex(0x3A9AD9), H, hex(0x15507E));
    cairo_fill(cr);
    for (int i = 0; i < 120; ++i) {
        // A wave is 75 pixels long and starts at least 260 before the right shore, so it ends 185
        // short of it. Together with the margins on the other sides this keeps the strokes on the
        // water.
        double wx = rng.range(sx0 + 200, sx1 - 260), wy = rng.range(seaTop + 20, H - 10);
        cairo_move_to(cr, wx, wy);
        cairo_curve_to(cr, wx + 25, wy - 10, wx + 50, wy - 10, wx + 75, wy);
        cairo_set_line_width(cr, 4);
        c.setColor(hex(0xFFFFFF, 0.3));
        cairo_stroke(cr);
    }
    for (Hill berg : {Hill{6940, 540, 170}, Hill{8300, 725, 190}}) {
        // The berg at 6940 with top 540 peaks about 486 pixels above the bottom, while the water
        // stands at about 360, so some 126 pixels rise out of the sea. Its foot is drawn 30 pixels
        // under the waterline.
        double bx = berg.x / k, top = H - berg.top / k, hw = berg.halfWidth / k;
        cairo_new_path(cr);
        cairo_move_to(cr, bx - hw * 1.3, seaTop + 30);
        cairo_line_to(cr, bx - hw * 0.7, top + 30);
        cairo_line_to(cr, bx - hw * 0.2, top);
        cairo_line_to(cr, bx + hw * 0.6, top + 10);
        cairo_line_to(cr, bx + hw * 1.3, seaTop + 30);
        cairo_close_path(cr);
        c.verticalGradient(top, hex(0xFFFFFF), seaTop + 30, hex(0xA8D8F0));
        cairo_fill(cr);
    }
    // trees and the big tree that carries the coloured lights at (2720..3200, 500..1070)
    for (int i = 0; i < 34; ++i) {
        // x is in map points here. 34 is the number of tries, not of trees, since spots by the
        // sea, the big tree or an animal are given up. A skipped spot draws no tree height, so
        // changing any of these limits also changes the random trees that follow.
        double x = rng.range(0, c.width() * k);
        if ((x > seaStart - 150 && x < seaEnd + 150) || (x > 2600 && x < 3350)) continue;
        bool nearAnimal = false;
        for (double ax : {530, 1160, 1380, 1880, 2600, 3400, 3800, 4240, 4600, 5000, 5760, 6220, 10400, 11600})
            if (std::fabs(x - ax) < 170) nearAnimal = true;
        if (nearAnimal) continue;
        // Same base, hills and phase as the groundPath call above. The extra 12 pixels below set
        // the foot a little under the snow's edge, so that no gap shows on a slope.
        double g = groundAt(x, 430, hills, 0.3);
        paintFirTree(c, x / k, H - g / k + 12, rng.range(170, 300), hex(0x2F7A5A), hex(0xFFFFFF));
    }
    // The foot at 470 points lies just inside the hill of top 480 at 2960. Adding the height of
    // 640 gives a tip at 1110, which is where the star is centred; change the three numbers
    // together.
    paintFirTree(c, 2965 / k, H - 470 / k, 640 / k, hex(0x2B6E50), hex(0xF6FBFE));
    c.star(2965 / k, H - 1110 / k, 40, 16, 5, 0);
    c.setColor(hex(0xFFD43B));
    cairo_fill(cr);
    // snow sparkles
    for (int i = 0; i < 300; ++i) {
        double x = rng.range(0, c.width());
        // Unlike in the tree loop, x is in pixels here and is multiplied by k for groundAt and for
        // the shore test. The sparkle's height is drawn between 0 and g, which keeps its centre
        // inside the snow.
        double g = groundAt(x * k, 430, hills, 0.3);
        double y = H - rng.range(0, g) / k;
        if (x * k > seaStart && x * k < seaEnd) continue;
        c.fillCircle(x, y, rng.range(2, 5), hex(0xBCD9EC, 0.6));
    }
    savePieces(ctx, c, numbered("polar/map/map-bcg3-", 3));
}

// ---------------------------------------------------------------- savannah
void savannahBackdrop(const Context& ctx) {
    PictureSize s = pictureSize("african/map/savannah-map1.png");
    Canvas c(s.width, s.height);
    double W = c.width(), H = c.height();
    c.verticalGradient(0, hex(0x5FB7EC), H, hex(0xFFE1A8));
    cairo_paint(c.cr());
    Rng rng(21);
    for (int i = 0; i < 3; ++i) {
        double cx = rng.range(0, W), cy = rng.range(H * 0.08, H * 0.4);
        for (int dx = -1; dx <= 1; ++dx)
            for (int k = 0; k < 4; ++k)
                c.fillCircle(cx + dx * W + k * 40 - 60, cy + std::sin(k * 1.3) * 14, rng.range(34, 50), hex(0xFFFFFF, 0.8));
    }
    ctx.out.savePicture("african/map/savannah-map1.png", c);
}

// Built from back to front: mountain, snow cap, rolling hills, acacias, then the nearer band of
// ground.
void savannahMiddle(const Context& ctx) {
    PictureSize s = pictureSize("african/map/middle");
    Canvas c(s.width * 3, s.height);
    double W = c.width(), H = c.height();
    Rng rng(22);
    cairo_t* cr = c.cr();
    // a far mountain with a snow cap and rolling hills; hangs from the top, so land reaches the bottom edge
    double mx = W * 0.55;
    cairo_new_path(cr);
    // The mountain's foot lies at 0.8 H, lower than the hills' middle line at 0.72 H, so the hills
    // painted later cover its flat lower side.
    cairo_move_to(cr, mx - 900, H * 0.8);
    cairo_curve_to(cr, mx - 500, H * 0.55, mx - 200, H * 0.38, mx - 80, H * 0.36);
    cairo_line_to(cr, mx + 90, H * 0.36);
    cairo_curve_to(cr, mx + 220, H * 0.4, mx + 520, H * 0.56, mx + 950, H * 0.8);
    cairo_close_path(cr);
    c.verticalGradient(H * 0.36, hex(0x9C8BB8), H * 0.8, hex(0xC9A98F));
    cairo_fill(cr);
    cairo_new_path(cr);
    // These first two points repeat the mountain's summit corners at mx - 80 and mx + 90. If the
    // summit moves, the cap must move with it.
    cairo_move_to(cr, mx - 80, H * 0.36);
    cairo_line_to(cr, mx + 90, H * 0.36);
    cairo_line_to(cr, mx + 170, H * 0.41);
    cairo_line_to(cr, mx + 40, H * 0.4);
    cairo_line_to(cr, mx - 30, H * 0.43);
    cairo_line_to(cr, mx - 160, H * 0.41);
    cairo_close_path(cr);
    c.setColor(hex(0xFFFFFF, 0.95));
    cairo_fill(cr);
    c.verticalGradient(H * 0.6, hex(0xE4BE7E), H, hex(0xD0A162));
    fillWavyBand(c, 0, W, H * 0.72, H * 0.05, W / 4, 0.7, H);
    cairo_fill(cr);
    for (double x : spreadAlong(rng, 20, 0, W, 0.3))
        paintAcacia(c, x, H * rng.range(0.74, 0.82), rng.range(110, 200), hex(0x7A5A36, 0.9));
    c.verticalGradient(H * 0.8, hex(0xD9A85A), H, hex(0xC38F46));
    fillWavyBand(c, 0, W, H * 0.88, H * 0.03, W / 7, 2.0, H);
    cairo_fill(cr);
    savePieces(ctx, c, {"african/map/savannah-map2-1.png", "african/map/savannah-map2-2.png", "african/map/savannah-map2-3.png"});
}

void savannahSun(const Context& ctx) {
    PictureSize s = pictureSize("african/map/savannah-map5.png");
    Canvas c(s.width, s.height);
    // Radius and centre both come from the width, so the sun fits only when the picture is at
    // least as high as it is wide. The glow reaches zero opacity at r, right at the sides, so no
    // rim shows. For a width of 400, r is 200 and the two discs are 84 and 72, which leaves a 12
    // pixel ring.
    double r = s.width / 2.0;
    c.radialGlow(r, r, r, hex(0xFFF3C4, 0.9), hex(0xFFD36B, 0));
    c.fillCircle(r, r, r * 0.42, hex(0xFFE27A));
    c.fillCircle(r, r, r * 0.36, hex(0xFFEFA6));
    ctx.out.savePicture("african/map/savannah-map5.png", c);
}

void savannahFront(const Context& ctx) {
    PictureSize s = pictureSize("african/map/front");
    Canvas c(s.width * 4, s.height);
    const double k = 1.11, H = c.height();
    cairo_t* cr = c.cr();
    Rng rng(23);
    // The ground's lowest dip (36 points under this) stays above the middle
    // hills' lower edge (276 points), so no sky shows between the two.
    const double ground = 320;
    // No top lies below `ground`, so groundAt treats all of these as raised. The two at 330 are
    // only 10 above it; a `ground` over 330 would turn them into hollows.
    std::vector<Hill> hills = {{620, 440, 330}, {2300, 420, 300}, {3200, 470, 330}, {5650, 570, 340},
                               {9400, 420, 320}, {11600, 420, 380}, {7750, 330, 300}, {10500, 330, 260}};
    groundPath(c, k, ground, hills, 1.1);
    c.verticalGradient(H - 600 / k, hex(0xE3B765), H, hex(0xB07A38));
    cairo_fill(cr);
    // darker strip of grass along the top of the ground
    for (double px = 0; px < c.width(); px += 14) {
        double g = groundAt(px * k, ground, hills, 1.1);
        double y = H - g / k;
        // Each blade is a triangle whose base sits 6 pixels below the ground's edge, so it stays
        // joined to the soil on slopes. The blades gather in one path, and the single fill after
        // the loop closes and paints them all.
        cairo_move_to(cr, px, y + 6);
        cairo_line_to(cr, px + 5, y - rng.range(14, 34));
        cairo_line_to(cr, px + 10, y + 6);
    }
    c.setColor(hex(0x9C8C3A));
    cairo_fill(cr);
    // Far enough to the left that the first candidate always passes the spacing test.
    double lastTree = -1e9;
    for (double x : spreadAlong(rng, 22, 150, c.width() * k - 150, 0.25)) {
        bool nearAnimal = false;
        for (double ax : {620, 1660, 2300, 2820, 3200, 4240, 4800, 5650, 6080, 6850, 7750, 8850, 9400, 10100, 10500, 11600})
            if (std::fabs(x - ax) < 260) nearAnimal = true;
        // keep the crowns apart: a big one spans about 600 map points
        if (nearAnimal || x - lastTree < 720) continue;
        // Only planted trees count for the spacing. After one at 1000, a candidate at 1600 is
        // dropped, while one at 1720 is far enough away. The test looks only to the left, so it
        // relies on the ascending order of spreadAlong.
        lastTree = x;
        double g = groundAt(x, ground, hills, 1.1);
        paintAcacia(c, x / k, H - g / k + 10, rng.range(300, 460), hex(0x6B4A2B));
    }
    for (int i = 0; i < 500; ++i) {
        double px = rng.range(0, c.width());
        double g = groundAt(px * k, ground, hills, 1.1);
        // The root stays at least 20 points below the edge. The ground never drops under 284 here,
        // so the range cannot turn negative.
        double y = H - rng.range(0, g - 20) / k;
        // Five blades share one root and lean from 12 pixels left to 12 pixels right. They are
        // stroked together, so a tuft has a single colour; two tufts in three take the first one.
        for (int t = -2; t <= 2; ++t) {
            cairo_move_to(cr, px, y);
            cairo_line_to(cr, px + t * 6, y - rng.range(14, 30));
        }
        cairo_set_line_width(cr, 3);
        c.setColor(hex(i % 3 ? 0xA0772F : 0x8E9A3C, 0.75));
        cairo_stroke(cr);
    }
    savePieces(ctx, c, numbered("african/map/savannah-map3-", 4));
}

void savannahBush(const Context& ctx) {
    PictureSize s = pictureSize("african/map/savannah-map4.png");
    Canvas c(s.width, s.height);
    Rng rng(24);
    double W = c.width(), H = c.height();
    for (int i = 0; i < 18; ++i) {
        double x = rng.range(W * 0.12, W * 0.88), y = rng.range(H * 0.45, H * 0.85), r = rng.range(60, 110);
        c.fillCircle(x, y, r, i % 2 ? hex(0x5E8C31) : hex(0x74A33D));
    }
    // The stalks are painted after the round leaves and so stand in front of them. The loop only
    // collects lines, and the one stroke at the end draws them all with this width.
    cairo_set_line_width(c.cr(), 5);
    for (int i = 0; i < 60; ++i) {
        double x = rng.range(0, W);
        cairo_move_to(c.cr(), x, H);
        cairo_line_to(c.cr(), x + rng.range(-30, 30), H - rng.range(60, 160));
    }
    c.setColor(hex(0x8A9A3B));
    cairo_stroke(c.cr());
    ctx.out.savePicture("african/map/savannah-map4.png", c);
}

// ---------------------------------------------------------------- Halloween
void halloweenSky(const Context& ctx) {
    PictureSize s = pictureSize("halloween/map/halloween-map1-1.png");
    Canvas c(s.width, s.height);
    double W = c.width(), H = c.height();
    Rng rng(31);
    c.verticalGradient(0, hex(0x0B0626), H, hex(0x3E2370));
    cairo_paint(c.cr());
    for (int i = 0; i < 220; ++i)
        c.fillCircle(rng.range(0, W), rng.range(0, H * 0.8), rng.range(1, 3.2), hex(0xFFFFFF, rng.range(0.3, 0.9)));
    // the moon keeps its place right of the middle however wide the sky is
    const double moonX = W / 2 + H * 0.45;
    c.radialGlow(moonX, H * 0.3, H * 0.35, hex(0xFFF1C1, 0.5), hex(0xFFF1C1, 0));
    // Sky and stars are already down, so the disc hides the stars behind it. The two spots follow
    // last, and their offsets are fractions of H like the disc's radius, so they stay inside it at
    // any picture size.
    c.fillCircle(moonX, H * 0.3, H * 0.13, hex(0xFFF4D0));
    c.fillCircle(moonX - H * 0.06, H * 0.27, H * 0.025, hex(0xEADFB5));
    c.fillCircle(moonX + H * 0.06, H * 0.34, H * 0.03, hex(0xEADFB5));
    ctx.out.savePicture("halloween/map/halloween-map1-1.png", c);
}

// Makes three separate pictures, each in its own block with its own canvas: the hill with the
// castle, the nearer ground with dead trees, and a layer of mist.
void halloweenFar(const Context& ctx) {
    {
        PictureSize s = pictureSize("halloween/map/halloween-map2-1.png");
        Canvas c(s.width, s.height);
        double W = c.width(), H = c.height();
        c.verticalGradient(H * 0.5, hex(0x3B2468), H, hex(0x24154A));
        fillWavyBand(c, 0, W, H * 0.62, H * 0.07, W / 3, 0.3, H);
        cairo_fill(c.cr());
        // a castle on the far hill
        double cx = W * 0.62, base = H * 0.6;
        c.fillRect(cx - 90, base - 160, 180, 170, hex(0x2A1850));
        for (int t = -1; t <= 1; ++t) {
            // The middle tower is 60 higher. The 60 is taken off the top and added to the height,
            // so all three towers end at base + 10, the same line as the main building.
            c.fillRect(cx + t * 110 - 28, base - 250 - (t == 0 ? 60 : 0), 56, 260 + (t == 0 ? 60 : 0), hex(0x2A1850));
            cairo_move_to(c.cr(), cx + t * 110 - 40, base - 250 - (t == 0 ? 60 : 0));
            cairo_line_to(c.cr(), cx + t * 110, base - 330 - (t == 0 ? 60 : 0));
            cairo_line_to(c.cr(), cx + t * 110 + 40, base - 250 - (t == 0 ? 60 : 0));
            cairo_close_path(c.cr());
            c.setColor(hex(0x2A1850));
            cairo_fill(c.cr());
            // The window spans base - 200 to base - 174, above the main building's top edge at
            // base - 160, so it shows on the tower alone.
            c.fillRect(cx + t * 110 - 8, base - 200, 16, 26, hex(0xFFD76A, 0.9));
        }
        ctx.out.savePicture("halloween/map/halloween-map2-1.png", c);
    }
    {
        PictureSize s = pictureSize("halloween/map/halloween-map3-1.png");
        Canvas c(s.width, s.height);
        double W = c.width(), H = c.height();
        Rng rng(32);
        c.verticalGradient(H * 0.7, hex(0x2A1848), H, hex(0x1A0F33));
        fillWavyBand(c, 0, W, H * 0.8, H * 0.04, W / 5, 1.3, H);
        cairo_fill(c.cr());
        for (int i = 0; i < 16; ++i)
            paintDeadTree(c, rng.range(0, W), H * rng.range(0.8, 0.86), rng.range(260, 520), hex(0x1D1136), 300 + i);
        ctx.out.savePicture("halloween/map/halloween-map3-1.png", c);
    }
    {
        PictureSize s = pictureSize("halloween/map/halloween-map5.png");
        Canvas c(s.width, s.height);
        Rng rng(33);
        for (int i = 0; i < 24; ++i) {
            // The glow is drawn around the origin and squashed to 30 percent of its height: a
            // radius of 300 gives a patch 300 wide to each side but only 90 up and down. Without
            // the restore, each patch would inherit the shift and squash of those before it.
            cairo_save(c.cr());
            cairo_translate(c.cr(), rng.range(0, s.width), rng.range(s.height * 0.35, s.height * 0.7));
            cairo_scale(c.cr(), 1, 0.3);
            c.radialGlow(0, 0, rng.range(220, 420), hex(0xE4DAFF, 0.45), hex(0xE4DAFF, 0));
            cairo_restore(c.cr());
        }
        ctx.out.savePicture("halloween/map/halloween-map5.png", c);
    }
}

void halloweenFront(const Context& ctx) {
    PictureSize s = pictureSize("halloween/map/front");
    Canvas c(s.width * 2, s.height);
    const double k = 1.11, H = c.height();
    cairo_t* cr = c.cr();
    Rng rng(34);
    std::vector<Hill> hills = {{550, 530, 300}, {1120, 840, 240}, {4050, 540, 260}, {4330, 950, 230}, {4630, 470, 240}};
    // The hills at 4050, 4330 and 4630 overlap, and groundAt keeps the highest slope at each x, so
    // they join into one ridge with its peak at 950.
    groundPath(c, k, 260, hills, 2.2);
    c.verticalGradient(H - 900 / k, hex(0x3A2660), H, hex(0x150B29));
    cairo_fill(cr);
    // tombstones, a fence and pumpkins
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(0, c.width() * k);
        bool nearAnimal = false;
        for (double ax : {550, 1040, 1120, 2520, 3700, 4050, 4330, 4630})
            if (std::fabs(x - ax) < 220) nearAnimal = true;
        if (nearAnimal) continue;
        double g = groundAt(x, 260, hills, 2.2);
        double px = x / k, py = H - g / k + 20;
        // Every third try is a pumpkin and the others are tombstones. The position test comes
        // first, so a try that falls near an animal yields neither.
        if (i % 3 == 0) {
            double r = 34;
            c.radialGlow(px, py - r, r * 3, hex(0xFF9A2E, 0.35), hex(0xFF9A2E, 0));
            cairo_save(cr);
            cairo_translate(cr, px, py - r);
            cairo_scale(cr, 1.3, 1);
            cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
            // The path keeps its stretched shape after the restore, because cairo stores points
            // already transformed. The body becomes an ellipse about 44 pixels wide to each side
            // and 34 high, and the star eyes that follow are not stretched.
            cairo_restore(cr);
            c.setColor(hex(0xF57C00));
            cairo_fill(cr);
            c.star(px - 12, py - r - 6, 9, 4, 3, 0);
            c.setColor(hex(0xFFE08A));
            cairo_fill(cr);
            c.star(px + 12, py - r - 6, 9, 4, 3, 0);
            cairo_fill(cr);
        } else {
            double w = rng.range(60, 90), h = rng.range(90, 140);
            // A corner radius of half the width rounds the top into a semicircle. The shape is at
            // least 100 high and at most 90 wide, so the corners always fit.
            c.roundedRect(px - w / 2, py - h, w, h + 10, w / 2);
            c.setColor(hex(0x6D6787));
            cairo_fill(cr);
            c.fillRect(px - w * 0.25, py - h * 0.7, w * 0.5, 6, hex(0x4B4563));
            c.fillRect(px - w * 0.25, py - h * 0.55, w * 0.5, 6, hex(0x4B4563));
        }
    }
    for (int i = 0; i < 6; ++i) {
        double x = rng.range(0, c.width() * k);
        double g = groundAt(x, 260, hills, 2.2);
        paintDeadTree(c, x / k, H - g / k + 20, rng.range(380, 560), hex(0x120A24), 400 + i);
    }
    savePieces(ctx, c, {"halloween/map/halloween-map4-1.png", "halloween/map/halloween-map4-2.png"});
}

// Thick forest for the opening curtain (inner edge ragged) and the frame trees.
void forestPiece(const Context& ctx, const std::string& name, const std::string& sizeKey, bool leftSide, bool frame,
                 unsigned seed) {
    PictureSize s = pictureSize(sizeKey);
    Canvas c(s.width, s.height);
    double W = c.width(), H = c.height();
    Rng rng(seed);
    cairo_t* cr = c.cr();
    if (!frame) {
        cairo_new_path(cr);
        double outer = leftSide ? 0 : W;
        cairo_move_to(cr, outer, 0);
        for (double y = 0; y <= H; y += 40) {
            // The edge swings between 0.76 and 0.96 of the width, and the right side mirrors it
            // with W - edge. The seed shifts the wave, so the two curtains are ragged in different
            // places.
            double edge = W * (0.86 + 0.1 * std::sin(y / 70 + seed)) ;
            cairo_line_to(cr, leftSide ? edge : W - edge, y);
        }
        cairo_line_to(cr, outer, H);
        cairo_close_path(cr);
        c.verticalGradient(0, hex(0x1B0F38), H, hex(0x0C0620));
        cairo_fill(cr);
        for (int i = 0; i < 9; ++i) {
            double x = leftSide ? rng.range(W * 0.1, W * 0.95) : rng.range(W * 0.05, W * 0.9);
            // The foot lies 20 pixels below the picture, so the trunks run out through the lower
            // edge instead of ending in view.
            paintDeadTree(c, x, H + 20, rng.range(H * 0.7, H * 1.05), hex(i % 2 ? 0x2A1A4C : 0x120A26), seed + i);
        }
        for (int i = 0; i < 14; ++i) {  // eyes in the dark
            double x = rng.range(W * 0.15, W * 0.8), y = rng.range(H * 0.3, H * 0.85);
            c.fillCircle(x, y, 9, hex(0xFFE45C, 0.9));
            c.fillCircle(x + 26, y, 9, hex(0xFFE45C, 0.9));
        }
    } else {
        // a big trunk with branches; the visible part is the side facing the map
        double trunkX = leftSide ? W * 0.62 : W * 0.16;
        c.fillRect(trunkX - 70, 0, 140, H, hex(0x140B2A));
        for (int i = 0; i < 8; ++i) {
            double y = rng.range(H * 0.05, H * 0.7), len = rng.range(W * 0.25, W * 0.45);
            double dir = leftSide ? 1 : 1;
            cairo_move_to(cr, trunkX, y);
            cairo_curve_to(cr, trunkX + dir * len * 0.4, y - 30, trunkX + dir * len * 0.7, y + 40, trunkX + dir * len, y - rng.range(20, 90));
            cairo_set_line_width(cr, rng.range(14, 30));
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            c.setColor(hex(0x140B2A));
            cairo_stroke(cr);
        }
        for (int i = 0; i < 20; ++i) {  // hanging moss, whole tufts only: none cut off at the picture's side
            double x = rng.range(0, W), y = rng.range(0, H * 0.25), r = rng.range(30, 70);
            // The circle's centre is pushed inwards by its own radius: in a picture 600 wide, a
            // tuft of radius 50 drawn at x = 20 moves to 50. std::clamp needs r <= W - r, so with
            // radii up to 70 the picture must be at least 140 wide.
            c.fillCircle(std::clamp(x, r, W - r), y, r, hex(0x1E1240));
        }
    }
    ctx.out.savePicture(name, c);
}

}  // namespace

// The jobs hold `ctx` by reference, so it must outlive the last job that runs. Each job creates
// its own canvases and random sequences and shares only `ctx` with the others, so no layer needs
// another one painted first.
void addMapJobs(JobList& jobs, const Context& ctx) {
    jobs.add("polar back", 8, [&ctx] { polarBack(ctx); });
    jobs.add("polar middle", 12, [&ctx] { polarMiddle(ctx); });
    jobs.add("polar front", 30, [&ctx] { polarFront(ctx); });
    jobs.add("savannah backdrop", 1, [&ctx] { savannahBackdrop(ctx); });
    jobs.add("savannah middle", 10, [&ctx] { savannahMiddle(ctx); });
    jobs.add("savannah sun", 1, [&ctx] { savannahSun(ctx); });
    jobs.add("savannah front", 30, [&ctx] { savannahFront(ctx); });
    jobs.add("savannah bush", 1, [&ctx] { savannahBush(ctx); });
    jobs.add("halloween sky", 4, [&ctx] { halloweenSky(ctx); });
    jobs.add("halloween far", 12, [&ctx] { halloweenFar(ctx); });
    jobs.add("halloween front", 14, [&ctx] { halloweenFront(ctx); });
    jobs.add("halloween forest", 8, [&ctx] {
        // The first flag picks the side and the second the frame tree instead of the curtain. Both
        // sides of a pair use one size entry, and the different seeds keep them from being plain
        // mirror images.
        forestPiece(ctx, "halloween/map/halloween-map-left.png", "halloween/map/curtain", true, false, 41);
        forestPiece(ctx, "halloween/map/halloween-map-right.png", "halloween/map/curtain", false, false, 42);
        forestPiece(ctx, "halloween/map/halloween-map-left2.png", "halloween/map/frame", true, true, 43);
        forestPiece(ctx, "halloween/map/halloween-map-right2.png", "halloween/map/frame", false, true, 44);
    });
}

}  // namespace assetgen

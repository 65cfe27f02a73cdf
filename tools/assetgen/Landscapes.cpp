/*
 * Paints the polar, savannah and Halloween backdrops and the trees, snowflakes and hills they are
 * made of. Each scene works from back to front, sky first, so later shapes cover the feet of
 * earlier ones and moving a step changes what hides what. Places and sizes are mostly fractions of
 * the canvas, varied by one generator seeded by the caller, so an added or removed draw shifts
 * everything placed after it. Stage spreads the contents over canvases of different widths.
 */
#include "Landscapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// The scenes are wider than a 16:9 screen so that 21:9 ones are filled too: what draws the eye
// (sun, moon, lanterns) stays in the middle band that every shape shows, and scattered things
// are as dense on the wider picture as on a 16:9 one.
struct Stage {
    // band is worked out from W and H, so it has to stay declared after them. On a canvas 2800 by
    // 1240 it is 2200; on one no wider than that shape it is the full width.
    double W, H, band;
    explicit Stage(const Canvas& c) : W(c.width()), H(c.height()), band(std::min(W, H * 2200.0 / 1240.0)) {}
    // Maps 0 to 1 onto the centred band: with W 2800 and a band of 2200, 0 gives 300 and 1 gives
    // 2500.
    double middle(double t) const { return W / 2 + (t - 0.5) * band; }
    // Scales a number meant for the band to the full width, so 40 becomes 51 at 2800 by 1240.
    int count(int onBand) const { return int(std::lround(onBand * W / band)); }
};

}  // namespace

// Builds only the closed outline, from the wave down to bottomY. The caller sets the colour or
// gradient and calls cairo_fill itself; any path left from before is dropped.
void fillWavyBand(const Canvas& c, double x0, double x1, double baseY, double amplitude, double wavelength,
                  double phase, double bottomY) {
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, x0, bottomY);
    // Runs up to 8 pixels past x1 because the steps rarely land on it exactly; stopping short
    // would slant the band's right edge into view.
    for (double x = x0; x <= x1 + 8; x += 8) {
        double t = x / wavelength * 2 * M_PI + phase;
        // The three weights add up to 1, so the line stays within amplitude of baseY. The factors
        // 2.3 and 5.1 are not whole numbers, which keeps the hills from repeating with each
        // wavelength.
        double y = baseY + amplitude * (0.6 * std::sin(t) + 0.3 * std::sin(2.3 * t + 1.1) + 0.1 * std::sin(5.1 * t + 2.0));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, x1 + 8, bottomY);
    cairo_close_path(cr);
}

// Stacks three triangles, each lower one wider and painted over the foot of the one above. The
// trunk goes 0.02 of the height below baseY so that the tree looks set into the ground.
void paintFirTree(const Canvas& c, double x, double baseY, double height, const Rgba& body, const Rgba& snow) {
    cairo_t* cr = c.cr();
    double w = height * 0.55;
    c.fillRect(x - w * 0.06, baseY - height * 0.14, w * 0.12, height * 0.16, hex(0x6D4C33));
    for (int tier = 0; tier < 3; ++tier) {
        // The tiers span 1.0 to 0.42, 0.78 to 0.28 and 0.56 to 0.14 of the height above the
        // ground, and the last ends where the trunk begins.
        double top = baseY - height * (1.0 - tier * 0.22);
        double bottom = baseY - height * (0.42 - tier * 0.14);
        double half = w * (0.28 + tier * 0.11);
        cairo_new_path(cr);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + half, bottom);
        cairo_line_to(cr, x - half, bottom);
        cairo_close_path(cr);
        c.setColor(body);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, x, top);
        // At 45 percent of both the half width and the tier's height this point lies exactly on
        // the slanted edge, so the snow follows the outline. The middle point at 35 percent makes
        // the notch.
        cairo_line_to(cr, x + half * 0.45, top + (bottom - top) * 0.45);
        cairo_line_to(cr, x, top + (bottom - top) * 0.35);
        cairo_line_to(cr, x - half * 0.45, top + (bottom - top) * 0.45);
        cairo_close_path(cr);
        c.setColor(snow);
        cairo_fill(cr);
    }
}

void paintAcacia(const Canvas& c, double x, double baseY, double height, const Rgba& colour) {
    cairo_t* cr = c.cr();
    c.setColor(colour);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, height * 0.06);
    cairo_move_to(cr, x, baseY);
    cairo_curve_to(cr, x, baseY - height * 0.4, x - height * 0.05, baseY - height * 0.6, x - height * 0.25, baseY - height * 0.78);
    cairo_move_to(cr, x, baseY - height * 0.45);
    cairo_curve_to(cr, x + height * 0.1, baseY - height * 0.6, x + height * 0.2, baseY - height * 0.7, x + height * 0.3, baseY - height * 0.8);
    // Trunk and branch are stroked as one path, so a translucent colour does not get darker where
    // they meet.
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, x, baseY - height * 0.86);
    cairo_scale(cr, 1.0, 0.28);
    // The crown is 1.2 heights wide and spans about 0.69 to 1.03 of the height, enough to cover
    // both branch ends at 0.78 and 0.8.
    cairo_arc(cr, 0, 0, height * 0.6, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
}

// Has its own generator, so the same seed gives the same branches whatever the scene has drawn
// before.
void paintDeadTree(const Canvas& c, double x, double baseY, double height, const Rgba& colour, unsigned seed) {
    cairo_t* cr = c.cr();
    Rng rng(seed);
    c.setColor(colour);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // trunk as a tapering polygon
    double w = height * 0.09;
    cairo_move_to(cr, x - w, baseY);
    cairo_curve_to(cr, x - w * 0.6, baseY - height * 0.4, x - w * 0.5, baseY - height * 0.7, x - w * 0.15, baseY - height);
    cairo_line_to(cr, x + w * 0.15, baseY - height);
    cairo_curve_to(cr, x + w * 0.5, baseY - height * 0.7, x + w * 0.6, baseY - height * 0.4, x + w, baseY);
    cairo_close_path(cr);
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        // The seven branches leave the trunk at 0.35 to 0.89 of its height, turning left and right
        // in turn. Length and line width both shrink with t, so the upper ones are shorter and
        // thinner.
        double t = 0.35 + 0.09 * i;
        double sy = baseY - height * t;
        double dir = (i % 2 == 0) ? -1 : 1;
        double len = height * rng.range(0.18, 0.34) * (1.1 - t * 0.5);
        cairo_set_line_width(cr, w * (0.5 - t * 0.3));
        cairo_move_to(cr, x, sy);
        double ex = x + dir * len, ey = sy - len * rng.range(0.3, 0.8);
        cairo_curve_to(cr, x + dir * len * 0.4, sy - len * 0.05, ex - dir * len * 0.2, ey + len * 0.2, ex, ey);
        cairo_stroke(cr);
        cairo_set_line_width(cr, w * 0.12);
        // A side twig near the end of the branch, drawn with a much thinner line.
        cairo_move_to(cr, x + dir * len * 0.7, sy - len * 0.35);
        cairo_line_to(cr, x + dir * len * 0.95, sy - len * 0.75);
        cairo_stroke(cr);
    }
}

// Six arms stand 60 degrees apart, each with barbs at 45 and 70 percent of its length that lean 45
// degrees to either side. The round caps reach 0.07 r past the given radius.
void paintSnowflake(const Canvas& c, double cx, double cy, double r, const Rgba& colour, double rotation) {
    cairo_t* cr = c.cr();
    c.setColor(colour);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.14);
    for (int i = 0; i < 6; ++i) {
        double a = rotation + i * M_PI / 3;
        double dx = std::cos(a), dy = std::sin(a);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + dx * r, cy + dy * r);
        for (double f : {0.45, 0.7}) {
            double bx = cx + dx * r * f, by = cy + dy * r * f;
            for (double s : {-1.0, 1.0}) {
                double b = a + s * M_PI / 4;
                cairo_move_to(cr, bx, by);
                cairo_line_to(cr, bx + std::cos(b) * r * 0.28, by + std::sin(b) * r * 0.28);
            }
        }
    }
    // The whole star is one stroke, so a translucent colour stays even where the arms cross in the
    // centre.
    cairo_stroke(cr);
}

// The sky, sun and mountains are common to both versions; sea then chooses between water with ice
// floes and snowy hills with firs. The seed also shifts the ribbons and the hills directly,
// besides feeding the generator.
void paintPolarScene(const Canvas& c, unsigned seed, bool sea) {
    Rng rng(seed);
    const Stage stage(c);
    double W = c.width(), H = c.height();
    cairo_t* cr = c.cr();
    c.verticalGradient(0, hex(0x7EC8F0), H * 0.7, hex(0xE4F4FC));
    cairo_paint(cr);
    // aurora ribbons
    for (int i = 0; i < 3; ++i) {
        double y = H * (0.12 + 0.07 * i);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, y);
        // The ribbon is one thick line that sways through a little less than a full wave across
        // the width.
        for (double x = 0; x <= W; x += 20)
            cairo_line_to(cr, x, y + std::sin(x / W * 6 + seed + i) * H * 0.04);
        cairo_set_line_width(cr, H * 0.05);
        c.setColor(i == 1 ? hex(0xA5F2C8, 0.35) : hex(0xC7B8F5, 0.3));
        cairo_stroke(cr);
    }
    c.fillCircle(stage.middle(rng.range(0.15, 0.85)), H * 0.16, H * 0.06, hex(0xFFFBE6, 0.9));
    // far icy mountains
    cairo_new_path(cr);
    cairo_move_to(cr, 0, H * 0.62);
    double x = 0;
    // Adds peaks until the right edge is reached, six to thirteen of them at 8 to 18 percent of
    // the width. The last may run past the edge, where it is cut off.
    while (x < W) {
        double w = rng.range(W * 0.08, W * 0.18);
        cairo_line_to(cr, x + w / 2, H * rng.range(0.3, 0.48));
        cairo_line_to(cr, x + w, H * 0.62);
        x += w;
    }
    // Carries the outline down to the bottom corners, so the mountains have no open lower edge.
    cairo_line_to(cr, W, H);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
    c.verticalGradient(H * 0.3, hex(0xFFFFFF), H * 0.62, hex(0xB9DCF2));
    cairo_fill(cr);
    if (sea) {
        c.verticalGradient(H * 0.6, hex(0x2E86C1), H, hex(0x1B4F72));
        // The water starts at 0.6 of the height, slightly above the mountains' feet at 0.62, so no
        // sky shows between them.
        cairo_rectangle(cr, 0, H * 0.6, W, H * 0.4);
        cairo_fill(cr);
        for (int i = 0; i < stage.count(40); ++i) {
            double wx = rng.range(0, W), wy = rng.range(H * 0.63, H * 0.98);
            cairo_move_to(cr, wx, wy);
            cairo_curve_to(cr, wx + 30, wy - 10, wx + 60, wy - 10, wx + 90, wy);
            cairo_set_line_width(cr, 5);
            c.setColor(hex(0xFFFFFF, 0.35));
            cairo_stroke(cr);
        }
        // ice floes
        for (int i = 0; i < stage.count(4); ++i) {
            double fx = rng.range(0, W), fy = rng.range(H * 0.66, H * 0.9), fw = rng.range(W * 0.08, W * 0.2);
            cairo_save(cr);
            cairo_translate(cr, fx, fy);
            // Flattens the circle into a floe seen at a low angle. The restore comes before the
            // fill, and the path keeps the flattened shape.
            cairo_scale(cr, 1, 0.22);
            cairo_arc(cr, 0, 0, fw / 2, 0, 2 * M_PI);
            cairo_restore(cr);
            c.setColor(hex(0xF4FAFD));
            cairo_fill(cr);
        }
    } else {
        // The gradient may be set before the band is built, because cairo keeps the source apart
        // from the path.
        c.verticalGradient(H * 0.6, hex(0xF7FBFE), H, hex(0xCFE5F3));
        fillWavyBand(c, 0, W, H * 0.66, H * 0.04, W * 0.5, seed, H);
        cairo_fill(cr);
        c.verticalGradient(H * 0.75, hex(0xFFFFFF), H, hex(0xDCEEF8));
        // Another phase and a shorter wavelength keep the near hill from running parallel to the
        // far one.
        fillWavyBand(c, 0, W, H * 0.8, H * 0.03, W * 0.35, seed * 1.7, H);
        cairo_fill(cr);
        for (int i = 0; i < stage.count(7); ++i) {
            double tx = rng.range(0, W);
            double th = rng.range(H * 0.16, H * 0.3);
            paintFirTree(c, tx, H * rng.range(0.66, 0.74), th, hex(0x2E7D5B), hex(0xFFFFFF));
        }
    }
    // Falling snow comes last, so it lies over sky, ground and trees alike.
    for (int i = 0; i < stage.count(60); ++i)
        c.fillCircle(rng.range(0, W), rng.range(0, H), rng.range(3, 9), hex(0xFFFFFF, rng.range(0.5, 0.9)));
}

void paintSavannahScene(const Canvas& c, unsigned seed) {
    Rng rng(seed);
    const Stage stage(c);
    double W = c.width(), H = c.height();
    cairo_t* cr = c.cr();
    c.verticalGradient(0, hex(0x8FD3F4), H * 0.62, hex(0xFFE7B3));
    cairo_paint(cr);
    // the sun in the middle of its own glow
    const double sunX = stage.middle(rng.range(0.65, 0.85));
    // The glow fades out at 0.18 of the height; the solid disc of 0.07 goes on top of its centre.
    c.radialGlow(sunX, H * 0.2, H * 0.18, hex(0xFFF3B0), hex(0xFFD54F, 0));
    c.fillCircle(sunX, H * 0.2, H * 0.07, hex(0xFFE082));
    // A cloud is four discs set 0.05 of the height apart. The smallest radius is 0.03, so
    // neighbours still overlap and the cloud never falls into separate balls.
    for (int i = 0; i < stage.count(4); ++i) {
        double cx = rng.range(0, W), cy = rng.range(H * 0.06, H * 0.3);
        for (int k = 0; k < 4; ++k)
            c.fillCircle(cx + k * H * 0.05, cy + std::sin(k) * H * 0.01, H * rng.range(0.03, 0.05), hex(0xFFFFFF, 0.85));
    }
    c.verticalGradient(H * 0.5, hex(0xE3B56B), H * 0.7, hex(0xC9924A));
    fillWavyBand(c, 0, W, H * 0.58, H * 0.03, W * 0.6, seed, H);
    cairo_fill(cr);
    // The acacias stand on the far plain and are painted before the near one, which sets them in
    // the middle distance.
    for (int i = 0; i < stage.count(4); ++i)
        paintAcacia(c, rng.range(0, W), H * rng.range(0.57, 0.62), H * rng.range(0.2, 0.32), hex(0x6B4A2B, 0.85));
    c.verticalGradient(H * 0.65, hex(0xD7A24F), H, hex(0xA86F2E));
    fillWavyBand(c, 0, W, H * 0.7, H * 0.025, W * 0.4, seed * 2.1, H);
    cairo_fill(cr);
    // grass tufts
    cairo_set_line_width(cr, 4);
    for (int i = 0; i < stage.count(140); ++i) {
        double gx = rng.range(0, W), gy = rng.range(H * 0.72, H);
        // Five blades fan out from one foot, their tips 8 pixels apart.
        for (int k = -2; k <= 2; ++k) {
            cairo_move_to(cr, gx, gy);
            cairo_line_to(cr, gx + k * 8, gy - rng.range(18, 40));
        }
        // Tufts take two colours in turn, so each is stroked by itself.
        c.setColor(hex(i % 2 ? 0x8A9A3B : 0xB08A3A, 0.8));
        cairo_stroke(cr);
    }
}

namespace {

// A ribbed pumpkin with a stem and a lit carved face, centred on (cx, cy); r is half its height.
void paintJackOLantern(const Canvas& c, double cx, double cy, double r) {
    cairo_t* cr = c.cr();
    // The light on the surroundings comes first, so the pumpkin covers its brightest part.
    c.radialGlow(cx, cy, r * 3.2, hex(0xFF9A2E, 0.35), hex(0xFF9A2E, 0));
    // stem first, so the body overlaps its foot
    cairo_move_to(cr, cx - r * 0.12, cy - r * 0.8);
    cairo_curve_to(cr, cx - r * 0.1, cy - r * 1.15, cx + r * 0.1, cy - r * 1.3, cx + r * 0.3, cy - r * 1.32);
    cairo_line_to(cr, cx + r * 0.26, cy - r * 1.12);
    cairo_curve_to(cr, cx + r * 0.14, cy - r * 1.1, cx + r * 0.12, cy - r * 0.95, cx + r * 0.14, cy - r * 0.8);
    cairo_close_path(cr);
    c.setColor(hex(0x5E7D2B));
    cairo_fill(cr);
    // three lobes: the outer two darker, the middle one in front
    struct Lobe {
        // Both are multiples of the pumpkin's r. The outer lobes reach 0.55 + 0.75, so the body
        // extends 1.3 r to each side.
        double dx, halfWidth;
        unsigned colour;
    };
    // The order of the list is the order of painting, so the middle lobe must stay last to lie in
    // front.
    for (Lobe lobe : {Lobe{-0.55, 0.75, 0xD9650A}, Lobe{0.55, 0.75, 0xD9650A}, Lobe{0, 0.72, 0xF57C00}}) {
        cairo_save(cr);
        cairo_translate(cr, cx + lobe.dx * r, cy);
        cairo_scale(cr, lobe.halfWidth, 1);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        // Undoing the scale before the stroke gives the outline the same thickness all round;
        // under the scale the pen would be squeezed sideways.
        cairo_restore(cr);
        c.setColor(hex(lobe.colour));
        // Keeps the path, which the outline below still needs.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, std::max(1.5, r * 0.05));
        c.setColor(hex(0x9C4300));
        cairo_stroke(cr);
    }
    // the carved face, lit from inside
    const Rgba light = hex(0xFFD54F);
    // The two eyes and the nose are gathered in one path and filled together; the mouth follows in
    // the same colour.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, cx + side * r * 0.5, cy - r * 0.12);
        cairo_line_to(cr, cx + side * r * 0.16, cy - r * 0.12);
        cairo_line_to(cr, cx + side * r * 0.34, cy - r * 0.46);
        cairo_close_path(cr);
    }
    cairo_move_to(cr, cx - r * 0.1, cy + r * 0.05);
    cairo_line_to(cr, cx + r * 0.1, cy + r * 0.05);
    cairo_line_to(cr, cx, cy - r * 0.12);
    cairo_close_path(cr);
    c.setColor(light);
    cairo_fill(cr);
    cairo_move_to(cr, cx - r * 0.62, cy + r * 0.22);
    cairo_curve_to(cr, cx - r * 0.3, cy + r * 0.36, cx + r * 0.3, cy + r * 0.36, cx + r * 0.62, cy + r * 0.22);
    cairo_curve_to(cr, cx + r * 0.45, cy + r * 0.62, cx - r * 0.45, cy + r * 0.62, cx - r * 0.62, cy + r * 0.22);
    cairo_close_path(cr);
    cairo_fill(cr);
    // two teeth
    for (double side : {-1.0, 1.0}) {
        cairo_rectangle(cr, cx + side * r * 0.22 - r * 0.07, cy + r * 0.28, r * 0.14, r * 0.13);
    }
    // This must match the middle lobe's colour, so the teeth look like pieces of the pumpkin left
    // standing in the mouth.
    c.setColor(hex(0xF57C00));
    cairo_fill(cr);
}

}  // namespace

// Sky, stars and moon come first, then the far hill, the trees, the near hill, the mist and the
// pumpkins. Only the moon and the pumpkins are held to the middle band; the rest is spread over
// the full width.
void paintHalloweenScene(const Canvas& c, unsigned seed) {
    Rng rng(seed);
    const Stage stage(c);
    double W = c.width(), H = c.height();
    cairo_t* cr = c.cr();
    c.verticalGradient(0, hex(0x120A33), H * 0.75, hex(0x4B2A7A));
    cairo_paint(cr);
    for (int i = 0; i < stage.count(120); ++i)
        c.fillCircle(rng.range(0, W), rng.range(0, H * 0.6), rng.range(1.5, 4), hex(0xFFFFFF, rng.range(0.3, 0.9)));
    double mx = stage.middle(rng.range(0.6, 0.85)), my = H * 0.2;
    c.radialGlow(mx, my, H * 0.22, hex(0xFFF2C2, 0.55), hex(0xFFF2C2, 0));
    c.fillCircle(mx, my, H * 0.09, hex(0xFFF6D5));
    // Two darker spots, offset from the centre but inside the disc, serve as craters.
    c.fillCircle(mx - H * 0.03, my - H * 0.02, H * 0.015, hex(0xE8DDB0));
    c.fillCircle(mx + H * 0.025, my + H * 0.03, H * 0.02, hex(0xE8DDB0));
    c.verticalGradient(H * 0.55, hex(0x2C1A4D), H, hex(0x160D2A));
    fillWavyBand(c, 0, W, H * 0.64, H * 0.05, W * 0.5, seed, H);
    cairo_fill(cr);
    // Adding i to the seed gives each tree its own branches; with the seed alone they would differ
    // only in size and place.
    for (int i = 0; i < stage.count(5); ++i)
        paintDeadTree(c, rng.range(0, W), H * rng.range(0.66, 0.72), H * rng.range(0.3, 0.5), hex(0x1A1030), seed + i);
    c.verticalGradient(H * 0.72, hex(0x24163F), H, hex(0x0E0820));
    fillWavyBand(c, 0, W, H * 0.8, H * 0.03, W * 0.3, seed * 1.3, H);
    cairo_fill(cr);
    // ground mist
    for (int i = 0; i < stage.count(6); ++i) {
        cairo_save(cr);
        cairo_translate(cr, rng.range(0, W), H * rng.range(0.75, 0.9));
        cairo_scale(cr, 1, 0.15);
        // The glow is painted while the flattening is in force, which turns it into a low streak.
        // Unlike a path, it could not be drawn after the restore and keep that shape.
        c.radialGlow(0, 0, W * 0.25, hex(0xC9B8F0, 0.25), hex(0xC9B8F0, 0));
        cairo_restore(cr);
    }
    // jack-o'-lanterns on top of the mist, one to each third of the ground so they never pile up
    for (int i = 0; i < 3; ++i) {
        // The centres fall within 0.08 to 0.32, 0.38 to 0.62 and 0.68 to 0.92 of the band, so
        // neighbours are at least 0.06 of it apart.
        double px = stage.middle(0.05 + 0.3 * i + rng.range(0.03, 0.27)), py = H * rng.range(0.86, 0.92);
        paintJackOLantern(c, px, py, H * rng.range(0.035, 0.045));
    }
}

}  // namespace assetgen

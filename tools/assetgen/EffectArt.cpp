// Drifting effects, the polar decorations, the Halloween visitors and glimmers, the numbered
// dots and the writing mascot.
#include "AnimalPortrait.h"
#include "Generator.h"
#include "Landscapes.h"
#include "PictureSizes.h"
#include "ResourceNames.h"

#include <cmath>

namespace assetgen {
namespace {

namespace rn = resource_names;

// Takes the centre of the picture, while renderSvg wants the top left corner of its square, hence
// the half size taken off both ways. The context's current transform applies, so callers can
// rotate or mirror the emoji by setting it up first.
void emojiAt(const Context& ctx, const Canvas& c, const std::string& code, double cx, double cy, double size,
             const Recolor& recolor = {}) {
    renderSvg(c.cr(), ctx.emoji.svg(code, recolor), cx - size / 2, cy - size / 2, size);
}

// Pictures the effects tint get light colours, so the tint decides the colour.
Recolor lightGrey(double brightness) {
    // The brightness is captured by value because the returned function is called after this one
    // has ended. Grey 0x808080 at 1.9 becomes 0xF3F3F3, and colours with a weighted brightness
    // above about 0.53 are clamped to pure white.
    return [brightness](unsigned rgb) { return toGrey(rgb, brightness); };
}

// Draws all flakes in white and picks the style by number: three six-armed stars, one soft glow,
// one emoji, and plain discs for whatever count is left.
void snow(const Context& ctx) {
    PictureSize s = pictureSize("effects/snow");
    for (int n = 1; n <= rn::snowFlakeCount; ++n) {
        Canvas c(s.width, s.height);
        double r = s.width / 2.0;
        if (n <= 3) {
            // An arm with its round cap reaches 1.07 times the given radius, so 0.85 keeps the
            // tips about 9 percent inside the edge. The turns of 0.4, 0.8 and 1.2 radians look
            // different because a six-armed star repeats only every 1.05.
            paintSnowflake(c, r, r, r * 0.85, hex(0xFFFFFF), n * 0.4);
        } else if (n == 4) {
            c.radialGlow(r, r, r * 0.8, hex(0xFFFFFF, 1), hex(0xFFFFFF, 0));
        } else if (n == 5) {
            // The colour passed in is ignored, so every hex fill and stroke turns white and only
            // the outline of the emoji remains.
            emojiAt(ctx, c, "2744", r, r, s.width * 0.9, [](unsigned) { return 0xFFFFFFu; });
        } else {
            c.fillCircle(r, r, r * 0.45, hex(0xFFFFFF, 0.95));
        }
        ctx.out.savePicture(rn::snowFlake(n), c);
    }
}

void leaves(const Context& ctx) {
    PictureSize s = pictureSize("effects/leaf");
    // Indexed by n - 1, so leafCount must not go past these seven entries. Repeated codes still
    // give different pictures through the angle and size chosen below.
    const char* codes[] = {"1f343", "1f341", "1f342", "1f343", "1f341", "1f342", "1f343"};
    for (int n = 1; n <= rn::leafCount; ++n) {
        Canvas c(s.width, s.height);
        cairo_save(c.cr());
        // Turns about the middle of the picture: the origin is moved there, rotated and moved
        // back. Without the two moves the leaf would swing round the top left corner and out of
        // view.
        cairo_translate(c.cr(), s.width / 2.0, s.height / 2.0);
        // Seven steps of 0.8 radians end at 5.6, short of a full turn, so no two leaves share an
        // angle. The three copies of the first code stand at 0.8, 3.2 and 5.6.
        cairo_rotate(c.cr(), n * 0.8);
        cairo_translate(c.cr(), -s.width / 2.0, -s.height / 2.0);
        emojiAt(ctx, c, codes[n - 1], s.width / 2.0, s.height / 2.0, s.width * (n > 3 ? 0.8 : 0.95), lightGrey(1.9));
        cairo_restore(c.cr());
        ctx.out.savePicture(rn::leaf(n), c);
    }
}

void bubbles(const Context& ctx) {
    PictureSize s = pictureSize("effects/bubble");
    for (int n = 1; n <= rn::bubbleCount; ++n) {
        Canvas c(s.width, s.height);
        // The 4 pixels leave room for the ring, which is 3 to 5 wide and so reaches at most 2.5
        // beyond r.
        double r = s.width / 2.0 - 4;
        double cx = s.width / 2.0, cy = s.height / 2.0;
        // Number nine is the only emoji here and gets no recolour function, so it keeps its own
        // colours.
        if (n == 9) {
            emojiAt(ctx, c, "1fae7", cx, cy, s.width);
        } else {
            // The middle is nearly clear and the rim denser, which makes the disc look hollow. The
            // ring is stroked afterwards so that it lies over this edge.
            c.radialGlow(cx, cy, r, hex(0xBFE9FF, 0.1), hex(0xBFE9FF, 0.45));
            cairo_arc(c.cr(), cx, cy, r, 0, 2 * M_PI);
            cairo_set_line_width(c.cr(), 3 + n % 3);
            c.setColor(hex(0xFFFFFF, 0.85));
            cairo_stroke(c.cr());
            // The highlight is a circle flattened to half its height and tilted. Cairo keeps path
            // points already transformed, so restoring before the fill leaves the ellipse as it is
            // while the transform is put back for later drawing.
            cairo_save(c.cr());
            cairo_translate(c.cr(), cx - r * 0.35, cy - r * 0.4);
            cairo_rotate(c.cr(), -0.7);
            cairo_scale(c.cr(), 1, 0.5);
            cairo_arc(c.cr(), 0, 0, r * 0.32, 0, 2 * M_PI);
            cairo_restore(c.cr());
            c.setColor(hex(0xFFFFFF, 0.9));
            cairo_fill(c.cr());
        }
        ctx.out.savePicture(rn::bubble(n), c);
    }
}

// The first three are greyed emojis and need one entry of codes each; higher numbers are built
// from petals, so flowerCount can grow without touching the array.
void flowers(const Context& ctx) {
    PictureSize s = pictureSize("effects/flower");
    const char* codes[] = {"1f33a", "1f33c", "1f338"};
    for (int n = 1; n <= rn::flowerCount; ++n) {
        Canvas c(s.width, s.height);
        double cx = s.width / 2.0, cy = s.height / 2.0;
        if (n <= 3) {
            emojiAt(ctx, c, codes[n - 1], cx, cy, s.width * 0.95, lightGrey(1.6));
        } else {
            // The fourth flower has eight petals, the fifth nine, and so on.
            int petals = 4 + n;
            for (int p = 0; p < petals; ++p) {
                double a = p * 2 * M_PI / petals;
                cairo_save(c.cr());
                // A petal's centre lies 0.22 of the width out and its long half axis is 0.2, so it
                // spans 0.02 to 0.42 and stays inside the picture. The centre disc of 0.12, drawn
                // after the petals, hides their inner ends.
                cairo_translate(c.cr(), cx + std::cos(a) * s.width * 0.22, cy + std::sin(a) * s.width * 0.22);
                cairo_rotate(c.cr(), a);
                cairo_scale(c.cr(), 1, 0.55);
                cairo_arc(c.cr(), 0, 0, s.width * 0.2, 0, 2 * M_PI);
                cairo_restore(c.cr());
                c.setColor(hex(0xFFFFFF, 0.95));
                cairo_fill(c.cr());
            }
            c.fillCircle(cx, cy, s.width * 0.12, hex(0xFFF2A8));
        }
        ctx.out.savePicture(rn::flower(n), c);
    }
}

// Two greyed emojis come first, then wrapped sweets drawn in white and light greys so that they
// too can take a tint.
void candies(const Context& ctx) {
    PictureSize s = pictureSize("halloween/effects/candy");
    for (int n = 1; n <= rn::candyCount; ++n) {
        Canvas c(s.width, s.height);
        double cx = s.width / 2.0, cy = s.height / 2.0;
        if (n <= 2) {
            emojiAt(ctx, c, n == 1 ? "1f36c" : "1f36d", cx, cy, s.width * 0.95, lightGrey(1.5));
        } else {
            cairo_t* cr = c.cr();
            // Cycles through 0.18, 0.20 and 0.22 of the width. The wrapper reaches 2.2 times r, at
            // most 0.484 of the width from the centre, so a larger factor would soon cut it off at
            // the edge.
            double r = s.width * (0.18 + 0.02 * (n % 3));
            // wrapper ends
            for (double side : {-1.0, 1.0}) {
                // The tip starts at 0.8 r, inside the body, so that the disc drawn next covers it
                // and no gap shows. The sign of side mirrors the triangle.
                cairo_move_to(cr, cx + side * r * 0.8, cy);
                cairo_line_to(cr, cx + side * r * 2.2, cy - r * 0.8);
                cairo_line_to(cr, cx + side * r * 2.2, cy + r * 0.8);
                cairo_close_path(cr);
                c.setColor(hex(0xE8E8E8));
                cairo_fill(cr);
            }
            c.fillCircle(cx, cy, r, hex(0xFFFFFF));
            cairo_set_line_width(cr, r * 0.25);
            // Collects three slanted stripes in one path, half a radius apart, and strokes them
            // together below.
            for (int k = -1; k <= 1; ++k) {
                cairo_move_to(cr, cx + k * r * 0.5 - r * 0.3, cy - r * 0.85);
                cairo_line_to(cr, cx + k * r * 0.5 + r * 0.3, cy + r * 0.85);
            }
            c.setColor(hex(0xBDBDBD));
            cairo_stroke(cr);
            c.fillCircle(cx - r * 0.35, cy - r * 0.35, r * 0.2, hex(0xFFFFFF, 0.9));
        }
        ctx.out.savePicture(rn::candy(n), c);
    }
}

// Makes two pictures of the same size for each number, the object and its light, so that the light
// can be laid over the object.
void glimmers(const Context& ctx) {
    PictureSize s = pictureSize("halloween/effects/glimmer");
    // Both arrays are read at n - 1 and belong together entry by entry; glimmerCount must not
    // exceed their four entries.
    const char* bases[] = {"1f383", "1f344", "1f56f", "1f52e"};
    const unsigned glow[] = {0xFFB347, 0x9CFF6B, 0xFFE08A, 0xC89BFF};
    for (int n = 1; n <= rn::glimmerCount; ++n) {
        Canvas base(s.width, s.height);
        emojiAt(ctx, base, bases[n - 1], s.width / 2.0, s.height * 0.58, s.width * 0.75);
        ctx.out.savePicture(rn::glimmerBase(n), base);
        Canvas top(s.width, s.height);
        // The outer colour is the same as the inner one with alpha 0, so the light fades out at
        // the sides without changing hue.
        top.radialGlow(s.width / 2.0, s.height * 0.55, s.width / 2.0, hex(glow[n - 1], 0.85), hex(glow[n - 1], 0));
        // A small white core on top of the coloured light makes its middle look brightest.
        top.radialGlow(s.width / 2.0, s.height * 0.55, s.width * 0.18, hex(0xFFFFFF, 0.8), hex(0xFFFFFF, 0));
        ctx.out.savePicture(rn::glimmerTop(n), top);
    }
}

// Each block looks up the size under the same name it saves to, so a renamed picture has to be
// changed in both places.
void visitors(const Context& ctx) {
    {
        PictureSize s = pictureSize("halloween/effects/witch.png");
        Canvas c(s.width, s.height);
        cairo_t* cr = c.cr();
        // broom across the picture, the mage riding it, flying to the right
        cairo_save(cr);
        cairo_translate(cr, s.width * 0.5, s.height * 0.7);
        // With y pointing down a negative angle lifts the right end, the one in front.
        cairo_rotate(cr, -0.12);
        // The stick runs from 0.45 of the width left of the pivot to 0.25 right of it.
        c.fillRect(-s.width * 0.45, -8, s.width * 0.7, 16, hex(0x8D5A2B));
        cairo_move_to(cr, -s.width * 0.42, 0);
        cairo_line_to(cr, -s.width * 0.25, -34);
        cairo_line_to(cr, -s.width * 0.25, 34);
        cairo_close_path(cr);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, s.width * 0.5, s.height * 0.7);
        cairo_rotate(cr, -0.12);
        cairo_move_to(cr, -s.width * 0.25, -30);
        cairo_line_to(cr, -s.width * 0.48, -60);
        cairo_line_to(cr, -s.width * 0.5, 0);
        cairo_line_to(cr, -s.width * 0.48, 60);
        cairo_line_to(cr, -s.width * 0.25, 30);
        cairo_close_path(cr);
        c.setColor(hex(0xE0A04A));
        cairo_fill(cr);
        cairo_restore(cr);
        // the emoji faces left; mirror it to face the flight
        cairo_save(cr);
        // Together with the scale this maps x to width - x, so the centre given as 0.45 of the
        // width ends up at 0.55. Scaling alone would put the mage left of the picture.
        cairo_translate(cr, s.width, 0);
        cairo_scale(cr, -1, 1);
        emojiAt(ctx, c, "1f9d9-200d-2640-fe0f", s.width * 0.45, s.height * 0.42, s.height * 0.72);
        cairo_restore(cr);
        ctx.out.savePicture("halloween/effects/witch.png", c);
    }
    {
        PictureSize s = pictureSize("halloween/effects/spider.png");
        // The spider is drawn as a square as wide as the picture and centred vertically by half
        // the difference: at 200 by 300 it starts 50 down.
        Canvas c(s.width, s.height);
        // the game's spider (animal 38), from the same picture as the animal itself
        renderSvg(c.cr(), animalSvg(ctx, 38), 0, (s.height - s.width) / 2.0, s.width);
        ctx.out.savePicture("halloween/effects/spider.png", c);
    }
}

void polarDecorations(const Context& ctx) {
    {
        PictureSize s = pictureSize("polar/effects/light2.png");
        Canvas c(s.width, s.height);
        // Serves as radius and as both centre coordinates, which relies on the picture being
        // square.
        double r = s.width / 2.0;
        c.radialGlow(r, r, r, hex(0xFFFFFF, 0.9), hex(0xFFFFFF, 0));
        c.fillCircle(r, r, r * 0.42, hex(0xFFFFFF));
        ctx.out.savePicture("polar/effects/light2.png", c);
    }
    {
        // a snowman wearing a red hat with a white brim and bobble
        // A Christmas hat for the last animal of the winter map: the map sets it on that animal's
        // head, in front of it, so it is only the hat, nothing below it.
        PictureSize s = pictureSize("polar/effects/hat.png");
        Canvas c(s.width, s.height);
        cairo_t* cr = c.cr();
        double W = s.width, H = s.height;
        // The outline climbs from the left end of the brim to the tip at the upper right and comes
        // back down to the right end. The straight closing edge at 0.27 of the height is hidden by
        // the brim.
        cairo_move_to(cr, W * 0.2, H * 0.27);
        cairo_curve_to(cr, W * 0.3, H * 0.06, W * 0.6, H * 0.0, W * 0.84, H * 0.08);
        cairo_curve_to(cr, W * 0.74, H * 0.12, W * 0.74, H * 0.2, W * 0.8, H * 0.27);
        cairo_close_path(cr);
        c.verticalGradient(0, hex(0xF0524F), H * 0.27, hex(0xC62828));
        cairo_fill(cr);
        // Drawn after the red part because it spans 0.24 to 0.31 of the height and has to cover
        // that lower edge.
        c.roundedRect(W * 0.12, H * 0.24, W * 0.76, H * 0.07, 18);
        c.setColor(hex(0xF5F5F5));
        cairo_fill(cr);
        // Sits over the tip of the hat. The radius is in pixels, as is the brim's corner, so
        // neither follows a change of the picture size.
        c.fillCircle(W * 0.85, H * 0.09, 26, hex(0xF5F5F5));
        ctx.out.savePicture("polar/effects/hat.png", c);
    }
}

// Draws every number twice, plain and lit, with the label at the same place and size in both so
// that it does not jump when one replaces the other.
void dots(const Context& ctx) {
    PictureSize s = pictureSize("halloween/dot");
    double r = s.width / 2.0;
    for (int k = 1; k <= rn::halloweenDotCount; ++k) {
        std::string label = std::to_string(k);
        Canvas off(s.width, s.height);
        // Slightly larger than the white disc above it, so it shows round that disc as a dark
        // edge.
        off.fillCircle(r, r, r * 0.62, hex(0x000000, 0.3));
        off.fillCircle(r, r, r * 0.58, hex(0xFFFFFF));
        cairo_arc(off.cr(), r, r, r * 0.58, 0, 2 * M_PI);
        cairo_set_line_width(off.cr(), 6);
        off.setColor(hex(0x7B4FC0));
        cairo_stroke(off.cr());
        off.text(label, r, r, r * 0.62, hex(0x3A2466));
        ctx.out.savePicture(rn::halloweenDotOff(k), off);
        Canvas on(s.width, s.height);
        // The glow reaches the picture's edge, but the solid disc drawn next covers its inner 0.6,
        // so only the outer part is seen as a halo.
        on.radialGlow(r, r, r, hex(0xFFE45C, 0.9), hex(0xFF9F1C, 0));
        on.fillCircle(r, r, r * 0.6, hex(0xFFC93C));
        cairo_arc(on.cr(), r, r, r * 0.6, 0, 2 * M_PI);
        cairo_set_line_width(on.cr(), 6);
        on.setColor(hex(0xFFFFFF));
        cairo_stroke(on.cr());
        on.text(label, r, r, r * 0.62, hex(0x7A2E00));
        ctx.out.savePicture(rn::halloweenDotOn(k), on);
    }
}

// The mascot stands at the bottom left of the name plate: still body, writing arm frames,
// looking head frames and closed eyes, all in one frame so the layers line up.
void mascot(const Context& ctx, int world) {
    PictureSize s = pictureSize("mascot");
    const double W = s.width, H = s.height;
    // World 1 is blue, 2 orange and any other value purple. The hat in drawHead is chosen by world
    // too, and there the remaining case is world 1.
    const Rgba fur = world == 1 ? hex(0x7EC8F0) : world == 2 ? hex(0xF6A94A) : hex(0x9C6ADE);
    const Rgba belly = hex(0xFFF4DE);
    // The body, arm, head and blink layers all measure from these values; changing them in one
    // layer only would pull the layers apart.
    const double bodyX = W * 0.38, bodyY = H * 0.7, bodyR = W * 0.3;
    const double headX = W * 0.4, headY = H * 0.36, headR = W * 0.27;
    // The order matters: 0 is the body, 1 to 3 the arm, 4 to 6 the head and 7 the closed eyes, so
    // the list needs at least eight names.
    std::vector<std::string> names = rn::mascotPictures(world);

    Canvas still(s.width, s.height);
    {
        cairo_t* cr = still.cr();
        // The feet come first so that the body lies over them.
        still.fillCircle(bodyX - 40, H - 16, 30, hex(0xF08C00));
        still.fillCircle(bodyX + 40, H - 16, 30, hex(0xF08C00));
        cairo_save(cr);
        cairo_translate(cr, bodyX, bodyY);
        // Makes the body 1.15 times as tall as wide. As with the belly below, the path keeps this
        // shape after the restore.
        cairo_scale(cr, 1, 1.15);
        cairo_arc(cr, 0, 0, bodyR, 0, 2 * M_PI);
        cairo_restore(cr);
        still.setColor(fur);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, bodyX + 6, bodyY + 18);
        cairo_scale(cr, 1, 1.2);
        cairo_arc(cr, 0, 0, bodyR * 0.62, 0, 2 * M_PI);
        cairo_restore(cr);
        still.setColor(belly);
        cairo_fill(cr);
        if (world == 1) still.fillRect(bodyX - bodyR * 0.8, bodyY - bodyR * 1.05, bodyR * 1.6, 26, hex(0xE53935));
    }
    ctx.out.savePicture(names[0], still);

    for (int i = 1; i <= 3; ++i) {  // the writing arm, pencil moving along the plate
        Canvas arm(s.width, s.height);
        cairo_t* cr = arm.cr();
        // Gives -0.5, -0.15 and 0.2 radians. With y pointing down, the hand moves from 0.15 of the
        // width above the shoulder to 0.06 below it.
        double angle = -0.5 + 0.35 * (i - 1);
        // The shoulder lies inside the body ellipse, so the arm joins the body without a gap when
        // the layers are stacked.
        double sx = bodyX + bodyR * 0.6, sy = bodyY - bodyR * 0.2;
        double ex = sx + std::cos(angle) * W * 0.32, ey = sy + std::sin(angle) * W * 0.32;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 30);
        arm.setColor(fur);
        cairo_move_to(cr, sx, sy);
        cairo_line_to(cr, ex, ey);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 12);
        arm.setColor(hex(0xFFC93C));
        cairo_move_to(cr, ex - 4, ey - 30);
        cairo_line_to(cr, ex + 14, ey + 30);
        cairo_stroke(cr);
        arm.fillCircle(ex + 16, ey + 36, 6, hex(0x514C43));
        // The paw is painted after the pencil so that it seems to hold it.
        arm.fillCircle(ex, ey, 18, fur);
        ctx.out.savePicture(names[i], arm);
    }

    // Draws either a whole head or just the closed lids. look runs from 1 (down) to -1 (up); it
    // moves the head by up to 8 pixels and the pupils by up to 0.12 of the head radius in the same
    // direction.
    auto drawHead = [&](const Canvas& c, double look, bool closed) {
        cairo_t* cr = c.cr();
        double hy = headY + look * 8;
        // The closed picture leaves out everything but the lids, so it stays transparent elsewhere
        // and can be laid over a head.
        if (!closed) {
            c.fillCircle(headX, hy, headR, fur);
            c.fillCircle(headX - headR * 0.75, hy - headR * 0.75, headR * 0.3, fur);  // ears
            c.fillCircle(headX + headR * 0.75, hy - headR * 0.75, headR * 0.3, fur);
            cairo_move_to(cr, headX - 14, hy + 18);
            cairo_line_to(cr, headX + 14, hy + 18);
            cairo_line_to(cr, headX, hy + 40);
            cairo_close_path(cr);
            c.setColor(hex(0xF08C00));
            cairo_fill(cr);
            if (world == 2) {  // safari hat
                c.roundedRect(headX - headR * 1.2, hy - headR * 0.95, headR * 2.4, 22, 10);
                c.setColor(hex(0xC8A46A));
                cairo_fill(cr);
                // With y pointing down, the arc from pi to two pi is the upper half of the circle.
                // The fill closes it along the brim and reuses the brim's colour.
                cairo_arc(cr, headX, hy - headR * 0.9, headR * 0.7, M_PI, 2 * M_PI);
                cairo_fill(cr);
            } else if (world == 3) {  // witch hat
                cairo_move_to(cr, headX - headR * 1.1, hy - headR * 0.8);
                cairo_line_to(cr, headX + headR * 0.3, hy - headR * 2.0);
                cairo_line_to(cr, headX + headR * 1.1, hy - headR * 0.8);
                cairo_close_path(cr);
                c.setColor(hex(0x2D1A52));
                cairo_fill(cr);
                c.fillRect(headX - headR * 0.6, hy - headR * 1.0, headR * 1.2, 14, hex(0xFF9F1C));
            } else {  // bobble hat
                cairo_arc(cr, headX, hy - headR * 0.55, headR * 0.8, M_PI, 2 * M_PI);
                c.setColor(hex(0xE53935));
                cairo_fill(cr);
                c.fillCircle(headX, hy - headR * 1.4, 18, hex(0xFFFFFF));
            }
        }
        for (double side : {-1.0, 1.0}) {
            double ex = headX + side * headR * 0.4, ey = hy - headR * 0.05;
            if (closed) {
                // At 0.3 of the head radius the lid is a little larger than the 0.28 eye white and
                // covers it completely.
                c.fillCircle(ex, ey, headR * 0.3, fur);
                cairo_move_to(cr, ex - headR * 0.22, ey);
                // The control points hang 12 pixels down, which makes the lash line sag by 9 at
                // its middle.
                cairo_curve_to(cr, ex - 8, ey + 12, ex + 8, ey + 12, ex + headR * 0.22, ey);
                cairo_set_line_width(cr, 6);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                c.setColor(hex(0x292F33));
                cairo_stroke(cr);
            } else {
                c.fillCircle(ex, ey, headR * 0.28, hex(0xFFFFFF));
                // Both pupils move 6 pixels to the right instead of mirroring with side, so the
                // two eyes look the same way.
                c.fillCircle(ex + 6, ey + look * headR * 0.12, headR * 0.14, hex(0x292F33));
                c.fillCircle(ex + 10, ey + look * headR * 0.12 - 6, 4, hex(0xFFFFFF));
            }
        }
    };
    // looking: 1 down at the plate, 2 half way, 3 up at the child
    for (int i = 1; i <= 3; ++i) {
        Canvas head(s.width, s.height);
        // The frames 1, 2 and 3 give look values of 1, 0 and -1.
        drawHead(head, 1.0 - (i - 1), false);
        ctx.out.savePicture(names[3 + i], head);
    }
    Canvas blink(s.width, s.height);
    // Uses the same look as the first head frame, so the lids land exactly on that frame's eyes.
    drawHead(blink, 1.0, true);
    ctx.out.savePicture(names[7], blink);
}

}  // namespace

// The jobs run later and hold ctx by reference, so it must outlive the run. The world number is
// copied, since the loop variable is gone by then. Steps within one job run in order, and an
// exception in one skips the rest of that job.
void addEffectJobs(JobList& jobs, const Context& ctx) {
    jobs.add("drifting effects", 2, [&ctx] {
        snow(ctx);
        leaves(ctx);
        bubbles(ctx);
        flowers(ctx);
    });
    jobs.add("halloween pieces", 2, [&ctx] {
        candies(ctx);
        glimmers(ctx);
        visitors(ctx);
        dots(ctx);
    });
    jobs.add("polar decorations", 1, [&ctx] { polarDecorations(ctx); });
    for (int w = 1; w <= 3; ++w) jobs.add("mascot " + std::to_string(w), 1, [&ctx, w] { mascot(ctx, w); });
}

}  // namespace assetgen

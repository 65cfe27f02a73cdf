// Buttons, markers, plates, popups, the photo book's pieces, the parental lock, more games,
// the menu and the title pictures.
#include "AnimalPortrait.h"
#include "Generator.h"
#include "Landscapes.h"
#include "PictureSizes.h"
#include "ResourceNames.h"
#include "common/ParentWords.h"
#include "common/WordRooms.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace assetgen {
namespace {

namespace rn = resource_names;

const Rgba ink = hex(0x514C43);  // the name plates' text colour (81, 76, 67)

// The centre is turned into the top left corner by taking half the size off each coordinate.
// squareBox does the same sum, so a caller that hands both the same three numbers has keepClear
// test the very square the emoji is drawn in.
void emojiAt(const Context& ctx, const Canvas& c, const std::string& code, double cx, double cy, double size,
             const Recolor& recolor = {}) {
    renderSvg(c.cr(), ctx.emoji.svg(code, recolor), cx - size / 2, cy - size / 2, size);
}

// A box on a picture, in its pixels from the top left.
struct Box {
    // Y grows downwards, so top is the smaller number. The tests in keepClear and keepWithin rely
    // on left <= right and top <= bottom; a box with swapped sides would give wrong answers
    // without any error.
    double left, top, right, bottom;
};

// An emoji's square (or a star's), centred on (cx, cy).
Box squareBox(double cx, double cy, double size) { return {cx - size / 2, cy - size / 2, cx + size / 2, cy + size / 2}; }

// What drawAnimalPortrait may fill.
Box portraitBox(double cx, double bottom, double maxWidth, double maxHeight) {
    // The portrait stands on `bottom` and grows upwards and to both sides of cx. Callers must pass
    // the same four numbers to drawAnimalPortrait, or the check covers another area than the
    // drawing.
    return {cx - maxWidth / 2, bottom - maxHeight, cx + maxWidth / 2, bottom};
}

// A WordRoom holds fractions of the picture measured from the bottom, while a Box holds pixels
// from the top, hence the 1 - y. On a picture 1000 high, a room from 0.1 to 0.3 becomes top 700,
// bottom 900.
Box roomOn(const WordRoom& room, const PictureSize& s) {
    return {room.left() * s.width, (1 - room.top()) * s.height, room.right() * s.width, (1 - room.bottom()) * s.height};
}

// A figure in the room the game writes a line in would sit under the words.
void keepClear(const std::string& picture, const WordRoom& room, const PictureSize& s, const Box& figure) {
    const Box r = roomOn(room, s);
    // Two boxes overlap only when they do so across and down at once. The comparisons are strict,
    // so a figure whose feet stand exactly on the room's top edge passes. The test uses the whole
    // box the figure may fill, so it can fail even where the drawn animal is smaller.
    if (figure.left < r.right && r.left < figure.right && figure.top < r.bottom && r.top < figure.bottom)
        throw std::runtime_error(picture + ": a figure reaches into the room kept for its words");
}

// A line written past its ground (a ribbon, say) would run over the picture's edge.
void keepWithin(const std::string& picture, const WordRoom& room, const PictureSize& s, const Box& ground) {
    const Box r = roomOn(room, s);
    // One side sticking out is enough to fail, while a room that shares an edge with its ground
    // passes. The caller checks before it saves, so a picture that fails is not written.
    if (r.left < ground.left || r.right > ground.right || r.top < ground.top || r.bottom > ground.bottom)
        throw std::runtime_error(picture + ": the room kept for its words runs off the ground they are written on");
}

// A round glossy button with an icon drawn by `icon` in a unit box centred on (0, 0), radius 1.
void roundButton(const Context& ctx, const std::string& name, const Rgba& top, const Rgba& bottom,
                 const std::function<void(cairo_t*)>& icon) {
    // The name serves as both the key for the size and the file to save, so a new button needs an
    // entry under its full name in the size table.
    PictureSize s = pictureSize(name);
    Canvas c(s.width, s.height);
    cairo_t* cr = c.cr();
    // The radius and both centre coordinates come from the width alone, so the picture has to be
    // square; in a taller one the button would sit at the top.
    double r = s.width / 2.0;
    // The shadow lies 4 pixels lower than the face. It ends at 2r - 2 from the top, just below the
    // white ring, whose outer edge is r - 8 + 4.5 = r - 3.5 from the centre, so a thin dark line
    // shows at the bottom and nothing is cut off.
    c.fillCircle(r, r + 4, r - 6, hex(0x000000, 0.2));
    cairo_arc(cr, r, r, r - 8, 0, 2 * M_PI);
    c.verticalGradient(0, top, s.height, bottom);
    // The path is kept so that the white ring follows the same circle. The ring comes second and
    // covers the rough edge of the fill.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 9);
    c.setColor(hex(0xFFFFFF));
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, r, r);
    // One icon unit is half the button's radius, and line widths scale with it: on a button 200
    // wide the unit is 50 pixels, so the cross's 0.36 line is 18 pixels thick.
    cairo_scale(cr, r * 0.5, r * 0.5);
    // The icons set no colour of their own but draw in whatever is current. That lets restartIcon
    // be white here and orange on the restart popup. It must be set after the gradient, which
    // would otherwise still be the source.
    c.setColor(hex(0xFFFFFF));
    // An icon has to end with a fill or stroke that uses up its path. A point left over would be
    // joined by a line to the shine's arc below.
    icon(cr);
    cairo_restore(cr);
    // shine
    cairo_save(cr);
    cairo_translate(cr, r * 0.8, r * 0.55);
    cairo_scale(cr, 1, 0.55);
    cairo_arc(cr, 0, 0, r * 0.45, 0, 2 * M_PI);
    // The scale is undone before the fill: cairo keeps the points already placed, so the circle
    // stays a flat ellipse, while later drawing is back in plain pixels.
    cairo_restore(cr);
    c.setColor(hex(0xFFFFFF, 0.22));
    cairo_fill(cr);
    ctx.out.savePicture(name, c);
}

void crossIcon(cairo_t* cr) {
    // The round caps add half the line width, so the arms reach 0.7 + 0.18 = 0.88 on each axis and
    // stay inside the unit box. Both arms go into one stroke, so the crossing would not be painted
    // twice even in a see-through colour.
    cairo_set_line_width(cr, 0.36);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -0.7, -0.7);
    cairo_line_to(cr, 0.7, 0.7);
    cairo_move_to(cr, 0.7, -0.7);
    cairo_line_to(cr, -0.7, 0.7);
    cairo_stroke(cr);
}

// The loudspeaker keeps to the left half, from -1.0 to -0.05, which leaves the right half to the
// waves of soundOnIcon or the cross of soundOffIcon.
void speaker(cairo_t* cr) {
    cairo_move_to(cr, -1.0, -0.35);
    cairo_line_to(cr, -0.55, -0.35);
    cairo_line_to(cr, -0.05, -0.8);
    cairo_line_to(cr, -0.05, 0.8);
    cairo_line_to(cr, -0.55, 0.35);
    cairo_line_to(cr, -1.0, 0.35);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void soundOnIcon(cairo_t* cr) {
    speaker(cr);
    cairo_set_line_width(cr, 0.17);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Both waves bend round the same point near the speaker's mouth, from -0.9 to 0.9 radians, so
    // they open to the right. The outer one ends at 0.05 + 0.8 + 0.085 = 0.935, still within the
    // unit.
    for (double r : {0.45, 0.8}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0.05, 0, r, -0.9, 0.9);
        cairo_stroke(cr);
    }
}

void soundOffIcon(cairo_t* cr) {
    speaker(cr);
    cairo_set_line_width(cr, 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The small cross is centred on x = 0.65, beside the loudspeaker rather than over it, so the
    // shape stays readable in a single colour.
    cairo_move_to(cr, 0.3, -0.4);
    cairo_line_to(cr, 1.0, 0.4);
    cairo_move_to(cr, 1.0, -0.4);
    cairo_line_to(cr, 0.3, 0.4);
    cairo_stroke(cr);
}

// A clockwise circular arrow; the head sits on the arc's end and points along it, so the two read as one.
void restartIcon(cairo_t* cr) {
    // Cairo's y points down, so growing angles run clockwise on the screen. The arc starts at
    // about -40 degrees, upper right, passes the bottom and ends at about 220 degrees, upper left,
    // leaving a gap of roughly 101 degrees at the top for the head.
    const double radius = 0.68, start = -M_PI * 0.22, end = M_PI * 1.22;
    cairo_set_line_width(cr, 0.3);
    // Flat ends, because a round cap would bulge out under the arrow head. The tail gets its
    // rounding from a separate disc of radius 0.15, half the line width of 0.3, so those two
    // numbers change together.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, radius, start, end);
    cairo_stroke(cr);
    // round off the tail only
    cairo_arc(cr, radius * std::cos(start), radius * std::sin(start), 0.15, 0, 2 * M_PI);
    cairo_fill(cr);
    double ex = radius * std::cos(end), ey = radius * std::sin(end);
    double ox = std::cos(end), oy = std::sin(end);  // outward from the centre
    // The outward direction turned by a quarter circle. It points the way the angle grows, so the
    // head follows the arc if `end` is moved; drawing the arc the other way round would need the
    // signs swapped.
    double tx = -oy, ty = ox;                       // the arc's direction at its end
    // The base is 0.34 to each side against the line's 0.15, so the head stands out by 0.19 on
    // both. It starts 0.04 behind the arc's end, and that overlap keeps a hairline from showing
    // between the two.
    const double halfBase = 0.34, length = 0.46, back = 0.04;
    cairo_move_to(cr, ex - tx * back + ox * halfBase, ey - ty * back + oy * halfBase);
    cairo_line_to(cr, ex + tx * length, ey + ty * length);
    cairo_line_to(cr, ex - tx * back - ox * halfBase, ey - ty * back - oy * halfBase);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.06);
    // A thin stroke in the same colour with round joins softens the three corners and makes the
    // head 0.03 larger all round.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void nextIcon(cairo_t* cr) {
    // The triangle is set to the right so that its weight, not its box, is in the middle: the
    // corners average (-0.45 - 0.45 + 0.8) / 3 = -0.03. Centring the box would make it look pushed
    // to the left.
    cairo_move_to(cr, -0.45, -0.8);
    cairo_line_to(cr, 0.8, 0);
    cairo_line_to(cr, -0.45, 0.8);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 0.2);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void checkIcon(cairo_t* cr) {
    cairo_set_line_width(cr, 0.36);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Both strokes of the tick are one path, so the corner gets the round join; two separate lines
    // would meet only by their caps.
    cairo_move_to(cr, -0.75, 0.0);
    cairo_line_to(cr, -0.2, 0.55);
    cairo_line_to(cr, 0.8, -0.6);
    cairo_stroke(cr);
}

void pillButton(const Context& ctx, const std::string& name, const Rgba& top, const Rgba& bottom,
                const std::function<void(cairo_t*)>& icon) {
    PictureSize s = pictureSize(name);
    Canvas c(s.width, s.height);
    cairo_t* cr = c.cr();
    c.roundedRect(8, 12, s.width - 16, s.height - 16, s.height * 0.4);
    c.setColor(hex(0x000000, 0.2));
    cairo_fill(cr);
    // The face runs from 6 to height - 12 and the shadow from 12 to height - 4. With the white
    // line's outer half of 4 pixels, that leaves 4 pixels of shadow showing underneath.
    c.roundedRect(8, 6, s.width - 16, s.height - 18, s.height * 0.4);
    c.verticalGradient(0, top, s.height, bottom);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 8);
    c.setColor(hex(0xFFFFFF));
    cairo_stroke(cr);
    cairo_save(cr);
    // Lifted by 4 because the face's own middle lies 3 pixels above the picture's; at the plain
    // centre the icon would seem to sink towards the shadow.
    cairo_translate(cr, s.width / 2.0, s.height / 2.0 - 4);
    // The unit comes from the height, equal both ways, so a longer pill does not stretch the icon.
    cairo_scale(cr, s.height * 0.3, s.height * 0.3);
    c.setColor(hex(0xFFFFFF));
    icon(cr);
    cairo_restore(cr);
    ctx.out.savePicture(name, c);
}

// A board with a soft frame: the base of popups, plates and the lock.
void board(const Canvas& c, double x, double y, double w, double h, double radius, const Rgba& top, const Rgba& bottom,
           const Rgba& frame, double frameWidth) {
    cairo_t* cr = c.cr();
    // The shadow is drawn first and ends at y + h, the very bottom of the given box. It is 6
    // pixels narrower on each side, so it shows below the board and not beside it.
    c.roundedRect(x + 6, y + 12, w - 12, h - 12, radius);
    c.setColor(hex(0x000000, 0.22));
    cairo_fill(cr);
    // A stroke lies half on each side of its path, so the path is moved in by half the frame. The
    // frame's outer edge then touches x, y and x + w exactly and stops at y + h - 10, leaving 10
    // pixels for the shadow. Callers can therefore pass the whole picture without losing any of
    // the frame.
    c.roundedRect(x + frameWidth / 2, y + frameWidth / 2, w - frameWidth, h - frameWidth - 10, radius);
    c.verticalGradient(y, top, y + h, bottom);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, frameWidth);
    c.setColor(frame);
    cairo_stroke(cr);
}

// The size key is apart from the file name because several stars share one size: the three grey,
// sand and violet ones all use "ui/star".
void starPicture(const Context& ctx, const std::string& name, const std::string& sizeKey, const Rgba& fill,
                 const Rgba& rim, bool glow) {
    PictureSize s = pictureSize(sizeKey);
    Canvas c(s.width, s.height);
    double r = s.width / 2.0;
    // The glow goes down first, under the star, and fades to nothing at radius r, so no hard edge
    // shows where the picture ends.
    if (glow) c.radialGlow(r, r, r, hex(0xFFF6B0, 0.7), hex(0xFFF6B0, 0));
    c.star(r, r * 1.05, r * 0.88, r * 0.42, 5, 0);
    cairo_set_line_join(c.cr(), CAIRO_LINE_JOIN_ROUND);
    // The rim is stroked before the fill, which then covers its inner half: with r = 100 the line
    // is 12 wide and 6 of it stay visible, outside the star. Filling first would make the coloured
    // part thinner.
    cairo_set_line_width(c.cr(), r * 0.12);
    c.setColor(rim);
    cairo_stroke_preserve(c.cr());
    c.setColor(fill);
    cairo_fill(c.cr());
    // A small four-pointed gleam above and left of the middle, drawn last so that it lies on the
    // fill.
    c.star(r * 0.88, r * 0.85, r * 0.22, r * 0.1, 4, 0.3);
    c.setColor(hex(0xFFFFFF, 0.7));
    cairo_fill(c.cr());
    ctx.out.savePicture(name, c);
}

void arrowPicture(const Context& ctx, const std::string& name, const Rgba& fill, const Rgba& rim) {
    PictureSize s = pictureSize("ui/arrow");
    Canvas c(s.width, s.height);
    cairo_t* cr = c.cr();
    double W = s.width, H = s.height;
    // The shaft comes down from the top to half the height, and the head widens there and ends in
    // a point at the bottom centre. The margin of 8 leaves room for the outer 5 pixels of the 10
    // wide rim.
    cairo_move_to(cr, W * 0.3, 8);
    cairo_line_to(cr, W * 0.7, 8);
    cairo_line_to(cr, W * 0.7, H * 0.5);
    cairo_line_to(cr, W - 8, H * 0.5);
    cairo_line_to(cr, W / 2, H - 8);
    cairo_line_to(cr, 8, H * 0.5);
    cairo_line_to(cr, W * 0.3, H * 0.5);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 10);
    c.setColor(rim);
    cairo_stroke_preserve(cr);
    c.verticalGradient(0, fill, H, mix(fill, hex(0x000000), 0.25));
    cairo_fill(cr);
    ctx.out.savePicture(name, c);
}

void plate(const Context& ctx, const std::string& name, const Rgba& top, const Rgba& bottom) {
    PictureSize s = pictureSize(name);
    Canvas c(s.width, s.height);
    // Corners and frame are shares of the height, so plates of different sizes keep the same look.
    // The 10 pixels that board() leaves for the shadow do not scale.
    board(c, 0, 0, s.width, s.height, s.height * 0.45, top, bottom, hex(0xB88B5A), s.height * 0.07);
    ctx.out.savePicture(name, c);
}

void soundIcon(const Context& ctx) {
    PictureSize s = pictureSize("ui/sound-icon.png");
    Canvas c(s.width, s.height);
    double r = s.width / 2.0;
    c.fillCircle(r, r, r - 4, hex(0xF7A440));
    cairo_save(c.cr());
    cairo_translate(c.cr(), r - 4, r);
    // The unit here is 0.55 of the radius. With r = 50 the icon reaches from 46 - 27.5 = 18.5 to
    // about 72, well within the orange disc, which ends at 96.
    cairo_scale(c.cr(), r * 0.55, r * 0.55);
    c.setColor(hex(0xFFFFFF));
    soundOnIcon(c.cr());
    cairo_restore(c.cr());
    ctx.out.savePicture("ui/sound-icon.png", c);
}

// The emoji's square is 1.05 of the height and centred at 0.55, so it runs from 0.025 to 1.075:
// the finger stays close to the top edge and the lowest part is cut off by the picture. Moving it
// down would put a gap between the hint's anchor and the finger.
void hand(const Context& ctx) {
    PictureSize s = pictureSize("ui/hand.png");
    Canvas c(s.width, s.height);
    // the finger tip at the top centre: the hint hand hangs from it
    emojiAt(ctx, c, "1f446", s.width / 2.0, s.height * 0.55, s.height * 1.05);
    ctx.out.savePicture("ui/hand.png", c);
}

void loadingScreen(const Context& ctx, const std::string& name, int world) {
    PictureSize s = pictureSize("ui/loading");
    // The scene fills its own full canvas and is then laid through a rounded shape onto the second
    // one, so the scene painters need to know nothing about the corners.
    Canvas scene(s.width, s.height);
    if (world == 1) paintPolarScene(scene, 71, false);
    else if (world == 2) paintSavannahScene(scene, 72);
    else if (world == 3) paintHalloweenScene(scene, 73);
    else {
        scene.verticalGradient(0, hex(0xFCE9C8), s.height, hex(0xE9B97A));
        cairo_paint(scene.cr());
    }
    Canvas c(s.width, s.height);
    c.roundedRect(10, 10, s.width - 20, s.height - 20, 60);
    cairo_save(c.cr());
    // The clip keeps the path for the white line, and the restore below removes the clip before
    // that line is drawn. Still clipped, the outer 7 of its 14 pixels would be lost.
    cairo_clip_preserve(c.cr());
    cairo_set_source_surface(c.cr(), scene.surface(), 0, 0);
    cairo_paint(c.cr());
    cairo_restore(c.cr());
    cairo_set_line_width(c.cr(), 14);
    c.setColor(hex(0xFFFFFF));
    cairo_stroke(c.cr());
    // each world's loading screen shows one of its animals: the polar bear, the lion, the owl
    static const int animals[] = {0, 20, 36, 43};
    const double cx = s.width / 2.0;
    // World 0 is the photo book: it shows an emoji and does not read the first entry of `animals`,
    // which is there only so that worlds 1 to 3 can be used as the index.
    if (world == 0) {
        const double cy = s.height * 0.45, size = s.height * 0.42;
        emojiAt(ctx, c, "1f4d6", cx, cy, size);
        keepClear(name, WordRooms::kLoading, s, squareBox(cx, cy, size));
    } else {
        // The animal's box goes from 0.17 to 0.67 of the height. The same variables go to the
        // drawing and the check, so moving the animal down into the word's room stops the run
        // instead of spoiling the picture.
        const double feet = s.height * 0.67, wide = s.width * 0.6, high = s.height * 0.5;
        drawAnimalPortrait(ctx, c, animals[world], cx, feet, wide, high);
        keepClear(name, WordRooms::kLoading, s, portraitBox(cx, feet, wide, high));
    }
    // the word under the animal is written by the game, in the child's language
    ctx.out.savePicture(name, c);
}

void worldCongrats(const Context& ctx, int world) {
    PictureSize s = pictureSize("world/congrats");
    Canvas c(s.width, s.height);
    // Any world other than 1 and 2 gets the violet pair, but the table of animals below is read at
    // world - 1, so only 1, 2 and 3 may be passed.
    Rgba top = world == 1 ? hex(0xE8F6FF) : world == 2 ? hex(0xFFF2D6) : hex(0x5B3A8C);
    Rgba bottom = world == 1 ? hex(0xA9D5F0) : world == 2 ? hex(0xF2C06E) : hex(0x2D1A52);
    board(c, 0, 0, s.width, s.height, 80, top, bottom, hex(0xFFFFFF), 18);
    // the cheer above the animals and the line under them are written by the game, in the child's language
    // three of the world's animals: polar bear, seal, arctic fox; lion, giraffe, elephant; cat, owl, bat
    static const int trio[3][3] = {{20, 17, 4}, {36, 23, 31}, {37, 43, 39}};
    for (int i = 0; i < 3; ++i) {
        // The three stand at 0.25, 0.5 and 0.75 of the width on one common line for their feet.
        const double cx = s.width * (0.25 + 0.25 * i), feet = s.height * 0.72;
        // The last argument is true for the left animal only and turns it towards the middle, as
        // on the menu logos.
        drawAnimalPortrait(ctx, c, trio[world - 1][i], cx, feet, 330, 340, i == 0);
        // Each animal is tested against both lines of text, since a taller box could reach the
        // cheer above and lower feet the line below.
        for (const WordRoom& room : {WordRooms::kHooray, WordRooms::kFoundEveryAnimal})
            keepClear(rn::congratsPicture(world), room, s, portraitBox(cx, feet, 330, 340));
    }
    ctx.out.savePicture(rn::congratsPicture(world), c);
}

void bookFrames(const Context& ctx) {
    PictureSize s = pictureSize("ui/book/frame");
    for (int k = 1; k <= 7; ++k) {
        Canvas c(s.width, s.height);
        cairo_t* cr = c.cr();
        double W = s.width, H = s.height;
        double spine = W * 0.5, top = H * 0.14, bottom = H * 0.9;
        // pages (open from frame 2 on)
        double open = (k - 1) / 5.0;
        // Frame 7 would come to 1.2. Held at 1 it repeats the fully open cover of frame 6 and
        // differs only in the photo and the sparkle.
        if (open > 1) open = 1;
        // right page always under the cover
        c.roundedRect(spine, top, W * 0.44, bottom - top, 10);
        c.setColor(hex(0xFFFDF5));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 5);
        c.setColor(hex(0x8D6E4F));
        cairo_stroke(cr);
        // These are drawn before the cover. That works because the cover lies over the left side
        // by then; in a frame with the cover still on the right they would be hidden.
        if (k == 7) {  // a photo on the page and a sparkle: a new photo waits
            // The photo spans 0.56 to 0.86 of the width. The animal is centred at 0.71, its
            // middle, and is a little smaller than the photo both ways, so a blue border stays
            // round it.
            c.fillRect(spine + W * 0.06, top + H * 0.1, W * 0.3, H * 0.4, hex(0x9ED0F0));
            drawAnimalPortrait(ctx, c, 20, spine + W * 0.21, top + H * 0.48, W * 0.28, H * 0.36);
            c.star(W * 0.86, H * 0.16, 26, 8, 4, 0);
            c.setColor(hex(0xFFD43B));
            cairo_fill(cr);
        }
        // the cover turns from the right over to the left: its width follows the cosine
        double angle = open * M_PI;
        // Positive is to the right of the spine, negative to the left. Frame 1 gives 0.44 W, frame
        // 3 (72 degrees) 0.136 W, frame 4 (108 degrees) -0.136 W and frame 6 -0.44 W. No frame
        // falls on 90 degrees, where the cover would be a mere line.
        double cw = W * 0.44 * std::cos(angle);
        double x0 = spine, x1 = spine + cw;
        if (x1 < x0) std::swap(x0, x1);
        // The free edge grows taller than the spine while the cover stands up, as if it came
        // nearer. It is largest in frames 3 and 4, about 0.048 H at each end, and practically
        // nothing when the cover lies flat.
        double lift = std::sin(angle) * H * 0.05;
        cairo_new_path(cr);
        cairo_move_to(cr, spine, top);
        cairo_line_to(cr, spine + cw, top - lift);
        cairo_line_to(cr, spine + cw, bottom + lift);
        cairo_line_to(cr, spine, bottom);
        cairo_close_path(cr);
        // Past 90 degrees one looks at the cover's cream inner side, which is from frame 4 on.
        bool inside = angle > M_PI / 2;
        c.setColor(inside ? hex(0xFFF8E8) : hex(0xD9534F));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 6);
        c.setColor(hex(0x8D3A34));
        cairo_stroke(cr);
        // The paw is not squeezed along with the cover, so it is drawn only while there is width
        // for it: frame 1 (0.44 W) and frame 2 (0.356 W) have it, frame 3 (0.136 W) does not.
        if (!inside && std::fabs(cw) > W * 0.2) {
            emojiAt(ctx, c, "1f43e", spine + cw * 0.5, (top + bottom) / 2, H * 0.3);
        }
        // The spine comes last because it hides the inner edges of both the page and the cover.
        c.fillRect(spine - 5, top - 6, 10, bottom - top + 12, hex(0x8D3A34));
        ctx.out.savePicture(rn::bookFrame(k), c);
    }
}

void bookTexture(const Context& ctx, const std::string& name, unsigned base, unsigned motif, int kind) {
    PictureSize s = pictureSize("ui/book/texture");
    Canvas c(s.width, s.height);
    double S = s.width;
    c.fillRect(0, 0, S, S, hex(base));
    // The starting number depends only on the kind (12, 19 or 26), so each texture has its own
    // scatter and does not depend on the order in which they are made.
    Rng rng(kind * 7 + 5);
    for (int i = 0; i < 30; ++i) {
        // The four values are drawn from left to right. Changing their order, or adding a draw
        // between them, changes the whole pattern after it.
        double x = rng.range(0, S), y = rng.range(0, S), r = rng.range(8, 22), rot = rng.range(0, 3);
        // Each motif is drawn nine times, one texture width apart, so that the texture can be
        // repeated without a seam. With S = 512, a star at x = 505 runs over the right edge, and
        // its copy at x = -7 supplies the missing part on the left.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                double px = x + dx * S, py = y + dy * S;
                if (kind == 1) paintSnowflake(c, px, py, r, hex(motif, 0.5), rot);
                else if (kind == 2) c.fillCircle(px, py, r * 0.45, hex(motif, 0.45));
                else {
                    c.star(px, py, r * 0.6, r * 0.25, 5, rot);
                    c.setColor(hex(motif, 0.55));
                    cairo_fill(c.cr());
                }
            }
    }
    ctx.out.savePicture(name, c);
}

void bookTitle(const Context& ctx, const std::string& name, const Rgba& ribbon) {
    PictureSize s = pictureSize("ui/book/title");
    Canvas c(s.width, s.height);
    cairo_t* cr = c.cr();
    double W = s.width, H = s.height;
    // The ribbon's two tails, each with a notch cut into its outer side. They are darker and drawn
    // first, so the ribbon laid over their inner ends seems to lie in front.
    cairo_move_to(cr, 0, H * 0.2);
    cairo_line_to(cr, W * 0.12, H * 0.2);
    cairo_line_to(cr, W * 0.12, H * 0.85);
    cairo_line_to(cr, 0, H * 0.85);
    cairo_line_to(cr, W * 0.05, H * 0.52);
    cairo_close_path(cr);
    cairo_move_to(cr, W, H * 0.2);
    cairo_line_to(cr, W * 0.88, H * 0.2);
    cairo_line_to(cr, W * 0.88, H * 0.85);
    cairo_line_to(cr, W, H * 0.85);
    cairo_line_to(cr, W * 0.95, H * 0.52);
    cairo_close_path(cr);
    c.setColor(mix(ribbon, hex(0x000000), 0.25));
    cairo_fill(cr);
    c.roundedRect(W * 0.08, H * 0.05, W * 0.84, H * 0.72, 24);
    c.verticalGradient(0, ribbon, H, mix(ribbon, hex(0x000000), 0.15));
    cairo_fill(cr);
    // The box repeats the ribbon's rectangle: 0.08 + 0.84 = 0.92 and 0.05 + 0.72 = 0.77. Change
    // both together, or the check is made against a ribbon that is no longer there. The tails do
    // not count as ground for words.
    keepWithin(name, WordRooms::kBookTitle, s, {W * 0.08, H * 0.05, W * 0.92, H * 0.77});
    // the world's name is written on the ribbon by the game, in the child's language
    ctx.out.savePicture(name, c);
}

void lockPieces(const Context& ctx) {
    {
        PictureSize s = pictureSize("lock/bg.png");
        Canvas c(s.width, s.height);
        board(c, 0, 0, s.width, s.height, 90, hex(0xFFF7E6), hex(0xF4D9A6), hex(0xB88B5A), 20);
        // the title is written by the game, in the parent's language, near the top
        // the window where the sum is written (centre at 4.68/7 of the height from the bottom);
        // low enough to hold the sum, high enough to clear the top row of keys
        double cy = s.height * (1 - 4.68 / 7);
        // The window reaches 82 pixels up and down from cy, which is about 0.331 of the height
        // from the top. On a picture 1000 high that is 249 to 413.
        c.roundedRect(s.width * 0.25, cy - 82, s.width * 0.5, 164, 40);
        c.setColor(hex(0xFFFFFF));
        cairo_fill_preserve(c.cr());
        cairo_set_line_width(c.cr(), 8);
        c.setColor(hex(0xE0C08A));
        cairo_stroke(c.cr());
        ctx.out.savePicture("lock/bg.png", c);
    }
    roundButton(ctx, "lock/close.png", hex(0xFF6B6B), hex(0xD63031), crossIcon);
    {
        PictureSize s = pictureSize("lock/calc-button.png");
        Canvas c(s.width, s.height);
        board(c, 0, 0, s.width, s.height, 40, hex(0x8FD3FF), hex(0x3D9BE9), hex(0xFFFFFF), 10);
        ctx.out.savePicture("lock/calc-button.png", c);
    }
}

void moreGames(const Context& ctx) {
    {
        PictureSize s = pictureSize("moregames/bubble.png");
        Canvas c(s.width, s.height);
        double r = s.width / 2.0;
        // The glow is lit from the upper left, but the bubble stays round.
        cairo_save(c.cr());
        // The glow's centre is off the bubble's, so without the clip it would colour the picture
        // outside the circle. Its radius of 1.6 r is enough for the whole bubble, whose farthest
        // point is about 1.36 r from that centre.
        cairo_arc(c.cr(), r, r, r - 2, 0, 2 * M_PI);
        cairo_clip(c.cr());
        c.radialGlow(r * 0.8, r * 0.7, r * 1.6, hex(0xB8ECFF), hex(0x3AA0E8));
        cairo_restore(c.cr());
        cairo_new_path(c.cr());
        // The ring is 8 wide at r - 6, so its outer edge is r - 2, the same as the clip's, and it
        // covers the edge of the coloured disc.
        cairo_arc(c.cr(), r, r, r - 6, 0, 2 * M_PI);
        cairo_set_line_width(c.cr(), 8);
        c.setColor(hex(0xFFFFFF));
        cairo_stroke(c.cr());
        cairo_save(c.cr());
        cairo_translate(c.cr(), r * 0.62, r * 0.45);
        // The gleam is tilted by about 34 degrees anticlockwise before it is flattened, so the
        // ellipse leans along the bubble's upper left side.
        cairo_rotate(c.cr(), -0.6);
        cairo_scale(c.cr(), 1, 0.5);
        cairo_arc(c.cr(), 0, 0, r * 0.28, 0, 2 * M_PI);
        cairo_restore(c.cr());
        c.setColor(hex(0xFFFFFF, 0.6));
        cairo_fill(c.cr());
        ctx.out.savePicture("moregames/bubble.png", c);
    }
    // The bubble's words, in each language in its own folder (English is the game's own).
    for (const std::string& language : Language::available()) {
        PictureSize s = pictureSize("moregames/moregames.png");
        Canvas c(s.width, s.height);
        Rgba outline = hex(0x1B5E9A);
        c.text(ParentWords::of(language).moreGames, s.width / 2.0, s.height / 2.0, 48, hex(0xFFFFFF), &outline, 8,
               s.width - 16);
        ctx.out.savePicture(rn::localized(language, "moregames/moregames.png"), c);
    }
    {
        PictureSize s = pictureSize("moregames/whale.png");
        Canvas c(s.width, s.height);
        drawAnimalPortrait(ctx, c, 15, s.width / 2.0, s.height * 0.92, s.width * 0.95, s.height * 0.85);
        ctx.out.savePicture("moregames/whale.png", c);
    }
    for (const std::string& language : Language::available()) {
        PictureSize s = pictureSize("moregames/new.png");
        Canvas c(s.width, s.height);
        double r = s.width / 2.0;
        c.star(r, r, r - 2, r * 0.72, 12, 0);
        c.setColor(hex(0xE53935));
        cairo_fill(c.cr());
        // The last argument, 1.3 r, is less than the 1.44 r across the star's inner circle, so
        // words held to that width stay on the red and off the gaps between the points.
        c.text(ParentWords::of(language).newGames, r, r, 34, hex(0xFFFFFF), nullptr, 0, r * 1.3);
        ctx.out.savePicture(rn::localized(language, "moregames/new.png"), c);
    }
    {
        PictureSize s = pictureSize("moregames/dovuzor.png");
        Canvas c(s.width, s.height);
        Rgba outline = hex(0xFFFFFF);
        c.text("Dovuzor Games", s.width / 2.0, s.height / 2.0, 90, hex(0x2E7DD1), &outline, 6, s.width - 20);
        ctx.out.savePicture("moregames/dovuzor.png", c);
    }
}

void resultPieces(const Context& ctx) {
    {
        PictureSize s = pictureSize("ui/congrats.png");
        Canvas c(s.width, s.height);
        board(c, 0, 0, s.width, s.height, 80, hex(0xFFF7E6), hex(0xF6D79E), hex(0xFFFFFF), 18);
        // the title is written by the game, in the child's language, in the band above the middle star
        // empty places for the three result stars (their centres in the box, from the bottom left)
        const double pos[3][2] = {{258, 673}, {496, 766}, {726, 672}};
        // The positions count from the bottom, so y is turned over and then lowered by 8: on a box
        // 1000 high, 766 becomes 242. The square of 200 given to keepClear is twice the star's
        // outer radius.
        for (auto& p : pos) {
            c.star(p[0], s.height - p[1] + 8, 100, 46, 5, 0);
            c.setColor(hex(0xE2C48E));
            cairo_fill(c.cr());
            keepClear("ui/congrats.png", WordRooms::kWellDone, s, squareBox(p[0], s.height - p[1] + 8, 200));
        }
        emojiAt(ctx, c, "1f3c6", s.width / 2.0, s.height * 0.72, 300);
        keepClear("ui/congrats.png", WordRooms::kWellDone, s, squareBox(s.width / 2.0, s.height * 0.72, 300));
        ctx.out.savePicture("ui/congrats.png", c);
    }
    // The three files hold the same star; only their names differ.
    for (int i = 1; i <= 3; ++i)
        starPicture(ctx, "ui/s" + std::to_string(i) + ".png", "ui/result-star", hex(0xFFD43B), hex(0xF08C00), true);
    {
        PictureSize s = pictureSize("ui/restart-bg.png");
        Canvas c(s.width, s.height);
        board(c, 0, 0, s.width, s.height, 80, hex(0xFFF7E6), hex(0xF6D79E), hex(0xFFFFFF), 18);
        // the question is written by the game, in the parent's language, above the sign
        cairo_save(c.cr());
        cairo_translate(c.cr(), s.width / 2.0, s.height * 0.52);
        cairo_scale(c.cr(), 70, 70);
        // restartIcon takes this colour as its own. With a unit of 70 pixels its line is 21 thick.
        c.setColor(hex(0xF7A440));
        restartIcon(c.cr());
        cairo_restore(c.cr());
        ctx.out.savePicture("ui/restart-bg.png", c);
    }
}

void menuPictures(const Context& ctx) {
    {
        PictureSize s = pictureSize("games/bg.png");
        Canvas c(s.width, s.height);
        c.verticalGradient(0, hex(0x8ED6FF), s.height, hex(0xFFF1C9));
        cairo_paint(c.cr());
        Rng rng(81);
        for (int i = 0; i < 60; ++i) {
            double x = rng.range(0, s.width), y = rng.range(0, s.height), r = rng.range(20, 60);
            // The spots are nearly transparent, so where several overlap the sky grows lighter by
            // steps.
            c.fillCircle(x, y, r, hex(0xFFFFFF, 0.18));
        }
        c.verticalGradient(s.height * 0.8, hex(0x9BD77A), s.height, hex(0x6FB552));
        fillWavyBand(c, 0, s.width, s.height * 0.86, 30, 900, 0.5, s.height);
        cairo_fill(c.cr());
        ctx.out.savePicture("games/bg.png", c);
    }
    // One big figure and two small ones on each world's logo: an animal of the game by its id,
    // or a thing of the world as an emoji.
    struct Figure {
        // Zero means that there is no animal and the emoji is drawn instead, so an entry with 0
        // must have a code. With any other number the emoji is not read and may be null.
        int animal;
        const char* emoji;
    };
    struct Logo {
        const char* name;
        unsigned top, bottom;
        // The order is the place: first the big one in the middle, then the small left one, then
        // the small right one. The small ones are drawn later and so lie over the big one.
        Figure figures[3];
    };
    const Logo logos[] = {
        {"games/african-logo.png", 0xFFD98A, 0xE9963A, {{36, nullptr}, {23, nullptr}, {31, nullptr}}},
        {"games/memories-logo.png", 0xC9F1C1, 0x58B85C, {{0, "1f0cf"}, {10, nullptr}, {41, nullptr}}},
        {"games/halloween-logo.png", 0x7B4FC0, 0x2C1656, {{43, nullptr}, {39, nullptr}, {0, "1f383"}}},
        {"games/ny-logo.png", 0xD4EEFF, 0x6FB3E8, {{20, nullptr}, {4, nullptr}, {0, "2744"}}},
    };
    for (const Logo& l : logos) {
        PictureSize s = pictureSize("games/logo");
        Canvas c(s.width, s.height);
        board(c, 0, 0, s.width, s.height, 90, hex(l.top), hex(l.bottom), hex(0xFFFFFF), 22);
        const double place[3][3] = {{0.5, 0.42, 420}, {0.2, 0.66, 200}, {0.8, 0.66, 200}};  // centre x, y; size
        for (int i = 0; i < 3; ++i) {
            const Figure& f = l.figures[i];
            const double x = s.width * place[i][0], y = s.height * place[i][1], size = place[i][2];
            // the small animal on the left turns to face the middle
            const double wide = i ? 1.15 : 1.0, high = i ? 1.05 : 0.95;
            // An animal stands on y + size / 2, the lower edge an emoji of that size would have,
            // so both kinds share a ground line. A small animal with size 200 may be 230 wide and
            // 210 high, which reaches 110 above its centre where an emoji reaches 100.
            if (f.animal) {
                drawAnimalPortrait(ctx, c, f.animal, x, y + size * 0.5, size * wide, size * high, i == 1);
                keepClear(l.name, WordRooms::kLogoTitle, s, portraitBox(x, y + size * 0.5, size * wide, size * high));
            } else {
                emojiAt(ctx, c, f.emoji, x, y, size);
                keepClear(l.name, WordRooms::kLogoTitle, s, squareBox(x, y, size));
            }
        }
        // the name under the figures is written by the game, in the child's language
        ctx.out.savePicture(l.name, c);
    }
    {
        PictureSize s = pictureSize("game-logo.png");
        Canvas c(s.width, s.height);
        c.verticalGradient(0, hex(0x7FD0FF), s.height, hex(0xFFF2C4));
        cairo_paint(c.cr());
        Rng rng(82);
        for (int i = 0; i < 14; ++i) {
            double r = rng.range(240, 420);
            c.fillCircle(rng.range(0, s.width), rng.range(0, s.height), r, hex(0xFFFFFF, 0.18));
        }
        Rgba outline = hex(0x1E5FA8);
        c.text("Vovava", s.width / 2.0, s.height * 0.34, 330, hex(0xFFD43B), &outline, 28);
        c.text("Animals", s.width / 2.0, s.height * 0.56, 230, hex(0xFFFFFF), &outline, 22);
        // a parade of the three worlds' animals: polar bear, arctic fox, lion, giraffe, zebra,
        // elephant, cat and owl, in the middle 2048 points, the part every screen shape shows
        // (each as high as suits it: the owl and the cat smaller than the giraffe)
        const struct {
            int animal;
            double height;
        } parade[] = {{20, 290}, {4, 240}, {36, 280}, {23, 310}, {27, 280}, {31, 280}, {37, 230}, {43, 220}};
        // The offsets run from -875 to 875. With half of 245 added, the row covers 1995 pixels,
        // just inside the 2048, with 5 between neighbouring boxes. Another number of animals needs
        // a new limit and a new 3.5, which is half of one less than the count.
        for (int i = 0; i < 8; ++i)
            drawAnimalPortrait(ctx, c, parade[i].animal, s.width / 2.0 + (i - 3.5) * 250, s.height * 0.93, 245,
                               parade[i].height);
        ctx.out.savePicture("game-logo.png", c);
    }
}

// The folded paper over a memory card: 1 folded flat over the card, then it turns away edge-on
// until 6, where nothing of it is left in front of the face.
void origamiCovers(const Context& ctx) {
    PictureSize s = pictureSize("memory/card");
    double W = s.width, H = s.height;
    for (int k = 1; k <= 6; ++k) {
        Canvas c(s.width, s.height);
        cairo_t* cr = c.cr();
        double open = (k - 1) / 5.0;
        // The height that is left of the paper: 1, 0.95, 0.81, 0.59 and 0.31 for covers 1 to 5. It
        // shrinks slowly at first and then fast, as a turning sheet does.
        double sy = std::cos(open * M_PI / 2);
        // At 6 the height is practically zero and there is nothing to draw, but the empty picture
        // is still saved, so the game finds all six.
        if (k < 6) {
            cairo_save(cr);
            // The last transform is applied to the points first: the paper is turned about its own
            // middle, then squeezed along the picture's upright axis, then moved to the centre.
            // With scale and rotate swapped, the squeeze would follow the tilted paper instead.
            cairo_translate(cr, W / 2, H / 2);
            cairo_scale(cr, 1 - 0.12 * open, sy);
            cairo_rotate(cr, open * 0.25);
            c.roundedRect(-W / 2 + 10, -H / 2 + 10, W - 20, H - 20, 36);
            c.verticalGradient(-H / 2, hex(0xFF8FA3), H / 2, hex(0xE0436B));
            cairo_fill(cr);
            // the folds of the paper
            cairo_set_line_width(cr, 5);
            c.setColor(hex(0xFFFFFF, 0.55));
            // Both diagonals go into one stroke, so the half transparent white is not doubled
            // where they cross.
            cairo_move_to(cr, -W / 2 + 20, -H / 2 + 20);
            cairo_line_to(cr, W / 2 - 20, H / 2 - 20);
            cairo_move_to(cr, W / 2 - 20, -H / 2 + 20);
            cairo_line_to(cr, -W / 2 + 20, H / 2 - 20);
            cairo_stroke(cr);
            cairo_move_to(cr, 0, -H / 2 + 10);
            cairo_line_to(cr, W / 2 - 10, 0);
            cairo_line_to(cr, 0, H / 2 - 10);
            cairo_line_to(cr, -W / 2 + 10, 0);
            cairo_close_path(cr);
            c.setColor(hex(0xFFC1CC, 0.45));
            cairo_fill(cr);
            c.star(0, 0, W * 0.16, W * 0.07, 5, 0);
            c.setColor(hex(0xFFFFFF, 0.85));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        ctx.out.savePicture(rn::memoryCover(k), c);
    }
}

}  // namespace

// Each job keeps only a reference to ctx, so the Context has to live until the last job has run. A
// job makes its own canvases and reads no picture made by another, so their order does not matter.
void addUiJobs(JobList& jobs, const Context& ctx) {
    jobs.add("buttons", 2, [&ctx] {
        roundButton(ctx, "ui/close.png", hex(0xFF7B7B), hex(0xE03B3B), crossIcon);
        roundButton(ctx, "ui/sound-on.png", hex(0x7ED957), hex(0x3FA33A), soundOnIcon);
        roundButton(ctx, "ui/sound-off.png", hex(0xB8B8B8), hex(0x7D7D7D), soundOffIcon);
        roundButton(ctx, "ui/restart.png", hex(0xFFC15A), hex(0xF08C00), restartIcon);
        roundButton(ctx, "ui/next-button.png", hex(0x7ED957), hex(0x2E9A3A), nextIcon);
        pillButton(ctx, "ui/yes.png", hex(0x7ED957), hex(0x2E9A3A), checkIcon);
        pillButton(ctx, "ui/no.png", hex(0xFF7B7B), hex(0xD63031), crossIcon);
    });
    jobs.add("markers", 2, [&ctx] {
        arrowPicture(ctx, "ui/arrow.png", hex(0xFF8A3D), hex(0xFFFFFF));
        arrowPicture(ctx, "ui/arrow2.png", hex(0xFF9F1C), hex(0x3A1F66));
        starPicture(ctx, "ui/star.png", "ui/star", hex(0xC9DDEB), hex(0xFFFFFF), false);
        starPicture(ctx, "ui/star1.png", "ui/star", hex(0xD8C3A0), hex(0xFFF5DC), false);
        starPicture(ctx, "ui/star2.png", "ui/star", hex(0x6E5A96), hex(0xB9A6E0), false);
        starPicture(ctx, "ui/star-on.png", "ui/star-on", hex(0xFFD43B), hex(0xFFFFFF), true);
        starPicture(ctx, "ui/star-on1.png", "ui/star-on", hex(0xFFC107), hex(0xFFF5DC), true);
        starPicture(ctx, "ui/star-on2.png", "ui/star-on", hex(0xFF9F1C), hex(0xFFE0B0), true);
    });
    jobs.add("plates", 2, [&ctx] {
        plate(ctx, "ui/name-bg.png", hex(0xFFF8E8), hex(0xF1D9AE));
        plate(ctx, "ui/book/name-bg.png", hex(0xFFF8E8), hex(0xF1D9AE));
        soundIcon(ctx);
        hand(ctx);
    });
    jobs.add("loading screens", 6, [&ctx] {
        // The book's screen is world 0 and has a fixed name, so it stays outside the loop.
        for (int w = 1; w <= 3; ++w) loadingScreen(ctx, rn::loadingPicture(w), w);
        loadingScreen(ctx, "ui/loading-book.png", 0);
    });
    jobs.add("world congrats", 4, [&ctx] {
        for (int w = 1; w <= 3; ++w) worldCongrats(ctx, w);
    });
    jobs.add("book", 3, [&ctx] {
        bookFrames(ctx);
        // The last number picks the motif: 1 snowflakes, 2 dots, anything else stars.
        bookTexture(ctx, "ui/book/texture-polar.png", 0xDCEFFA, 0xFFFFFF, 1);
        bookTexture(ctx, "ui/book/texture-african.png", 0xF6E2BC, 0xE3B877, 2);
        bookTexture(ctx, "ui/book/texture-halloween.png", 0x3A2463, 0xFFC857, 3);
        bookTitle(ctx, "ui/book/bundle-polar-name.png", hex(0x3D9BE9));
        bookTitle(ctx, "ui/book/bundle-african-name.png", hex(0xE9963A));
        bookTitle(ctx, "ui/book/bundle-halloween-name.png", hex(0x7B4FC0));
    });
    jobs.add("lock and more games", 2, [&ctx] {
        lockPieces(ctx);
        moreGames(ctx);
        resultPieces(ctx);
    });
    jobs.add("memory covers", 1, [&ctx] { origamiCovers(ctx); });
    jobs.add("menu", 10, [&ctx] { menuPictures(ctx); });
}

}  // namespace assetgen

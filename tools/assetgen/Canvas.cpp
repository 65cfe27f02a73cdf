/*
 * Wraps cairo for drawing pictures and saves the results at full and half size. A Canvas owns an
 * image surface and the context that draws on it; its methods either paint at once or leave a path
 * or source on the context for the caller to fill. Text is drawn as a path, so it can be outlined
 * and filled like a shape. Output then writes a finished surface to the ipadhd folder and a
 * reduced copy to ipad, going through a temporary name so that a picture appears under its final
 * name only when complete.
 */
#include "Canvas.h"

#include <cmath>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace assetgen {

// Splits 0xRRGGBB into parts from 0 to 1: 0xCFE8F7 has red 0xCF = 207, so r is about 0.81.
Rgba hex(unsigned rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// Gives a at t = 0 and b at t = 1, alpha included; t is not clamped.
Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Surface makeSurface(int width, int height) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports a failed creation through the surface's status, not through a null pointer.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot create surface");
    return s;
}

Canvas::Canvas(int width, int height) : Canvas(makeSurface(width, height)) {}

// surface_ is declared before cr_, so it is already in place when the context and the sizes are
// taken from it.
Canvas::Canvas(Surface surface)
    : surface_(std::move(surface)), cr_(cairo_create(surface_.get())),
      width_(cairo_image_surface_get_width(surface_.get())), height_(cairo_image_surface_get_height(surface_.get())) {
    cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_GOOD);
}

// Ends the canvas's use: pending drawing is flushed, the context is dropped and ownership moves to
// the caller. Afterwards cr() and surface() are null, so nothing more may be drawn.
Surface Canvas::takeSurface() {
    cairo_surface_flush(surface_.get());
    cr_.reset();
    return std::move(surface_);
}

void Canvas::setColor(const Rgba& c) const { cairo_set_source_rgba(cr(), c.r, c.g, c.b, c.a); }

void Canvas::fillRect(double x, double y, double w, double h, const Rgba& c) const {
    cairo_rectangle(cr(), x, y, w, h);
    setColor(c);
    cairo_fill(cr());
}

void Canvas::fillCircle(double cx, double cy, double r, const Rgba& c) const {
    // Without a new sub-path, cairo_arc would join a leftover current point to the circle with a
    // line.
    cairo_new_sub_path(cr());
    cairo_arc(cr(), cx, cy, r, 0, 2 * M_PI);
    setColor(c);
    cairo_fill(cr());
}

// Adds only the path; the caller sets a colour and fills or strokes it. The radius is cut to half
// the shorter side, so the corner arcs cannot overlap.
void Canvas::roundedRect(double x, double y, double w, double h, double r) const {
    r = std::min(r, std::min(w / 2, h / 2));
    cairo_new_sub_path(cr());
    cairo_arc(cr(), x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr(), x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr(), x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr(), x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr());
}

void Canvas::verticalGradient(double y0, const Rgba& top, double y1, const Rgba& bottom) const {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr(), p);
    // The context holds its own reference, so the gradient stays as the source for whatever the
    // caller fills next.
    cairo_pattern_destroy(p);
}

void Canvas::radialGlow(double cx, double cy, double r, const Rgba& inner, const Rgba& outer) const {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr(), p);
    cairo_pattern_destroy(p);
    // Drops any path left over from earlier calls, so the glow fills just its circle.
    cairo_new_path(cr());
    cairo_arc(cr(), cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr());
}

// Adds a path of alternating outer and inner corners. With 5 points there are 10 corners, 36
// degrees apart, and rotation 0 puts the first outer one straight up.
void Canvas::star(double cx, double cy, double outer, double inner, int points, double rotation) const {
    cairo_new_sub_path(cr());
    for (int i = 0; i < points * 2; ++i) {
        double a = rotation - M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr(), x, y);
        else cairo_line_to(cr(), x, y);
    }
    cairo_close_path(cr());
}

static void selectFace(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "Quicksand", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    // With hinting off, glyph widths scale evenly with the size, which the shrinking in text
    // relies on.
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

double Canvas::textWidth(const std::string& s, double size) const {
    selectFace(cr(), size);
    cairo_text_extents_t e;
    cairo_text_extents(cr(), s.c_str(), &e);
    return e.x_advance;
}

void Canvas::text(const std::string& s, double cx, double cy, double size, const Rgba& fill, const Rgba* outline,
                  double outlineWidth, double maxWidth) const {
    if (maxWidth > 0) {
        double w = textWidth(s, size) + outlineWidth;
        if (w > maxWidth) {
            // One step is enough because width grows in proportion to size: a name 250 wide with a
            // limit of 176 goes from size 24 to about 16.9.
            outlineWidth *= maxWidth / w;
            size *= maxWidth / w;
        }
    }
    selectFace(cr(), size);
    cairo_text_extents_t e;
    cairo_text_extents(cr(), s.c_str(), &e);
    cairo_new_path(cr());
    // y_bearing is the top of the ink relative to the baseline, usually negative: with -20 and
    // height 20, the baseline goes 10 below cy. Centring thus follows the letters actually used.
    cairo_move_to(cr(), cx - e.x_advance / 2, cy - (e.y_bearing + e.height / 2));
    cairo_text_path(cr(), s.c_str());
    if (outline) {
        setColor(*outline);
        cairo_set_line_width(cr(), outlineWidth);
        cairo_set_line_join(cr(), CAIRO_LINE_JOIN_ROUND);
        // Keeps the path for the fill, which then covers the inner half of the stroke, so half of
        // outlineWidth shows outside the letters.
        cairo_stroke_preserve(cr());
    }
    setColor(fill);
    cairo_fill(cr());
}

void Canvas::drawSurface(cairo_surface_t* s, double x, double y, double scale, double alpha) const {
    cairo_save(cr());
    cairo_translate(cr(), x, y);
    cairo_scale(cr(), scale, scale);
    cairo_set_source_surface(cr(), s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr()), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr(), alpha);
    cairo_restore(cr());
}

Surface loadPng(const fs::path& file) {
    Surface s(cairo_image_surface_create_from_png(file.c_str()));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot read picture " + file.string());
    return s;
}

Surface scaledCopy(cairo_surface_t* s, int width, int height) {
    Surface out = makeSurface(width, height);
    cairo_t* cr = cairo_create(out.get());
    double sx = double(width) / cairo_image_surface_get_width(s), sy = double(height) / cairo_image_surface_get_height(s);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Repeats the border pixels outward, so the filter does not blend the picture's edge with
    // transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.get());
    return out;
}

Output::Output(fs::path root) : root_(std::move(root)) {}

fs::path Output::temp(const std::string& name) const {
    fs::path p = root_ / ".work" / name;
    fs::create_directories(p.parent_path());
    return p;
}

static void writePng(cairo_surface_t* s, const fs::path& file) {
    fs::create_directories(file.parent_path());
    fs::path tmp = file;
    // The temporary file lies in the same folder, so the rename stays on one file system and
    // replaces an older picture in one step.
    tmp += ".part";
    if (cairo_surface_write_to_png(s, tmp.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file.string());
    fs::rename(tmp, file);
}

void Output::savePicture(const std::string& name, cairo_surface_t* full) const {
    cairo_surface_flush(full);
    int w = cairo_image_surface_get_width(full), h = cairo_image_surface_get_height(full);
    // Checked before anything is written: an odd size has no exact half for the ipad copy.
    if (w % 2 || h % 2) throw std::runtime_error("picture size must be even: " + name);
    writePng(full, hd(name));
    Surface half = scaledCopy(full, w / 2, h / 2);
    writePng(half.get(), sd(name));
}

void Output::copyToBoth(const fs::path& source, const std::string& name) const {
    for (const fs::path& target : {hd(name), sd(name)}) {
        fs::create_directories(target.parent_path());
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    }
}

}  // namespace assetgen

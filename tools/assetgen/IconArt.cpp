// The desktop icon in the sizes a desktop asks for: a lion's face on a sky-blue
// tile, drawn afresh at each size so that the small ones stay sharp.
#include "Generator.h"
#include "ResourceNames.h"

#include <algorithm>
#include <stdexcept>

namespace assetgen {
namespace {

namespace rn = resource_names;
namespace fs = std::filesystem;

constexpr const char* kLionFace = "1f981";

void drawIcon(const Context& ctx, int size) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    // Small icons use their whole square; larger ones leave room for the tile's shadow.
    const double inset = size >= 48 ? size * 0.04 : 0;
    const double tile = size - 2 * inset;
    const double corner = tile * 0.22;
    if (size >= 48) {
        c.roundedRect(inset, inset + size * 0.015, tile, tile, corner);
        c.setColor(hex(0x000000, 0.22));
        cairo_fill(cr);
    }
    c.roundedRect(inset, inset, tile, tile, corner);
    c.verticalGradient(inset, hex(0xA8E1FF), inset + tile, hex(0x5BB0EA));
    cairo_fill_preserve(cr);
    if (size >= 32) {
        cairo_set_line_width(cr, std::max(1.0, tile * 0.025));
        c.setColor(hex(0x2F7FC0));
        cairo_stroke(cr);
    } else {
        cairo_new_path(cr);
    }
    const double face = tile * (size >= 32 ? 0.74 : 0.84);
    renderSvg(cr, ctx.emoji.svg(kLionFace), size / 2.0 - face / 2, size / 2.0 - face / 2 + tile * 0.01, face);

    const fs::path file = ctx.out.root() / rn::iconPicture(size);
    fs::create_directories(file.parent_path());
    cairo_surface_flush(c.surface());
    if (cairo_surface_write_to_png(c.surface(), file.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void addIconJobs(JobList& jobs, const Context& ctx) {
    for (int size : rn::iconSizes()) jobs.add("icon " + std::to_string(size), 1, [&ctx, size] { drawIcon(ctx, size); });
}

}  // namespace assetgen

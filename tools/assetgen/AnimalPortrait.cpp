/*
 * Composes one animal with its sticker edge and places it on a caller's canvas. The SVG is first
 * rendered as a probe to find its opaque box, then drawn at the fitted size on its own surface.
 * That surface serves as the mask for the edge and is then painted over it.
 */
#include "AnimalPortrait.h"

#include "ResourceNames.h"
#include "StickerEdge.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

void paintStickerEdge(const Canvas& c, cairo_surface_t* src, double radius, const Rgba& colour) {
    cairo_t* cr = c.cr();
    c.setColor(colour);
    // Stamps the silhouette 20 times around each of two circles; the inner one fills the band
    // between body and outer ring.
    for (double rr : {radius, radius * 0.55}) {
        for (int i = 0; i < 20; ++i) {
            double a = i * 2 * M_PI / 20;
            cairo_mask_surface(cr, src, rr * std::cos(a), rr * std::sin(a));
        }
    }
}

void drawAnimalPortrait(const Context& ctx, const Canvas& c, int id, double cx, double bottom, double maxWidth,
                        double maxHeight, bool mirrored) {
    const std::string svg = animalSvg(ctx, id);
    Canvas probe(360, 360);
    renderSvg(probe.cr(), svg, 0, 0, 360);
    const PixelBox pb = opaqueBox(probe.surface());
    // The probe has 10 pixels per SVG unit, so pixel 45 is unit 4.5.
    const double bx0 = pb.x0 / 10.0, by0 = pb.y0 / 10.0, bw = pb.width() / 10.0, bh = pb.height() / 10.0;
    // The edge's reach follows the size the animal is drawn at, as on its own frames.
    double s = std::min(maxWidth / bw, maxHeight / bh);
    const double edge = stickerEdgeWidth(int(bw * s), int(bh * s));
    // Fits again with room for the edge on both sides.
    s = std::min((maxWidth - 2 * edge) / bw, (maxHeight - 2 * edge) / bh);
    const double pad = edge + 2;
    const int w = int(std::ceil(bw * s + 2 * pad)), h = int(std::ceil(bh * s + 2 * pad));

    Canvas body(w, h);
    cairo_save(body.cr());
    if (mirrored) {
        // The negative scale flips x, so the box's right side lands at pad.
        cairo_translate(body.cr(), pad + (bx0 + bw) * s, pad - by0 * s);
        cairo_scale(body.cr(), -s, s);
    } else {
        cairo_translate(body.cr(), pad - bx0 * s, pad - by0 * s);
        cairo_scale(body.cr(), s, s);
    }
    renderSvg(body.cr(), svg, 0, 0, 36);
    cairo_restore(body.cr());
    cairo_surface_flush(body.surface());

    Canvas sticker(w, h);
    const unsigned rgb = stickerEdgeColour(resource_names::animalWorld(id));
    paintStickerEdge(sticker, body.surface(), edge, hex(rgb));
    cairo_set_source_surface(sticker.cr(), body.surface(), 0, 0);
    cairo_paint(sticker.cr());
    // Adding pad back puts the feet, not the padding, on bottom.
    c.drawSurface(sticker.surface(), cx - w / 2.0, bottom - h + pad);
}

}  // namespace assetgen

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/raster/PixelOps.h"

namespace engine {
class RasterPicture;
}

namespace engine::raster {

// 32-bit pixels (0xAARRGGBB), rows from the top; `stride` in pixels.
struct Canvas {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    std::uint32_t* row(int y) const { return pixels + y * stride; }
};

// A vertex in the frame's pixels (y down), its straight-alpha colour and
// its place in the picture (0..1).
struct PixelVertex {
    float x = 0, y = 0;
    Rgba color;
    float u = 0, v = 0;
};

// What a batch draws with: its picture (null: colour only), whether the
// picture repeats, and how it lands.
struct Paint {
    const RasterPicture* picture = nullptr;
    bool wrap = false;
    Blend blend = Blend::Over;
};

// A frame's shapes, set up once and then drawn band by band: every band
// sees the same shapes and computes each pixel from the shape alone, so the
// pixels do not depend on how the frame is cut. Pixel centres lie at +0.5;
// a pixel belongs to a shape when its centre is inside, or on a top or left
// edge (positions are snapped to 1/256 pixel first), so shapes that share an
// edge neither gap nor overlap.
class ShapeList {
public:
    void clear();
    // A quad as the render queue lays it (bottom-left, bottom-right,
    // top-left, top-right): one rectangle when it lies on the pixel grid's
    // axes with one colour, else two triangles.
    void addQuad(const PixelVertex (&q)[4], const Paint& paint);
    void addTriangle(const PixelVertex& a, const PixelVertex& b, const PixelVertex& c, const Paint& paint);
    std::size_t size() const { return shapes_.size(); }

    // Draws every shape's rows in [y0, y1); `scratch` holds a row of `canvas`.
    void draw(const Canvas& canvas, int y0, int y1, std::vector<std::uint32_t>& scratch) const;

    // Covered pixels [x0, x1) x [y0, y1); the picture's texel at a pixel
    // centre is (sA + px * dsdx, tA + py * dtdy), less half a texel.
    struct Rect {
        Paint paint;
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        double sA = 0, dsdx = 0, tA = 0, dtdy = 0;
        Tint tint;
        std::uint32_t colour = 0;
    };
    // Corners in 1/256 pixel, wound so that the inside is positive; each
    // edge's bias leaves out its pixels unless it is a top or left edge.
    // Planes c0 + c1 * x + c2 * y at pixel centres for s, t (texels, less
    // half a texel) and the colour's r, g, b, a.
    struct Triangle {
        Paint paint;
        std::int64_t X[3] = {}, Y[3] = {};
        int bias[3] = {};
        int rowFirst = 0, rowEnd = 0;
        double plane[6][3] = {};
        bool flatColour = true;
        Tint tint;
        std::uint32_t colour = 0;
    };

private:
    void drawRect(const Canvas& canvas, int y0, int y1, const Rect& r, std::vector<std::uint32_t>& scratch) const;
    void drawTriangle(const Canvas& canvas, int y0, int y1, const Triangle& t,
                      std::vector<std::uint32_t>& scratch) const;

    struct Shape {
        bool triangle = false;
        std::uint32_t index = 0;
    };
    std::vector<Shape> shapes_;
    std::vector<Rect> rects_;
    std::vector<Triangle> triangles_;
};

// The colour word of a straight-alpha colour as it lands with `blend`
// (premultiplied, or straight for adding), and the tint that multiplies a
// picture by it.
std::uint32_t colourWord(Rgba c, Blend blend);
Tint tintOf(Rgba c, Blend blend);

}  // namespace engine::raster

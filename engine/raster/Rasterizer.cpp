/*
 * Records quads and triangles, then fills horizontal slices of a canvas with them. addQuad keeps
 * an upright quad of one colour as a Rect and splits others into two triangles, for which
 * addTriangle prepares edges, tie rules and planes of texel position and colour. shapes_ holds the
 * drawing order and points into the two lists, so overlapping shapes blend in the order they were
 * added. draw changes none of these lists, so threads may draw separate rows at once, each with
 * its own scratch, provided adding has ended and the pictures are still alive and converted.
 */
#include "engine/raster/Rasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/raster/RasterPicture.h"

namespace engine::raster {

namespace {

// Positions snap to 1/256 pixel; far-off corners are held where the edge
// products still fit 64 bits (a million pixels off the frame).
constexpr double kSub = 256.0;
constexpr double kFar = 1 << 20;

// Held within 2^20 pixels, a position is at most 2^28, a difference 2^29 and an edge product 2^58.
// The value must not be NaN, which clamp lets through; callers test for that first.
std::int64_t snap(float v) { return static_cast<std::int64_t>(std::llround(std::clamp<double>(v, -kFar, kFar) * kSub)); }

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {  // b > 0
    // Division in C++ cuts towards zero: -5 / 256 is 0, where the floor wanted here is -1.
    std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return -floorDiv(-a, b); }

// 16.16 fixed point of a texel coordinate, held far from overflow.
std::int64_t fixed16(double v) { return static_cast<std::int64_t>(std::llround(std::clamp(v, -1e9, 1e9) * 65536.0)); }

int clampIndex(std::int64_t i, int n) { return i < 0 ? 0 : i >= n ? n - 1 : static_cast<int>(i); }
int wrapIndex(std::int64_t i, int n) {
    // The remainder takes the sign of i, so -1 in a picture 4 wide gives -1 and becomes 3.
    const std::int64_t m = i % n;
    return static_cast<int>(m < 0 ? m + n : m);
}

// The two texel columns (or rows) a coordinate mixes: clamped to the
// picture's edge, or repeating.
inline void pair(std::int64_t i, int n, bool wrap, int& a, int& b) {
    if (wrap) {
        a = wrapIndex(i, n);
        // The last texel mixes with the first, so a repeated picture has no seam; with one texel
        // both are 0.
        b = a + 1 == n ? 0 : a + 1;
    } else {
        // Outside the picture both indices fall on the same edge texel, so the mix gives its plain
        // colour.
        a = clampIndex(i, n);
        b = clampIndex(i + 1, n);
    }
}

inline std::uint32_t sample(const RasterPicture& p, std::int64_t s, std::int64_t t, bool wrap) {
    int x0, x1, y0, y1;
    // The shift rounds down for negatives too, and the weight agrees with it: a quarter texel left
    // of texel 0 is -16384, which gives index -1 and weight 192, three quarters of the way from -1
    // to 0.
    pair(s >> 16, p.width(), wrap, x0, x1);
    pair(t >> 16, p.height(), wrap, y0, y1);
    const std::uint32_t fx = static_cast<std::uint32_t>(s >> 8) & 0xFFu, fy = static_cast<std::uint32_t>(t >> 8) & 0xFFu;
    const std::uint32_t* r0 = p.row(y0);
    const std::uint32_t* r1 = p.row(y1);
    return lerp(lerp(r0[x0], r0[x1], fx), lerp(r1[x0], r1[x1], fx), fy);
}

// One row of a picture sampled across a span, its texel row fixed: what an
// axis-aligned rectangle needs.
inline std::uint32_t sampleRow(const RasterPicture& p, const std::uint32_t* r0, const std::uint32_t* r1,
                               std::uint32_t fy, std::int64_t s, bool wrap) {
    int x0, x1;
    pair(s >> 16, p.width(), wrap, x0, x1);
    const std::uint32_t fx = static_cast<std::uint32_t>(s >> 8) & 0xFFu;
    return lerp(lerp(r0[x0], r0[x1], fx), lerp(r1[x0], r1[x1], fx), fy);
}

std::uint8_t premul(std::uint8_t c, std::uint8_t a) { return static_cast<std::uint8_t>((c * a + 127) / 255); }

bool sameColour(Rgba a, Rgba b) { return a == b; }

}  // namespace

std::uint32_t colourWord(Rgba c, Blend blend) {
    // Under Add, alpha is stored in the frame rather than used as a weight, so the colour stays
    // unmultiplied.
    if (blend == Blend::Add)
        return std::uint32_t{c.a} << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
    return std::uint32_t{c.a} << 24 | std::uint32_t{premul(c.r, c.a)} << 16 | std::uint32_t{premul(c.g, c.a)} << 8 |
           premul(c.b, c.a);
}

Tint tintOf(Rgba c, Blend blend) {
    const std::uint32_t w = colourWord(c, blend);
    Tint t;
    // Adding 1 maps 0..255 to 1..256, so 255 becomes the exact "no change" factor and 127 becomes
    // 128, a half. Zero becomes 1, and a channel times 1, shifted down by 8, is still 0.
    for (int i = 0; i < 4; ++i) t.k[i] = static_cast<std::uint16_t>(((w >> (8 * i)) & 0xFFu) + 1);
    return t;
}

void ShapeList::clear() {
    shapes_.clear();
    rects_.clear();
    triangles_.clear();
}

void ShapeList::addQuad(const PixelVertex (&q)[4], const Paint& paint) {
    // Bottom-left, bottom-right, top-left, top-right: 0-1 and 2-3 are rows,
    // 0-2 and 1-3 columns, when the quad sits on the axes.
    const bool axes = q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[2].x && q[1].x == q[3].x &&
                      q[0].x != q[1].x && q[0].y != q[2].y;
    // Here u may depend on x alone and v on y alone, in either direction, so a mirrored picture
    // still passes but a turned one does not.
    const bool mapped = q[0].v == q[1].v && q[2].v == q[3].v && q[0].u == q[2].u && q[1].u == q[3].u;
    const bool oneColour = sameColour(q[0].color, q[1].color) && sameColour(q[0].color, q[2].color) &&
                           sameColour(q[0].color, q[3].color);
    // Corners 0 and 3 are enough: once axes holds, the other two repeat their coordinates.
    const bool finite = std::isfinite(q[0].x) && std::isfinite(q[0].y) && std::isfinite(q[3].x) && std::isfinite(q[3].y);
    if (!(axes && mapped && oneColour && finite)) {
        // The two halves share the edge from corner 1 to corner 2; the tie rule in addTriangle
        // gives a pixel centre on it to just one of them, so nothing blends twice.
        addTriangle(q[0], q[1], q[2], paint);
        addTriangle(q[2], q[1], q[3], paint);
        return;
    }
    Rect r;
    r.paint = paint;
    const std::int64_t xa = snap(q[0].x), xb = snap(q[1].x), ya = snap(q[0].y), yb = snap(q[2].y);
    // Half a pixel, in 1/256 units, to compare centres. From x = 10.3 to 12.5 the snapped edges
    // are 2637 and 3200, which give x0 = 10 and x1 = 12: pixels 10 and 11 are in, and pixel 12,
    // whose centre lies right on the far edge, is out.
    const std::int64_t half = static_cast<std::int64_t>(kSub / 2);
    // A pixel is in when its centre lies in [min, max): the left and top edges belong to it.
    r.x0 = static_cast<int>(ceilDiv(std::min(xa, xb) - half, 256));
    r.x1 = static_cast<int>(ceilDiv(std::max(xa, xb) - half, 256));
    r.y0 = static_cast<int>(ceilDiv(std::min(ya, yb) - half, 256));
    r.y1 = static_cast<int>(ceilDiv(std::max(ya, yb) - half, 256));
    // A quad too thin to hold a pixel centre adds no shape.
    if (r.x0 >= r.x1 || r.y0 >= r.y1) return;
    if (paint.picture) {
        const double w = paint.picture->width(), h = paint.picture->height();
        // Texels per pixel, from the unsnapped corners; negative when the picture is mirrored.
        r.dsdx = (static_cast<double>(q[1].u) - q[0].u) * w / (static_cast<double>(q[1].x) - q[0].x);
        // The texel position at the centre of pixel column 0, with whole numbers on texel centres,
        // hence the - 0.5. A 64-texel picture drawn from x = 10 to 74 has dsdx 1 and sA -10, so
        // pixel 10 falls exactly on texel 0.
        r.sA = q[0].u * w - 0.5 + (0.5 - static_cast<double>(q[0].x)) * r.dsdx;
        r.dtdy = (static_cast<double>(q[2].v) - q[0].v) * h / (static_cast<double>(q[2].y) - q[0].y);
        r.tA = q[0].v * h - 0.5 + (0.5 - static_cast<double>(q[0].y)) * r.dtdy;
        r.tint = tintOf(q[0].color, paint.blend);
    } else {
        r.colour = colourWord(q[0].color, paint.blend);
    }
    // The index is taken before the push below, so it is the slot the rect is about to fill.
    shapes_.push_back({false, static_cast<std::uint32_t>(rects_.size())});
    rects_.push_back(r);
}

void ShapeList::addTriangle(const PixelVertex& a, const PixelVertex& b, const PixelVertex& c, const Paint& paint) {
    const PixelVertex* v[3] = {&a, &b, &c};
    for (const PixelVertex* p : v)
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) return;
    Triangle t;
    t.paint = paint;
    for (int i = 0; i < 3; ++i) {
        t.X[i] = snap(v[i]->x);
        t.Y[i] = snap(v[i]->y);
    }
    // Twice the signed area. Its sign is the winding, and zero means the snapped corners lie on a
    // line and cover nothing.
    const std::int64_t area = (t.X[1] - t.X[0]) * (t.Y[2] - t.Y[0]) - (t.Y[1] - t.Y[0]) * (t.X[2] - t.X[0]);
    if (area == 0) return;
    // One winding for every triangle, so that the inside is where all three edge values are
    // positive. The corner pointers are swapped too, to stay in step with X and Y.
    if (area < 0) {
        std::swap(t.X[1], t.X[2]);
        std::swap(t.Y[1], t.Y[2]);
        std::swap(v[1], v[2]);
    }
    for (int e = 0; e < 3; ++e) {
        const int n = (e + 1) % 3;
        const std::int64_t dx = t.X[n] - t.X[e], dy = t.Y[n] - t.Y[e];
        // With y running down and this winding, dy < 0 is a left edge and a level edge with dx > 0
        // a top one. A centre exactly on those counts as inside; on other edges the bias of 1 asks
        // for a value above zero. Triangles sharing an edge thus do not both draw it, and the rule
        // agrees with addQuad's.
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        t.bias[e] = topLeft ? 0 : 1;
    }
    const std::int64_t ymin = std::min({t.Y[0], t.Y[1], t.Y[2]}), ymax = std::max({t.Y[0], t.Y[1], t.Y[2]});
    // Just the range of rows touched; drawTriangle finds the exact span of each row and skips
    // empty ones.
    t.rowFirst = static_cast<int>(floorDiv(ymin, 256));
    t.rowEnd = static_cast<int>(floorDiv(ymax, 256)) + 1;

    // Attribute planes from the unsnapped corners.
    const double x0 = v[0]->x, y0 = v[0]->y;
    const double ex1 = v[1]->x - x0, ey1 = v[1]->y - y0, ex2 = v[2]->x - x0, ey2 = v[2]->y - y0;
    const double det = ex1 * ey2 - ex2 * ey1;
    // The snapped area can be non-zero while this one is not usable, and the planes below divide
    // by it.
    if (det == 0 || !std::isfinite(det)) return;
    const double w = paint.picture ? paint.picture->width() : 1, h = paint.picture ? paint.picture->height() : 1;
    auto attribute = [&](const PixelVertex& p, int k) -> double {
        switch (k) {
        case 0: return p.u * w - 0.5;
        case 1: return p.v * h - 0.5;
        case 2: return p.color.r;
        case 3: return p.color.g;
        case 4: return p.color.b;
        default: return p.color.a;
        }
    };
    for (int k = 0; k < 6; ++k) {
        const double f0 = attribute(*v[0], k), f1 = attribute(*v[1], k) - f0, f2 = attribute(*v[2], k) - f0;
        // Solves for the slopes that fit all three corners. With corners (0,0), (4,0), (0,4) and
        // values 0, 8, 4, det is 16, dx = 8 * 4 / 16 = 2 and dy = 4 * 4 / 16 = 1.
        const double dx = (f1 * ey2 - f2 * ey1) / det, dy = (ex1 * f2 - ex2 * f1) / det;
        // The value moved back to the frame's origin, so a pixel needs just its own position to
        // evaluate the plane.
        t.plane[k][0] = f0 - dx * x0 - dy * y0;
        t.plane[k][1] = dx;
        t.plane[k][2] = dy;
    }
    t.flatColour = sameColour(a.color, b.color) && sameColour(a.color, c.color);
    // With one colour the tint and the word are made once here instead of per pixel.
    if (t.flatColour) {
        t.tint = tintOf(a.color, paint.blend);
        t.colour = colourWord(a.color, paint.blend);
    }
    shapes_.push_back({true, static_cast<std::uint32_t>(triangles_.size())});
    triangles_.push_back(t);
}

void ShapeList::draw(const Canvas& canvas, int y0, int y1, std::vector<std::uint32_t>& scratch) const {
    y0 = std::max(y0, 0);
    y1 = std::min(y1, canvas.height);
    if (y0 >= y1) return;
    // Spans are cut to the canvas width, so one such row is enough for whatever shape comes.
    if (scratch.size() < static_cast<std::size_t>(canvas.width) + 4) scratch.resize(canvas.width + 4);
    for (const Shape& s : shapes_) {
        if (s.triangle) {
            drawTriangle(canvas, y0, y1, triangles_[s.index], scratch);
        } else {
            drawRect(canvas, y0, y1, rects_[s.index], scratch);
        }
    }
}

void ShapeList::drawRect(const Canvas& canvas, int y0, int y1, const Rect& r,
                         std::vector<std::uint32_t>& scratch) const {
    const int rowFirst = std::max(r.y0, y0), rowEnd = std::min(r.y1, y1);
    // Clipping comes before sampling starts, so the texel position below is taken at the first
    // visible column, not at the rect's own edge.
    const int xs = std::max(r.x0, 0), xe = std::min(r.x1, canvas.width);
    if (rowFirst >= rowEnd || xs >= xe) return;
    const int n = xe - xs;
    const Paint& paint = r.paint;
    if (!paint.picture) {
        for (int py = rowFirst; py < rowEnd; ++py) fillSpan(canvas.row(py) + xs, r.colour, n, paint.blend);
        return;
    }
    const RasterPicture& pic = *paint.picture;
    const int w = pic.width(), h = pic.height();
    const std::int64_t s0 = fixed16(r.sA + xs * r.dsdx), ds = fixed16(r.dsdx);
    std::uint32_t* tmp = scratch.data();
    // One buffer per thread, since the bands run this at the same time; it keeps its capacity from
    // row to row.
    thread_local std::vector<std::uint32_t> column;
    for (int py = rowFirst; py < rowEnd; ++py) {
        // Worked out from the row number rather than stepped, so a row comes out the same
        // whichever band it falls in.
        const std::int64_t t = fixed16(r.tA + py * r.dtdy);
        int ty0, ty1;
        pair(t >> 16, h, paint.wrap, ty0, ty1);
        const std::uint32_t fy = static_cast<std::uint32_t>(t >> 8) & 0xFFu;
        const std::uint32_t* row0 = pic.row(ty0);
        const std::uint32_t* row1 = pic.row(ty1);
        std::uint32_t* dst = canvas.row(py) + xs;
        // One texel a pixel (within what the weights can tell apart over the
        // span: a tile's edges in floats are seldom exact): the same weights all along.
        if (!paint.wrap && std::abs(ds - 65536) * n < 256) {
            // The drift from a step of exactly one texel stays below 1/256 texel over the span: at
            // 64 pixels ds may be off by 3 (192) but not by 4 (256).
            const std::int64_t i0 = s0 >> 16;
            const std::uint32_t fx = static_cast<std::uint32_t>(s0 >> 8) & 0xFFu;
            // Pixels k whose texels i0 + k (and the one after when mixed) lie inside the picture.
            const std::int64_t last = (fx == 0 && fy == 0) ? w - 1 : w - 2;
            // For a picture 8 wide, i0 = -2, n = 12 and a weight to mix, last is 6, inFirst 2 and
            // inEnd 9. Pixels 0-1 and 9-11 take clamped samples; pixels 2-8 read texels 0-6 and
            // their right neighbours up to 7.
            const int inFirst = static_cast<int>(std::clamp<std::int64_t>(-i0, 0, n));
            const int inEnd = static_cast<int>(std::clamp<std::int64_t>(last - i0 + 1, inFirst, n));
            // Steps of exactly one texel, so these pixels get the same weights as the middle part
            // and no seam shows.
            for (int k = 0; k < inFirst; ++k) tmp[k] = sampleRow(pic, row0, row1, fy, s0 + k * std::int64_t{65536}, false);
            for (int k = inEnd; k < n; ++k) tmp[k] = sampleRow(pic, row0, row1, fy, s0 + k * std::int64_t{65536}, false);
            if (inFirst > 0) compositeSpan(dst, tmp, inFirst, paint.blend, r.tint);
            if (inEnd > inFirst) {
                const std::uint32_t* src = row0 + i0 + inFirst;
                if (fx == 0 && fy == 0) {
                    // Both weights are zero, so the texels go to the frame straight from the
                    // picture without passing through scratch.
                    compositeSpan(dst + inFirst, src, inEnd - inFirst, paint.blend, r.tint);
                } else {
                    // This reads one texel beyond its span, which is why last stops at w - 2
                    // whenever there is mixing.
                    bilinearSpan(tmp + inFirst, src, row1 + i0 + inFirst, inEnd - inFirst, fx, fy);
                    compositeSpan(dst + inFirst, tmp + inFirst, inEnd - inFirst, paint.blend, r.tint);
                }
            }
            if (n > inEnd) compositeSpan(dst + inEnd, tmp + inEnd, n - inEnd, paint.blend, r.tint);
            continue;
        }
        const std::int64_t sLast = s0 + ds * (n - 1);
        // The span may run backwards in a mirrored picture, hence min and max; the + 1 takes in
        // the right neighbour of the last texel.
        const std::int64_t lo = (std::min(s0, sLast) >> 16), hi = (std::max(s0, sLast) >> 16) + 1;
        if (!paint.wrap && hi - lo < 4 * std::int64_t{w} + 8) {
            // Scaled: the two texel rows mixed once over the columns the span
            // reads (their edges clamped), then one mix a pixel across.
            column.resize(static_cast<std::size_t>(hi - lo + 1));
            std::uint32_t* mixed = column.data();
            const std::int64_t inLo = std::clamp<std::int64_t>(lo, 0, w), inHi = std::clamp<std::int64_t>(hi + 1, inLo, w);
            if (inHi > inLo)
                mixRows(mixed + (inLo - lo), row0 + inLo, row1 + inLo, static_cast<int>(inHi - inLo), fy);
            for (std::int64_t j = lo; j < inLo; ++j) mixed[j - lo] = lerp(row0[0], row1[0], fy);
            for (std::int64_t j = std::max(inHi, lo); j <= hi; ++j) mixed[j - lo] = lerp(row0[w - 1], row1[w - 1], fy);
            // Shifted so that texel column lo is entry 0 of mixed.
            std::int64_t s = s0 - (lo << 16);
            for (int k = 0; k < n; ++k, s += ds) {
                const std::uint32_t* m = mixed + (s >> 16);
                tmp[k] = lerp(m[0], m[1], static_cast<std::uint32_t>(s >> 8) & 0xFFu);
            }
        } else {
            // For repeating pictures, and for spans reaching over far more columns than the
            // picture has, where the buffer would grow too large.
            std::int64_t s = s0;
            for (int k = 0; k < n; ++k, s += ds) tmp[k] = sampleRow(pic, row0, row1, fy, s, paint.wrap);
        }
        compositeSpan(dst, tmp, n, paint.blend, r.tint);
    }
}

void ShapeList::drawTriangle(const Canvas& canvas, int y0, int y1, const Triangle& t,
                             std::vector<std::uint32_t>& scratch) const {
    const int rowFirst = std::max(t.rowFirst, y0), rowEnd = std::min(t.rowEnd, y1);
    std::uint32_t* tmp = scratch.data();
    const Paint& paint = t.paint;
    for (int py = rowFirst; py < rowEnd; ++py) {
        // Each edge's test E(px) = C + K * px >= bias, solved for the span.
        std::int64_t first = 0, end = canvas.width;
        // The row's centre in 1/256 pixels: 896 for row 3.
        const std::int64_t pcy = std::int64_t{py} * 256 + 128;
        for (int e = 0; e < 3 && first < end; ++e) {
            const int n = (e + 1) % 3;
            const std::int64_t dx = t.X[n] - t.X[e], dy = t.Y[n] - t.Y[e];
            // C is the edge value at the centre of pixel column 0, and K how much it changes from
            // one pixel to the next, so a row needs no test per pixel.
            const std::int64_t C = dx * (pcy - t.Y[e]) - dy * (128 - t.X[e]);
            const std::int64_t K = -dy * 256;
            const std::int64_t need = t.bias[e] - C;  // K * px >= need
            if (K > 0) {
                first = std::max(first, ceilDiv(need, K));
            } else if (K < 0) {
                // Dividing by a negative K turns the test into an upper limit, and the + 1 makes
                // it exclusive: for K = -512 and need = -1300, px may be at most 2, so end is 3.
                end = std::min(end, floorDiv(-need, -K) + 1);
            } else if (need > 0) {
                // A level edge has the same value all along the row, so a failed test empties the
                // row and a passed one sets no limit.
                end = first;
            }
        }
        if (first >= end) continue;
        const int xs = static_cast<int>(first), n = static_cast<int>(end - first);
        std::uint32_t* dst = canvas.row(py) + xs;
        const double cx = xs + 0.5, cy = py + 0.5;
        auto at = [&](int k) { return t.plane[k][0] + t.plane[k][1] * cx + t.plane[k][2] * cy; };
        if (!paint.picture && t.flatColour) {
            fillSpan(dst, t.colour, n, paint.blend);
            continue;
        }
        if (paint.picture) {
            const RasterPicture& pic = *paint.picture;
            std::int64_t s = fixed16(at(0)), tt = fixed16(at(1));
            const std::int64_t ds = fixed16(t.plane[0][1]), dt = fixed16(t.plane[1][1]);
            const std::int64_t sEnd = s + ds * (n - 1), tEnd = tt + dt * (n - 1);
            // Below this limit a texel still has a right and a lower neighbour. The position
            // changes evenly along the span, so testing its two ends covers what lies between; a
            // picture one texel wide or high does not pass.
            const std::int64_t sMax = std::int64_t{pic.width() - 1} << 16, tMax = std::int64_t{pic.height() - 1} << 16;
            if (std::min(s, sEnd) >= 0 && std::max(s, sEnd) < sMax && std::min(tt, tEnd) >= 0 &&
                std::max(tt, tEnd) < tMax) {
                // Wholly inside the picture: no edge to clamp or wrap at.
                for (int k = 0; k < n; ++k, s += ds, tt += dt) {
                    const std::uint32_t* r0 = pic.row(static_cast<int>(tt >> 16)) + (s >> 16);
                    // Rows are stored one after another, so the next one is a picture width
                    // further on.
                    const std::uint32_t* r1 = r0 + pic.width();
                    tmp[k] = bilinear(r0, r1, static_cast<std::uint32_t>(s >> 8) & 0xFFu,
                                      static_cast<std::uint32_t>(tt >> 8) & 0xFFu);
                }
            } else {
                for (int k = 0; k < n; ++k, s += ds, tt += dt) tmp[k] = sample(pic, s, tt, paint.wrap);
            }
        }
        if (t.flatColour) {
            compositeSpan(dst, tmp, n, paint.blend, t.tint);
            continue;
        }
        // Colours that change across the triangle: mixed per pixel, straight, then applied.
        double c[4] = {at(2), at(3), at(4), at(5)};
        const double dc[4] = {t.plane[2][1], t.plane[3][1], t.plane[4][1], t.plane[5][1]};
        for (int k = 0; k < n; ++k) {
            auto channel = [&](int i) {
                // Snapped edges and repeated steps can carry a value slightly out of range;
                // without the clamp, 256 would wrap round to 0.
                return static_cast<std::uint8_t>(std::clamp(std::lround(c[i]), 0l, 255l));
            };
            const Rgba colour{channel(0), channel(1), channel(2), channel(3)};
            // The mixed colour is still straight, so it is multiplied by its alpha here, pixel by
            // pixel, after the mixing.
            tmp[k] = paint.picture ? mulTint(tmp[k], tintOf(colour, paint.blend)) : colourWord(colour, paint.blend);
            for (int i = 0; i < 4; ++i) c[i] += dc[i];
        }
        // The tint is already in the pixels, so an empty one is passed to keep it from being
        // applied twice.
        compositeSpan(dst, tmp, n, paint.blend, Tint{});
    }
}

}  // namespace engine::raster

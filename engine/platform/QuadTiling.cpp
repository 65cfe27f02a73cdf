/*
 * Rewrites one batch so that its texture coordinates lie in [0, 1]. tileRepeatedTexture walks the
 * index list, spots pairs of triangles that form a quad and gives their corners to tileQuad, which
 * cuts them at each repeat of the picture. What tileQuad refuses is copied triangle by triangle
 * with clamped coordinates.
 */
#include "engine/platform/QuadTiling.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Measured in repeats of the picture: an edge that misses a whole number by rounding does not
// leave a sliver of a tile.
constexpr float kEpsilon = 1e-4f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

Rgba mixColor(Rgba a, Rgba b, float t) {
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
}

struct Corner {
    float x, y, u, v;
    Rgba c;
};

Corner corner(const DrawGeometry& g, int i) {
    return {g.xy[2 * i], g.xy[2 * i + 1], g.uv[2 * i], g.uv[2 * i + 1], g.colors[i]};
}

// The integer cells [k, k + 1] that the span [lo, hi] covers, cut at cell edges.
std::vector<std::pair<float, float>> cells(float lo, float hi) {
    // For lo = 0.25 and hi = 2.5 this gives [0.25, 1], [1, 2] and [2, 2.5].
    std::vector<std::pair<float, float>> out;
    float first = std::floor(lo + kEpsilon);
    for (float k = first; k < hi - kEpsilon; k += 1.0f) {
        out.push_back({std::max(lo, k), std::min(hi, k + 1.0f)});
    }
    // A tiny span around a cell edge can yield no cell; it is kept whole.
    if (out.empty()) out.push_back({lo, hi});
    return out;
}

// Tiles one quad bl, br, tl, tr whose u runs along bl->br and v along bl->tl.
bool tileQuad(const Corner& bl, const Corner& br, const Corner& tl, const Corner& tr, DrawGeometry& out) {
    float du = br.u - bl.u, dv = tl.v - bl.v;
    // The refusals come before the first vertex is added, so the caller can still copy the
    // triangles into `out`.
    if (std::fabs(du) < kEpsilon || std::fabs(dv) < kEpsilon) return false;
    if (std::fabs(tl.u - bl.u) > kEpsilon || std::fabs(br.v - bl.v) > kEpsilon) return false;
    if (std::fabs(tr.u - br.u) > kEpsilon || std::fabs(tr.v - tl.v) > kEpsilon) return false;

    // Position and colour at texture coordinates (u, v) of this quad.
    auto at = [&](float u, float v, float& x, float& y, Rgba& c) {
        // `du` is negative for a mirrored quad; s then falls from 1 to 0 as u rises, which keeps
        // the picture mirrored. Positions assume a parallelogram: `tr` lends only its colour.
        float s = (u - bl.u) / du, t = (v - bl.v) / dv;
        x = bl.x + (br.x - bl.x) * s + (tl.x - bl.x) * t;
        y = bl.y + (br.y - bl.y) * s + (tl.y - bl.y) * t;
        c = mixColor(mixColor(bl.c, br.c, s), mixColor(tl.c, tr.c, s), t);
    };

    for (auto [u0, u1] : cells(std::min(bl.u, br.u), std::max(bl.u, br.u))) {
        // A piece from u 2 to 2.5 has base 2 and so samples 0 to 0.5.
        float base = std::floor(u0 + kEpsilon);
        for (auto [v0, v1] : cells(std::min(bl.v, tl.v), std::max(bl.v, tl.v))) {
            float vbase = std::floor(v0 + kEpsilon);
            int first = static_cast<int>(out.vertexCount());
            const float us[2] = {u0, u1}, vs[2] = {v0, v1};
            for (int j = 0; j < 2; ++j) {
                for (int i = 0; i < 2; ++i) {
                    float x, y;
                    Rgba c;
                    at(us[i], vs[j], x, y, c);
                    out.addVertex(x, y, c, clamp01(us[i] - base), clamp01(vs[j] - vbase));
                }
            }
            const int quad[6] = {0, 1, 2, 2, 1, 3};
            for (int q : quad) out.indices.push_back(first + q);
        }
    }
    return true;
}

}  // namespace

void DrawGeometry::addVertex(float x, float y, Rgba c, float u, float v) {
    xy.push_back(x);
    xy.push_back(y);
    colors.push_back(c);
    uv.push_back(u);
    uv.push_back(v);
}

bool needsTiling(const std::vector<float>& uv) {
    for (float t : uv) {
        if (t < 0.0f || t > 1.0f) return true;
    }
    return false;
}

void tileRepeatedTexture(const DrawGeometry& in, DrawGeometry& out) {
    out.clear();
    const auto& idx = in.indices;
    std::size_t i = 0;
    while (i + 3 <= idx.size()) {
        bool isQuad = i + 6 <= idx.size() && idx[i + 3] == idx[i + 2] && idx[i + 4] == idx[i + 1];
        if (isQuad &&
            tileQuad(corner(in, idx[i]), corner(in, idx[i + 1]), corner(in, idx[i + 2]), corner(in, idx[i + 5]), out)) {
            i += 6;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            Corner c = corner(in, idx[i + k]);
            out.indices.push_back(static_cast<int>(out.vertexCount()));
            out.addVertex(c.x, c.y, c.c, clamp01(c.u), clamp01(c.v));
        }
        // After a refused quad this steps over one triangle only; the second comes round on the
        // next pass.
        i += 3;
    }
}

}  // namespace engine

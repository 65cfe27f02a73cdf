#pragma once

#include <cstdint>

namespace engine::raster {

// How a span lands on the frame.
enum class Blend : std::uint8_t {
    Copy,  // replaces what is there (opaque pictures and colours)
    Over,  // premultiplied source over: s + d * (1 - sa)
    Add,   // colour added (saturating), alpha replaced: what lies under a folded veil
};

// Per-channel factors 1..256 (a channel times k, shifted down by 8), in the
// word's order: b, g, r, a. All 256 is no tint.
struct Tint {
    std::uint16_t k[4] = {256, 256, 256, 256};
    bool none() const { return k[0] == 256 && k[1] == 256 && k[2] == 256 && k[3] == 256; }
    bool uniform() const { return k[0] == k[1] && k[1] == k[2] && k[2] == k[3]; }
};

inline std::uint32_t mulUniform(std::uint32_t x, std::uint32_t k) {
    const std::uint32_t rb = ((x & 0xFF00FFu) * k >> 8) & 0xFF00FFu;
    const std::uint32_t ag = (((x >> 8) & 0xFF00FFu) * k) & 0xFF00FF00u;
    return rb | ag;
}

inline std::uint32_t mulTint(std::uint32_t x, const Tint& t) {
    const std::uint32_t b = (x & 0xFFu) * t.k[0] >> 8;
    const std::uint32_t g = ((x >> 8) & 0xFFu) * t.k[1] >> 8;
    const std::uint32_t r = ((x >> 16) & 0xFFu) * t.k[2] >> 8;
    const std::uint32_t a = (x >> 24) * t.k[3] >> 8;
    return a << 24 | r << 16 | g << 8 | b;
}

// a + (b - a) * f / 256 per channel, f in 0..256.
inline std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t rb = (((a & 0xFF00FFu) * (256 - f) + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
    const std::uint32_t ag = (((a >> 8) & 0xFF00FFu) * (256 - f) + ((b >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

inline std::uint32_t over(std::uint32_t s, std::uint32_t d) { return s + mulUniform(d, 256 - (s >> 24)); }

inline std::uint32_t addColour(std::uint32_t s, std::uint32_t d) {
    std::uint32_t out = s & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t c = ((s >> shift) & 0xFFu) + ((d >> shift) & 0xFFu);
        out |= (c > 255 ? 255u : c) << shift;
    }
    return out;
}

// dst[i] = blend(tint(src[i]), dst[i]) for n pixels.
void compositeSpan(std::uint32_t* dst, const std::uint32_t* src, int n, Blend blend, const Tint& tint);
// dst[i] = blend(colour, dst[i]) for n pixels.
void fillSpan(std::uint32_t* dst, std::uint32_t colour, int n, Blend blend);
// out[i] = the bilinear mix of row0[i], row0[i + 1], row1[i], row1[i + 1]
// with the same weights for every pixel (fx, fy in 0..255): a picture drawn
// one texel a pixel, off the pixel grid.
void bilinearSpan(std::uint32_t* out, const std::uint32_t* row0, const std::uint32_t* row1, int n, std::uint32_t fx,
                  std::uint32_t fy);

// The bilinear mix of r0[0], r0[1], r1[0], r1[1] (fx, fy in 0..255): rows
// mixed first, then columns.
std::uint32_t bilinear(const std::uint32_t* r0, const std::uint32_t* r1, std::uint32_t fx, std::uint32_t fy);

// out[i] = row0[i] mixed with row1[i] by fy / 256 (fy in 0..255).
void mixRows(std::uint32_t* out, const std::uint32_t* row0, const std::uint32_t* row1, int n, std::uint32_t fy);

// The same operations in plain C++, pixel by pixel: what a build without
// SSE2 runs, and what the SSE2 ones must match byte for byte.
namespace portable {
void compositeSpan(std::uint32_t* dst, const std::uint32_t* src, int n, Blend blend, const Tint& tint);
void fillSpan(std::uint32_t* dst, std::uint32_t colour, int n, Blend blend);
void bilinearSpan(std::uint32_t* out, const std::uint32_t* row0, const std::uint32_t* row1, int n, std::uint32_t fx,
                  std::uint32_t fy);
std::uint32_t bilinear(const std::uint32_t* r0, const std::uint32_t* r1, std::uint32_t fx, std::uint32_t fy);
void mixRows(std::uint32_t* out, const std::uint32_t* row0, const std::uint32_t* row1, int n, std::uint32_t fy);
}  // namespace portable

}  // namespace engine::raster

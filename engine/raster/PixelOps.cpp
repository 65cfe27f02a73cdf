/*
 * Blends, fills and filters runs of 32-bit pixels, the inner loops that shape drawing ends in. The
 * functions of the portable namespace go pixel by pixel with the header's one-word helpers. With
 * SSE2 their outer namesakes take four pixels at a time and leave the last few to the plain ones;
 * bilinear does its single pixel in one go. Without SSE2 the plain ones do the work, apart from
 * some shortcuts. Both paths have to truncate at the same steps, or a pixel's value would depend
 * on its place in the span.
 */
#include "engine/raster/PixelOps.h"

#include <cstring>

#if defined(__SSE2__) && !defined(VOVAVA_PORTABLE_RASTER)
#include <emmintrin.h>
// Set only when the compiler targets SSE2 and the portable switch is not defined, so that switch
// forces the plain path.
#define RASTER_SSE2 1
#endif

namespace engine::raster {

namespace portable {

void compositeSpan(std::uint32_t* dst, const std::uint32_t* src, int n, Blend blend, const Tint& tint) {
    const bool tinted = !tint.none();
    for (int i = 0; i < n; ++i) {
        const std::uint32_t s = tinted ? mulTint(src[i], tint) : src[i];
        switch (blend) {
        case Blend::Copy: dst[i] = s; break;
        // over adds whole words, which is sound for premultiplied colours: a source channel is at
        // most sa and what is left of the frame at most 255 - sa, so no channel carries into the
        // next.
        case Blend::Over: dst[i] = over(s, dst[i]); break;
        case Blend::Add: dst[i] = addColour(s, dst[i]); break;
        }
    }
}

void fillSpan(std::uint32_t* dst, std::uint32_t colour, int n, Blend blend) {
    for (int i = 0; i < n; ++i) {
        switch (blend) {
        case Blend::Copy: dst[i] = colour; break;
        case Blend::Over: dst[i] = over(colour, dst[i]); break;
        case Blend::Add: dst[i] = addColour(colour, dst[i]); break;
        }
    }
}

void bilinearSpan(std::uint32_t* out, const std::uint32_t* row0, const std::uint32_t* row1, int n, std::uint32_t fx,
                  std::uint32_t fy) {
    // Reads one texel past the span, row0[n] and row1[n], so both rows need n + 1 texels.
    for (int i = 0; i < n; ++i) out[i] = lerp(lerp(row0[i], row0[i + 1], fx), lerp(row1[i], row1[i + 1], fx), fy);
}

std::uint32_t bilinear(const std::uint32_t* r0, const std::uint32_t* r1, std::uint32_t fx, std::uint32_t fy) {
    // Down first, then across, the other way round from bilinearSpan, and the truncation makes
    // that count. For rows 1, 1 and 0, 2 with both weights 128, down first gives 0 and 1, then 0;
    // across first gives 1 and 1, then 1.
    return lerp(lerp(r0[0], r1[0], fy), lerp(r0[1], r1[1], fy), fx);
}

void mixRows(std::uint32_t* out, const std::uint32_t* row0, const std::uint32_t* row1, int n, std::uint32_t fy) {
    for (int i = 0; i < n; ++i) out[i] = lerp(row0[i], row1[i], fy);
}

}  // namespace portable

namespace {

#ifdef RASTER_SSE2
// Four pixels' channels widened to 16 bits: lo holds pixels 0-1, hi 2-3.
inline __m128i alphaLanes(__m128i px16) {
    // 0xFF picks lane 3 four times in each half. Lanes run b, g, r, a, so a pixel's alpha lands in
    // all four of its lanes.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF);
}

inline __m128i overLanes(__m128i s16, __m128i d16) {
    // A clear source gives 256, which keeps the frame as it is; an opaque one gives 1, and d * 1
    // >> 8 is 0. The largest product, 255 * 256 = 65280, still fits an unsigned 16-bit lane.
    const __m128i k = _mm_sub_epi16(_mm_set1_epi16(256), alphaLanes(s16));
    return _mm_add_epi16(s16, _mm_srli_epi16(_mm_mullo_epi16(d16, k), 8));
}

inline __m128i lerpLanes(__m128i a16, __m128i b16, __m128i f, __m128i nf) {
    // The two weights must add up to 256: the sum then stays within 65280, and the logical shift
    // reads it as unsigned.
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a16, nf), _mm_mullo_epi16(b16, f)), 8);
}
#endif

}  // namespace

void compositeSpan(std::uint32_t* dst, const std::uint32_t* src, int n, Blend blend, const Tint& tint) {
    if (blend == Blend::Copy && tint.none()) {
        // The two spans must not overlap, as memcpy requires.
        std::memcpy(dst, src, static_cast<std::size_t>(n) * 4);
        return;
    }
    int i = 0;
#ifdef RASTER_SSE2
    {
        const __m128i zero = _mm_setzero_si128();
        // The arguments run from the highest lane down, so k[0], the blue factor, ends up in the
        // lowest lane of each pixel.
        const __m128i k = _mm_set_epi16(static_cast<short>(tint.k[3]), static_cast<short>(tint.k[2]),
                                        static_cast<short>(tint.k[1]), static_cast<short>(tint.k[0]),
                                        static_cast<short>(tint.k[3]), static_cast<short>(tint.k[2]),
                                        static_cast<short>(tint.k[1]), static_cast<short>(tint.k[0]));
        const bool tinted = !tint.none();
        for (; i + 4 <= n; i += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            // Left out for a tint, which can lower alpha: a texel that is opaque here may not be
            // so once tinted.
            if (blend == Blend::Over && !tinted) {
                // Clear and opaque runs are the common case inside a picture.
                const int alphaMask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi32(s, 24), zero));
                if (alphaMask == 0xFFFF) continue;
                const __m128i full = _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_set1_epi32(255));
                if (_mm_movemask_epi8(full) == 0xFFFF) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
                    continue;
                }
            }
            __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
            if (tinted) {
                slo = _mm_srli_epi16(_mm_mullo_epi16(slo, k), 8);
                shi = _mm_srli_epi16(_mm_mullo_epi16(shi, k), 8);
            }
            if (blend == Blend::Over) {
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
                slo = overLanes(slo, _mm_unpacklo_epi8(d, zero));
                shi = overLanes(shi, _mm_unpackhi_epi8(d, zero));
            }
            __m128i out = _mm_packus_epi16(slo, shi);
            if (blend == Blend::Add) {
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
                const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
                // The saturating sum is kept for colour only; the alpha byte is the source's, as
                // in addColour.
                out = _mm_or_si128(_mm_andnot_si128(alpha, _mm_adds_epu8(out, d)), _mm_and_si128(alpha, out));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
        }
    }
#endif
    // Takes the last 0 to 3 pixels, or the whole span when the block above is not built.
    portable::compositeSpan(dst + i, src + i, n - i, blend, tint);
}

void fillSpan(std::uint32_t* dst, std::uint32_t colour, int n, Blend blend) {
    // With alpha 255, over would leave nothing of the frame, so a plain store gives the same
    // result.
    if (blend == Blend::Copy || (blend == Blend::Over && colour >> 24 == 255)) {
        for (int i = 0; i < n; ++i) dst[i] = colour;
        return;
    }
    if (blend == Blend::Over && colour == 0) return;  // clear: nothing shows
    int i = 0;
#ifdef RASTER_SSE2
    if (blend == Blend::Over) {
        const __m128i zero = _mm_setzero_si128();
        // Holds the same pixel twice, so it serves both halves of four frame pixels, and the
        // factor is worked out once for the span.
        const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
        const __m128i k = _mm_sub_epi16(_mm_set1_epi16(256), alphaLanes(s16));
        for (; i + 4 <= n; i += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            const __m128i lo = _mm_add_epi16(s16, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), k), 8));
            const __m128i hi = _mm_add_epi16(s16, _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), k), 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
        }
    }
#endif
    // Add arrives here with i still 0 and is done wholly by the plain loop.
    portable::fillSpan(dst + i, colour, n - i, blend);
}

void bilinearSpan(std::uint32_t* out, const std::uint32_t* row0, const std::uint32_t* row1, int n, std::uint32_t fx,
                  std::uint32_t fy) {
    int i = 0;
#ifdef RASTER_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i wx = _mm_set1_epi16(static_cast<short>(fx)), nwx = _mm_set1_epi16(static_cast<short>(256 - fx));
    const __m128i wy = _mm_set1_epi16(static_cast<short>(fy)), nwy = _mm_set1_epi16(static_cast<short>(256 - fy));
    for (; i + 4 <= n; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + i));
        // The right-hand neighbours: the same row loaded one texel further on. The last load ends
        // at row0[n], the extra texel the caller must provide.
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + i + 1));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + i + 1));
        const __m128i toplo = lerpLanes(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wx, nwx);
        const __m128i tophi = lerpLanes(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wx, nwx);
        const __m128i botlo = lerpLanes(_mm_unpacklo_epi8(c, zero), _mm_unpacklo_epi8(d, zero), wx, nwx);
        const __m128i bothi = lerpLanes(_mm_unpackhi_epi8(c, zero), _mm_unpackhi_epi8(d, zero), wx, nwx);
        const __m128i lo = lerpLanes(toplo, botlo, wy, nwy), hi = lerpLanes(tophi, bothi, wy, nwy);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    portable::bilinearSpan(out + i, row0 + i, row1 + i, n - i, fx, fy);
}

std::uint32_t bilinear(const std::uint32_t* r0, const std::uint32_t* r1, std::uint32_t fx, std::uint32_t fy) {
#ifdef RASTER_SSE2
    const __m128i zero = _mm_setzero_si128();
    // Loads exactly two texels, so r0[1] and r1[1] must be readable even when fx is 0.
    const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0)), zero);
    const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1)), zero);
    const __m128i v = lerpLanes(a, b, _mm_set1_epi16(static_cast<short>(fy)), _mm_set1_epi16(static_cast<short>(256 - fy)));
    const short f = static_cast<short>(fx), nf = static_cast<short>(256 - fx);
    // Texel 0 is in the low four lanes and gets 256 - fx; texel 1 is in the high four and gets fx.
    const __m128i m = _mm_mullo_epi16(v, _mm_set_epi16(f, f, f, f, nf, nf, nf, nf));
    // Moving the register down 8 bytes puts texel 1 over texel 0; the low four lanes then hold the
    // sum, and the rest is dropped.
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
#else
    return portable::bilinear(r0, r1, fx, fy);
#endif
}

void mixRows(std::uint32_t* out, const std::uint32_t* row0, const std::uint32_t* row1, int n, std::uint32_t fy) {
    // A zero weight leaves row0 as it is, so row1 is not read at all.
    if (fy == 0) {
        std::memcpy(out, row0, static_cast<std::size_t>(n) * 4);
        return;
    }
    int i = 0;
#ifdef RASTER_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i wy = _mm_set1_epi16(static_cast<short>(fy)), nwy = _mm_set1_epi16(static_cast<short>(256 - fy));
    for (; i + 4 <= n; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row0 + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row1 + i));
        const __m128i lo = lerpLanes(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wy, nwy);
        const __m128i hi = lerpLanes(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wy, nwy);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    portable::mixRows(out + i, row0 + i, row1 + i, n - i, fy);
}

}  // namespace engine::raster

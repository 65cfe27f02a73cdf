#pragma once

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

// sin and cos of an angle in degrees, as a turning node takes them each
// frame: within a float step of the true values (the float the library
// gives), exact 0 and ±1 at quarter turns at any number of turns, no
// numbers for an angle without one. Two forms that give the same bits:
// plain, and SSE2 (sin and cos side by side) where there is SSE2. Inline:
// every turning node asks each frame.
inline void sinCosDegreesPlain(float degrees, float& sinOut, float& cosOut);
#if defined(__SSE2__)
inline void sinCosDegreesSse2(float degrees, float& sinOut, float& cosOut);
#endif
inline void sinCosDegrees(float degrees, float& sinOut, float& cosOut) {
#if defined(__SSE2__)
    sinCosDegreesSse2(degrees, sinOut, cosOut);
#else
    sinCosDegreesPlain(degrees, sinOut, cosOut);
#endif
}

// Instead of the library's float sin and cos (and two divisions to bring the
// angle in), the angle is cut to a quarter turn in exact double arithmetic
// and the rest goes through short series in double, which round to the float
// the library gives (and give exact 0 and 1 at quarter turns).
namespace sincos_detail {

// Huge, infinite or without a number: the library's answer.
inline bool outOfReach(double degrees) { return !(std::fabs(degrees) < 1e15); }
[[gnu::cold]] void libraryAnswer(float degrees, float& sinOut, float& cosOut);

// The quarter turns nearest the angle, and what is left, in radians.
inline long long quarterTurns(double degrees, double& rest) {
    const auto quarter = static_cast<long long>(degrees * (1.0 / 90.0) + (degrees >= 0 ? 0.5 : -0.5));
    rest = (degrees - static_cast<double>(quarter) * 90.0) * (3.14159265358979323846 / 180.0);
    return quarter;
}

// The angle cut to a quarter turn; `series(x, x2, s, c)` gives the float sin
// and cos of the rest x (x2 = x * x), turned on here by the quarter turns.
template <class Series>
inline void sinCosBy(float degrees, float& sinOut, float& cosOut, Series&& series) {
    const double deg = degrees;
    if (outOfReach(deg)) return libraryAnswer(degrees, sinOut, cosOut);
    double x = 0.0;
    const long long quarter = quarterTurns(deg, x);
    float s = 0.0f, c = 1.0f;
    series(x, x * x, s, c);
    switch (quarter & 3) {
        case 0: sinOut = s; cosOut = c; break;
        case 1: sinOut = c; cosOut = -s; break;
        case 2: sinOut = -s; cosOut = -c; break;
        default: sinOut = -c; cosOut = s; break;
    }
}

// Taylor series to x^11 and x^12: on |x| <= pi/4 far below a float's last bit.
constexpr double kS1 = -1.0 / 6, kS2 = 1.0 / 120, kS3 = -1.0 / 5040, kS4 = 1.0 / 362880, kS5 = -1.0 / 39916800;
constexpr double kC1 = -0.5, kC2 = 1.0 / 24, kC3 = -1.0 / 720, kC4 = 1.0 / 40320, kC5 = -1.0 / 3628800,
                 kC6 = 1.0 / 479001600;

}  // namespace sincos_detail

inline void sinCosDegreesPlain(float degrees, float& sinOut, float& cosOut) {
    using namespace sincos_detail;
    sinCosBy(degrees, sinOut, cosOut, [](double x, double x2, float& s, float& c) {
        s = static_cast<float>(x + x * x2 * (kS1 + x2 * (kS2 + x2 * (kS3 + x2 * (kS4 + x2 * kS5)))));
        c = static_cast<float>(1.0 + x2 * (kC1 + x2 * (kC2 + x2 * (kC3 + x2 * (kC4 + x2 * (kC5 + x2 * kC6))))));
    });
}

#if defined(__SSE2__)
// The same sums, sin's in the low half and cos's in the high half of each step.
inline void sinCosDegreesSse2(float degrees, float& sinOut, float& cosOut) {
    using namespace sincos_detail;
    sinCosBy(degrees, sinOut, cosOut, [](double x, double x2, float& s, float& c) {
        const __m128d xx2 = _mm_set1_pd(x2);
        __m128d p = _mm_set_pd(kC5 + x2 * kC6, kS5);
        p = _mm_add_pd(_mm_set_pd(kC4, kS4), _mm_mul_pd(xx2, p));
        p = _mm_add_pd(_mm_set_pd(kC3, kS3), _mm_mul_pd(xx2, p));
        p = _mm_add_pd(_mm_set_pd(kC2, kS2), _mm_mul_pd(xx2, p));
        p = _mm_add_pd(_mm_set_pd(kC1, kS1), _mm_mul_pd(xx2, p));
        const __m128d lead = _mm_set_pd(1.0, x);                                   // x, 1
        const __m128d sc = _mm_add_pd(lead, _mm_mul_pd(_mm_mul_pd(lead, xx2), p));  // x + x x2 P, 1 + x2 Q
        const __m128 f = _mm_cvtpd_ps(sc);
        s = _mm_cvtss_f32(f);
        c = _mm_cvtss_f32(_mm_shuffle_ps(f, f, 1));
    });
}
#endif

}  // namespace engine

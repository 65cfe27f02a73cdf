#include "engine/actions/Easing.h"

#include <cmath>

namespace engine::easing {

namespace {
constexpr float kBackOvershoot = 1.70158f;

// A time a hair before the start (sums of frame steps) or a NaN must not
// reach pow(): a negative base gives NaN, and a NaN spreads to the node.
float unit(float t) {
    if (!(t > 0.0f)) return 0.0f;  // NaN too
    return t < 1.0f ? t : 1.0f;
}

// pow(0, rate) for a rate of 0 or less, or a NaN rate, is no curve: go straight.
float curveRate(float rate) { return rate > 0.0f && std::isfinite(rate) ? rate : 1.0f; }
}  // namespace

float in(float t, float rate) { return std::pow(unit(t), curveRate(rate)); }

float out(float t, float rate) { return 1.0f - std::pow(1.0f - unit(t), curveRate(rate)); }

float inOut(float t, float rate) {
    t = unit(t) * 2.0f;
    rate = curveRate(rate);
    if (t < 1.0f) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

float backOut(float t) {
    t = unit(t) - 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

float backIn(float t) {
    t = unit(t);
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

float bounceOut(float t) {
    t = unit(t);
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return 1.0f - bounceOut(1.0f - unit(t)); }

}  // namespace engine::easing

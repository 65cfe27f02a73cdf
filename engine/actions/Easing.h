#pragma once

namespace engine::easing {

// Progress curves: each maps t in [0, 1] to eased progress, 0 -> 0 and 1 -> 1.
// A t outside [0, 1] counts as the nearer end and a NaN t as 0; a rate that is
// not a positive number gives the straight line. No input gives a NaN.

// t^rate: starts slowly.
float in(float t, float rate);
// 1 - (1 - t)^rate: ends slowly.
float out(float t, float rate);
// The two halves joined at (0.5, 0.5): in() squeezed into the first half and
// out() into the second, so in-out(1 - t) = 1 - in-out(t).
float inOut(float t, float rate);

// Overshoots past 1 and settles back (Penner's back-out, overshoot 1.70158).
float backOut(float t);
// Pulls back below 0 before going (the mirror of backOut).
float backIn(float t);

// Falls onto 1 and bounces three times, each lower (Penner's bounce-out).
float bounceOut(float t);
// The mirror of bounceOut: 1 - bounceOut(1 - t).
float bounceIn(float t);

}  // namespace engine::easing

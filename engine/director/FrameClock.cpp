#include "engine/director/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Frame times measured as 1/60 s come out a hair short: they still make a step.
constexpr double kSlack = 1e-4 * FrameClock::kStepSeconds;
}  // namespace

int FrameClock::stepsFor(double elapsedSeconds) {
    if (std::isfinite(elapsedSeconds) && elapsedSeconds > 0.0) carried_ += elapsedSeconds;
    const double whole = std::floor((carried_ + kSlack) / kStepSeconds);
    if (whole >= kMaxSteps) {
        carried_ = 0.0;
        return kMaxSteps;
    }
    const int steps = static_cast<int>(whole);
    carried_ = std::max(0.0, carried_ - steps * kStepSeconds);
    return steps;
}

}  // namespace engine

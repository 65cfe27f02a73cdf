#pragma once

namespace engine {

// Real time in fixed steps: how many 1/60-s game steps the wall clock has
// passed since the last frame. The part of a step not yet reached is carried
// to the next frame; past kMaxSteps the rest is dropped, so a long stall (a
// slow machine, a debugger, a suspended tab) is not replayed all at once.
class FrameClock {
public:
    static constexpr double kStepSeconds = 1.0 / 60.0;
    static constexpr int kMaxSteps = 4;

    // Adds the wall time since the last frame; the steps to run now, 0..kMaxSteps.
    // Negative or non-finite times count as none.
    int stepsFor(double elapsedSeconds);
    // Forgets the time carried (after a pause: the time away is not game time).
    void reset() { carried_ = 0.0; }
    double carriedSeconds() const { return carried_; }

private:
    double carried_ = 0.0;
};

}  // namespace engine

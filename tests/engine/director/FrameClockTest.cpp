/*
 * Checks how FrameClock turns uneven wall-clock frame times into whole game steps. Time too short
 * for a step is carried into the next call, so what stepsFor returns depends on the calls before
 * it, and each case and each frame rate starts with a fresh clock. One call runs at most four
 * steps, and what a longer frame owes beyond that is dropped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/director/FrameClock.h"

using namespace engine;

namespace {

constexpr double kStep = FrameClock::kStepSeconds;

struct ClockCase {
    std::string name;
    std::vector<double> frames;  // wall seconds since the frame before
    std::vector<int> steps;      // what each frame runs
};

}  // namespace

TEST(FrameClockTest, StepsFollowTheWallClock) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The uneven case in steps: 1.5 runs 1 and carries 0.5, 0.5 + 1.5 runs 2 and carries nothing,
    // 0.9 runs 0. The kStep after the NaN shows that a broken time does not spoil the carried sum.
    const std::vector<ClockCase> cases = {
        {"60 fps: one step a frame", {kStep, kStep, kStep}, {1, 1, 1}},
        {"30 fps: two", {2 * kStep, 2 * kStep}, {2, 2}},
        {"120 fps: every other frame", {kStep / 2, kStep / 2, kStep / 2, kStep / 2}, {0, 1, 0, 1}},
        {"uneven frames carry the rest", {1.5 * kStep, 1.5 * kStep, 0.9 * kStep}, {1, 2, 0}},
        {"a timer a hair short still steps", {kStep * 0.99999}, {1}},
        {"a stall runs four and is not replayed", {1.0, kStep, kStep}, {4, 1, 1}},
        {"just under the cap keeps its rest", {3.5 * kStep, 0.5 * kStep}, {3, 1}},
        {"no time, negative or broken times run nothing", {0.0, -1.0, nan, kStep}, {0, 0, 0, 1}},
    };
    for (const ClockCase& c : cases) {
        FrameClock clock;
        std::vector<int> got;
        for (double seconds : c.frames) got.push_back(clock.stepsFor(seconds));
        EXPECT_EQ(got, c.steps) << c.name;
    }
}

TEST(FrameClockTest, TwoSecondsOfWallClockAreTwoSecondsOfGameAtAnyRateDownToFifteen) {
    // At 15 fps each frame is worth exactly four steps, the most one call runs, so this is the
    // slowest rate that keeps up.
    for (double fps : {15.0, 24.0, 30.0, 45.0, 50.0, 60.0, 75.0, 144.0}) {
        FrameClock clock;
        int steps = 0;
        const int frames = static_cast<int>(std::lround(2.0 * fps));
        for (int i = 0; i < frames; ++i) steps += clock.stepsFor(1.0 / fps);
        EXPECT_NEAR(steps, 120, 1) << fps << " fps";
    }
    // Below fifteen frames a second the game slows down rather than jump.
    FrameClock slow;
    int steps = 0;
    // Each frame is worth six steps but runs four, so 20 frames give 80 and not 120.
    for (int i = 0; i < 20; ++i) steps += slow.stepsFor(0.1);
    EXPECT_EQ(steps, 80);
}

TEST(FrameClockTest, ResetForgetsTheCarriedTime) {
    FrameClock clock;
    EXPECT_EQ(clock.stepsFor(0.9 * kStep), 0);
    EXPECT_GT(clock.carriedSeconds(), 0.0);
    clock.reset();
    // Had the first 0.9 survived the reset, the sum would be 1.8 here and a step would run.
    EXPECT_EQ(clock.stepsFor(0.9 * kStep), 0);
    EXPECT_EQ(clock.stepsFor(0.2 * kStep), 1);
}

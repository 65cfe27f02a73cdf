#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/TouchIds.h"

using engine::TouchIds;

TEST(TouchIds, FingersCountFromOneAndStartAgainOnceAllAreUp) {
    enum Op { Down, Move, Up };
    struct Step {
        Op op;
        std::int64_t finger;
        std::optional<int> touch;  // what the step answers
    } steps[] = {
        {Down, 7001, 1},
        {Down, 7001, std::nullopt},  // already down
        {Down, 42, 2},               // a second finger gets its own id
        {Move, 42, 2},
        {Move, 5, std::nullopt},     // never went down
        {Up, 7001, 1},
        {Down, 9, 3},                // one finger still down: the count goes on
        {Up, 5, std::nullopt},
        {Up, 42, 2},
        {Up, 9, 3},
        {Down, 11, 1},               // all were up: from 1 again
    };
    TouchIds ids;
    int i = 0;
    for (const Step& s : steps) {
        std::optional<int> got = s.op == Down ? ids.down(s.finger) : s.op == Move ? ids.find(s.finger) : ids.up(s.finger);
        EXPECT_EQ(got, s.touch) << "step " << i;
        ++i;
    }
}

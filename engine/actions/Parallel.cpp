/*
 * Runs several actions on one target at once and lasts as long as the longest. Each update turns
 * the group's progress into elapsed time and then into each part's own progress. A shorter part is
 * stopped when its time is up and marked finished, and stop() ends those still running.
 */
#include "engine/actions/Parallel.h"

#include <algorithm>

#include "engine/actions/Delay.h"
#include "engine/actions/Sequence.h"

namespace engine {

Parallel* Parallel::create(std::initializer_list<TimedAction*> parts) {
    return create(std::vector<TimedAction*>(parts));
}

Parallel* Parallel::create(const std::vector<TimedAction*>& parts) {
    return makeAutoreleased<Parallel>([&](Parallel& a) { return a.init(parts); });
}

bool Parallel::init(const std::vector<TimedAction*>& parts) {
    float longest = 0.0f;
    for (TimedAction* part : parts) {
        // Null entries are skipped; a list with nothing else gives a group of zero length.
        if (!part) continue;
        parts_.push_back({RefPtr<TimedAction>(part), false});
        longest = std::max(longest, part->duration());
    }
    setDuration(longest);
    return true;
}

Parallel* Parallel::clone() const {
    std::vector<TimedAction*> copies;
    for (const Part& part : parts_) copies.push_back(part.action->clone());
    return create(copies);
}

Parallel* Parallel::reverse() const {
    std::vector<TimedAction*> reversed;
    for (const Part& part : parts_) {
        TimedAction* r = part.action->reverse();
        // One part without a reverse leaves the whole group without one.
        if (!r) return nullptr;
        // Parts that ended early must start late when reversed: a 1 second part of a 3 second
        // group first waits 2 seconds.
        float wait = duration_ - part.action->duration();
        reversed.push_back(wait > 0.0f ? Sequence::create({Delay::create(wait), r}) : r);
    }
    return create(reversed);
}

void Parallel::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    for (Part& part : parts_) {
        part.finished = false;
        part.action->startWithTarget(target);
    }
}

void Parallel::stop() {
    for (Part& part : parts_) {
        // Finished parts were already stopped by update(), so they are not stopped a second time.
        if (!part.finished) part.action->stop();
        part.finished = true;
    }
    IntervalAction::stop();
}

void Parallel::update(float t) {
    const double time = static_cast<double>(t) * duration_;
    for (Part& part : parts_) {
        if (!target_) return;  // a call-back stopped the whole group
        if (part.finished) continue;
        const float d = part.action->duration();
        // The longest parts follow t as it is (an easing may overshoot); a
        // shorter part ends when its own time is up.
        const bool longest = d >= duration_;
        // In a 4 second group at t = 0.5, a 1 second part gets 2 / 1 = 2, which is then cut to 1
        // as its last update. A part of zero length goes straight to its end.
        float local = d > 0.0f ? static_cast<float>(time / d) : 1.0f;
        const bool ends = (!longest || d <= 0.0f) && local >= 1.0f - kTimeEpsilon;
        if (ends) local = 1.0f;
        part.action->update(local);
        // The part's update may have stopped the whole group, and stop() has then dealt with this
        // part already.
        if (ends && target_) {
            part.action->stop();
            part.finished = true;
        }
    }
}

}  // namespace engine

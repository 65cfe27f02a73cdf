/*
 * Plays an inner action over and over, restarting it for each run. Repeat maps its own progress
 * onto a count of runs and finishes every run that has come due before updating the current one;
 * RepeatForever does the same with elapsed seconds. In both, a run goes through start, updates, a
 * last update at 1 and stop. That last update may call back and stop the repeat itself, so target_
 * is checked again before the inner action is touched.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

namespace engine {

Repeat* Repeat::create(TimedAction* inner, unsigned times) {
    if (!inner) return nullptr;
    return makeAutoreleased<Repeat>([&](Repeat& a) {
        a.inner_ = inner;
        a.times_ = times;
        a.setDuration(static_cast<float>(static_cast<double>(inner->duration()) * times));
        return true;
    });
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    TimedAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    done_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // The inner action is running only while runs are left; after the last one updateExact() has
    // stopped it already. Setting done_ to times_ then makes later updates do nothing.
    if (done_ < times_) inner_->stop();
    done_ = times_;
    IntervalAction::stop();
}

void Repeat::updateExact(double t) {
    if (!target_ || done_ >= times_) return;
    // Progress in runs: 2.25 is a quarter into the third run.
    const double runs = inner_->duration() > 0.0f ? std::clamp(t, 0.0, 1.0) * times_
                                                  : (t >= 1.0 ? static_cast<double>(times_) : 0.0);
    // With 3 times and t = 0.75, runs is 2.25: from a fresh start this loop finishes two runs in
    // one call, and the line below it updates the third at 0.25. A zero-length inner action waits
    // for t = 1, then gets all its runs here.
    while (done_ < times_ && runs >= done_ + 1.0 - kTimeEpsilon) {
        inner_->update(1.0f);
        if (!target_) return;  // a call-back stopped this repeat
        inner_->stop();
        if (++done_ < times_) inner_->startWithTarget(target_);
    }
    // A run ended a hair before its time: the next one starts at 0, never below.
    if (done_ < times_) inner_->update(static_cast<float>(std::max(0.0, runs - done_)));
}

RepeatForever* RepeatForever::create(TimedAction* inner) {
    if (!inner) return nullptr;
    return makeAutoreleased<RepeatForever>([&](RepeatForever& a) {
        a.inner_ = inner;
        a.innerDuration_ = inner->duration();
        return true;
    });
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    TimedAction* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    time_ = 0.0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (target_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    const double d = innerDuration_;
    const double time = time_ + std::max(0.0f, dt);
    // The usual frame: inside the current run (never for a zero-length inner
    // action, as the time into a run is never below 0).
    if (time < d - IntervalAction::kTimeEpsilon) {
        time_ = time;
        inner_->update(static_cast<float>(time / d));
        return;
    }
    // time_ is still the old value here, as stepAcrossRuns() adds dt itself.
    stepAcrossRuns(dt);
}

void RepeatForever::stepAcrossRuns(float dt) {
    const double d = inner_->duration();
    // Must come before the loop below, which would never end with d = 0, and before the division
    // by d.
    if (d <= 0.0) {
        inner_->update(1.0f);
        if (!target_) return;
        inner_->stop();
        inner_->startWithTarget(target_);
        return;
    }
    time_ += std::max(0.0f, dt);
    // With d = 1, time_ = 0.9 and dt = 0.3, one run ends and the next is updated at 0.2. A long
    // frame can end several runs.
    while (time_ >= d - IntervalAction::kTimeEpsilon) {
        inner_->update(1.0f);
        if (!target_) return;
        inner_->stop();
        time_ = std::max(0.0, time_ - d);
        inner_->startWithTarget(target_);
    }
    inner_->update(static_cast<float>(time_ / d));
}

}  // namespace engine

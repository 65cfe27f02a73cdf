/*
 * Turns frame time into progress for update(), with startWithTarget() resetting the state that
 * step() advances and isDone() reads.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

void IntervalAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    stepped_ = false;
}

void IntervalAction::step(float dt) {
    stepped_ = true;
    elapsed_ += std::max(0.0f, dt);
    double t = 1.0;
    // An elapsed 0.4999995 of 0.5 leaves t at 1, so the step that finishes also sets the exact end
    // state.
    if (duration_ > 0.0f && elapsed_ < duration_ - kTimeEpsilon) t = std::clamp(elapsed_ / duration_, 0.0, 1.0);
    updateExact(t);
}

bool IntervalAction::isDone() const {
    return stepped_ && elapsed_ >= duration_ - kTimeEpsilon;
}

void InstantAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Without this, an action started again would count as done before its step.
    stepped_ = false;
}

void InstantAction::step(float) {
    stepped_ = true;
    update(1.0f);
}

}  // namespace engine

/*
 * Turns a target by linear interpolation from the rotation it had at the start. Both actions read
 * that rotation in startWithTarget(), so one action object can be started again from a new angle;
 * clones carry only the settings, not the start.
 */
#include "engine/actions/RotateActions.h"

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeAutoreleased<RotateTo>([&](RotateTo& a) {
        a.setDuration(duration);
        a.end_ = degrees;
        return true;
    });
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->rotation();
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + (end_ - start_) * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return makeAutoreleased<RotateBy>([&](RotateBy& a) {
        a.setDuration(duration);
        a.delta_ = degrees;
        return true;
    });
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->rotation();
}

void RotateBy::update(float t) {
    // Worked out from the start, not added up per frame, so rounding does not pile up: from 30 by
    // 90, t = 0.5 gives 75.
    if (target_) target_->setRotation(start_ + delta_ * t);
}

}  // namespace engine

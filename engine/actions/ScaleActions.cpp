/*
 * Scales a target on each axis by linear interpolation from the scale read in startWithTarget().
 * ScaleTo ends at fixed values, while ScaleBy works out its end from the start scale and its
 * factors.
 */
#include "engine/actions/ScaleActions.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return makeAutoreleased<ScaleTo>([&](ScaleTo& a) {
        a.setDuration(duration);
        a.endX_ = sx;
        a.endY_ = sy;
        return true;
    });
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return makeAutoreleased<ScaleBy>([&](ScaleBy& a) {
        a.setDuration(duration);
        a.factorX_ = sx;
        a.factorY_ = sy;
        return true;
    });
}

ScaleBy* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const {
    // Checked before dividing; one zero axis is enough to refuse the whole reverse. Otherwise
    // factor 2 becomes 0.5, taking a scale of 6 back to 3.
    if (factorX_ == 0.0f || factorY_ == 0.0f) return nullptr;
    return create(duration_, 1.0f / factorX_, 1.0f / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleBy::update(float t) {
    if (!target_) return;
    // The factor sets the end point and the way there is linear: start 2 and factor 3 give end 6,
    // so t = 0.5 sets 4.
    float endX = startX_ * factorX_, endY = startY_ * factorY_;
    target_->setScale(startX_ + (endX - startX_) * t, startY_ + (endY - startY_) * t);
}

}  // namespace engine

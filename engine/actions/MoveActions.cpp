/*
 * Moves a node along a line or in hops, working out each position from a start point and the
 * progress. The relative moves also remember the position they last set, and shift their start by
 * any difference they find on the next update, which lets several of them share a node. MoveTo
 * keeps no such record and writes its own path over other movement.
 */
#include "engine/actions/MoveActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return makeAutoreleased<MoveBy>([&](MoveBy& a) {
        a.setDuration(duration);
        a.delta_ = delta;
        return true;
    });
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Both begin equal to the node's position, so the first update sees no outside movement.
    start_ = previous_ = target->position();
}

void MoveBy::update(float t) {
    Node* target = target_;
    if (!target) return;
    // Say delta is 100 and the last update set x to 20 from a start of 0. If something else then
    // moves the node to 25, start becomes 5, and t = 0.3 gives 35.
    const Vec2 start = start_ + (target->position() - previous_);
    const Vec2 p = start + delta_ * t;
    start_ = start;
    target->setPosition(p);
    previous_ = p;
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return makeAutoreleased<MoveTo>([&](MoveTo& a) {
        a.setDuration(duration);
        a.end_ = position;
        return true;
    });
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->position();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + (end_ - start_) * t);
}

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>([&](JumpBy& a) {
        a.setDuration(duration);
        a.delta_ = delta;
        a.height_ = height;
        // A count of zero or less becomes one hop.
        a.jumps_ = std::max(1, jumps);
        return true;
    });
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// Only the travel is negated; the height keeps its sign, so the hops still rise the same way.
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = previous_ = target->position();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // The fraction of the current hop that is done. With 2 jumps, t = 0.25 gives 0.5 and a lift of
    // exactly height_; t = 1 gives 0, so the node ends without lift.
    float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // fmod keeps the sign of a negative t, which an easing can produce; -0.1 becomes 0.9, so the
    // lift does not turn over.
    if (hop < 0.0f) hop += 1.0f;
    float lift = height_ * 4.0f * hop * (1.0f - hop);
    start_ += target_->position() - previous_;
    Vec2 p = start_ + Vec2(delta_.x * t, delta_.y * t + lift);
    target_->setPosition(p);
    previous_ = p;
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    return makeAutoreleased<JumpTo>([&](JumpTo& a) {
        a.setDuration(duration);
        a.end_ = position;
        a.height_ = height;
        a.jumps_ = std::max(1, jumps);
        return true;
    });
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The distance depends on where the node is now, so it is worked out afresh at each start;
    // clone() therefore passes end_ and not delta_.
    delta_ = end_ - target->position();
}

}  // namespace engine

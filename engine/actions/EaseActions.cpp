/*
 * Bends the progress of an inner action: each update passes t through the wrapper's ease() and
 * hands the result to the inner action, which does the actual work on the node. The wrapper takes
 * its length from the inner action and forwards start and stop to it, so the inner action runs
 * only through the wrapper. A copy wraps a copy of the inner action. A reverse wraps the reversed
 * inner action in the mirrored curve, or is null when the inner action has no reverse.
 */
#include "engine/actions/EaseActions.h"

#include "engine/actions/Easing.h"

namespace engine {

// A null inner action is refused, which lets the other methods use inner_ without a check. The
// duration is read once, here.
bool EaseAction::initWith(TimedAction* inner) {
    if (!inner) return false;
    inner_ = inner;
    setDuration(inner->duration());
    return true;
}

void EaseAction::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop() {
    // The inner action is stopped only while a target is set, and before the base class does its
    // own stop.
    if (target_) inner_->stop();
    IntervalAction::stop();
}

void EaseAction::update(float t) {
    // The eased value may leave 0..1: EaseBackOut turns t = 0.5 into about 1.088, so an inner
    // action has to cope with such progress.
    if (target_) inner_->update(ease(t));
}

// --- the wrappers: a factory, a copy, a time mirror and a curve each ----------

EaseIn* EaseIn::create(TimedAction* inner, float rate) {
    return makeAutoreleased<EaseIn>([&](EaseIn& a) {
        a.rate_ = rate;
        return a.initWith(inner);
    });
}
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }
// With rate 2, EaseIn gives 0.0625 at t = 0.25, and EaseOut gives 0.9375 at t = 0.75: the reversed
// inner action is then at the same point of the motion.
EaseAction* EaseIn::reverse() const {
    TimedAction* r = inner_->reverse();
    return r ? EaseOut::create(r, rate_) : nullptr;
}
float EaseIn::ease(float t) const { return easing::in(t, rate_); }

EaseOut* EaseOut::create(TimedAction* inner, float rate) {
    return makeAutoreleased<EaseOut>([&](EaseOut& a) {
        a.rate_ = rate;
        return a.initWith(inner);
    });
}
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }
EaseAction* EaseOut::reverse() const {
    TimedAction* r = inner_->reverse();
    return r ? EaseIn::create(r, rate_) : nullptr;
}
float EaseOut::ease(float t) const { return easing::out(t, rate_); }

EaseInOut* EaseInOut::create(TimedAction* inner, float rate) {
    return makeAutoreleased<EaseInOut>([&](EaseInOut& a) {
        a.rate_ = rate;
        return a.initWith(inner);
    });
}
EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }
EaseInOut* EaseInOut::reverse() const {
    TimedAction* r = inner_->reverse();
    return r ? EaseInOut::create(r, rate_) : nullptr;
}
float EaseInOut::ease(float t) const { return easing::inOut(t, rate_); }

EaseBackOut* EaseBackOut::create(TimedAction* inner) {
    return makeAutoreleased<EaseBackOut>([&](EaseBackOut& a) { return a.initWith(inner); });
}
EaseBackOut* EaseBackOut::clone() const { return create(inner_->clone()); }
EaseAction* EaseBackOut::reverse() const {
    TimedAction* r = inner_->reverse();
    return r ? EaseBackIn::create(r) : nullptr;
}
float EaseBackOut::ease(float t) const { return easing::backOut(t); }

EaseBackIn* EaseBackIn::create(TimedAction* inner) {
    return makeAutoreleased<EaseBackIn>([&](EaseBackIn& a) { return a.initWith(inner); });
}
EaseBackIn* EaseBackIn::clone() const { return create(inner_->clone()); }
// backIn(t) equals 1 - backOut(1 - t), so swapping the two curves retraces the path, including the
// part beyond the end.
EaseAction* EaseBackIn::reverse() const {
    TimedAction* r = inner_->reverse();
    return r ? EaseBackOut::create(r) : nullptr;
}
float EaseBackIn::ease(float t) const { return easing::backIn(t); }

EaseBounceOut* EaseBounceOut::create(TimedAction* inner) {
    return makeAutoreleased<EaseBounceOut>([&](EaseBounceOut& a) { return a.initWith(inner); });
}
EaseBounceOut* EaseBounceOut::clone() const { return create(inner_->clone()); }
EaseAction* EaseBounceOut::reverse() const {
    TimedAction* r = inner_->reverse();
    return r ? EaseBounceIn::create(r) : nullptr;
}
float EaseBounceOut::ease(float t) const { return easing::bounceOut(t); }

EaseBounceIn* EaseBounceIn::create(TimedAction* inner) {
    return makeAutoreleased<EaseBounceIn>([&](EaseBounceIn& a) { return a.initWith(inner); });
}
EaseBounceIn* EaseBounceIn::clone() const { return create(inner_->clone()); }
EaseAction* EaseBounceIn::reverse() const {
    TimedAction* r = inner_->reverse();
    return r ? EaseBounceOut::create(r) : nullptr;
}
float EaseBounceIn::ease(float t) const { return easing::bounceIn(t); }

}  // namespace engine

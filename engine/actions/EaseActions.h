#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Runs `inner` over the same time with its progress bent by a curve (see
// Easing.h). Reversing an eased action reverses the inner action and mirrors
// the curve in time, so the reverse plays the same motion backwards:
// in <-> out, in-out stays in-out, back-out <-> back-in, bounce-out <-> bounce-in.
class EaseAction : public IntervalAction {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    TimedAction* inner() const { return inner_.get(); }

protected:
    virtual float ease(float t) const = 0;
    bool initWith(TimedAction* inner);

    RefPtr<TimedAction> inner_;
};

// Progress t^rate.
class EaseIn : public EaseAction {
public:
    static EaseIn* create(TimedAction* inner, float rate);
    EaseIn* clone() const override;
    EaseAction* reverse() const override;
    float rate() const { return rate_; }

protected:
    EaseIn() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
    float ease(float t) const override;

private:
    float rate_ = 1.0f;
};

// Progress 1 - (1 - t)^rate.
class EaseOut : public EaseAction {
public:
    static EaseOut* create(TimedAction* inner, float rate);
    EaseOut* clone() const override;
    EaseAction* reverse() const override;
    float rate() const { return rate_; }

protected:
    EaseOut() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
    float ease(float t) const override;

private:
    float rate_ = 1.0f;
};

// Ease-in for the first half, ease-out for the second.
class EaseInOut : public EaseAction {
public:
    static EaseInOut* create(TimedAction* inner, float rate);
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;
    float rate() const { return rate_; }

protected:
    EaseInOut() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
    float ease(float t) const override;

private:
    float rate_ = 1.0f;
};

// Overshoots the end and settles back.
class EaseBackOut : public EaseAction {
public:
    static EaseBackOut* create(TimedAction* inner);
    EaseBackOut* clone() const override;
    EaseAction* reverse() const override;

protected:
    EaseBackOut() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
    float ease(float t) const override;
};

// Pulls back before the start, then goes.
class EaseBackIn : public EaseAction {
public:
    static EaseBackIn* create(TimedAction* inner);
    EaseBackIn* clone() const override;
    EaseAction* reverse() const override;

protected:
    EaseBackIn() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
    float ease(float t) const override;
};

// Lands on the end and bounces.
class EaseBounceOut : public EaseAction {
public:
    static EaseBounceOut* create(TimedAction* inner);
    EaseBounceOut* clone() const override;
    EaseAction* reverse() const override;

protected:
    EaseBounceOut() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
    float ease(float t) const override;
};

// Bounces off the start, then goes.
class EaseBounceIn : public EaseAction {
public:
    static EaseBounceIn* create(TimedAction* inner);
    EaseBounceIn* clone() const override;
    EaseAction* reverse() const override;

protected:
    EaseBounceIn() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
    float ease(float t) const override;
};

}  // namespace engine

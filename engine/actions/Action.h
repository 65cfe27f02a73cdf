#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. An action runs on one target at a
// time; `clone()` gives a fresh copy to run elsewhere. Factories return
// autoreleased objects, and `runAction` retains what it runs.
//
// Time, frame by frame: an action started during a frame (by input, or by a
// call-back of another action) gets its first step in the next time step of
// the action manager, and each step adds that frame's dt. So a 0.5 s action
// started before `advance(0.5)` has finished when it returns, after exactly
// 30 frames. An action that ends in the middle of a frame stops at its end
// state; the rest of that frame's time is dropped, except inside a sequence,
// a repeat or a repeat-forever, which hand the rest on to the next part, so
// a sequence lasts exactly the sum of its parts.
class Action : public Ref {
public:
    static constexpr int kNoTag = -1;

    virtual Action* clone() const = 0;
    // The action that undoes this one, autoreleased; null where an action has
    // no reverse (absolute "to" actions).
    virtual Action* reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is removed; the target is forgotten.
    virtual void stop();
    // One frame's worth of time.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;

    Node* target() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    // True for actions whose isDone() is false for good (repeat forever): the
    // action manager skips that question after their every step.
    bool neverDone() const { return neverDone_; }

protected:
    bool neverDone_ = false;  // first: it takes the room left after the reference count
    // An interval or instant action has had its first step (an instant one is
    // then done): here, in the same room, so that a move fills one cache line.
    bool stepped_ = false;
    Node* target_ = nullptr;  // not retained: the action manager keeps the target alive
    int tag_ = kNoTag;
};

// An action with a duration (0 for instant ones). Actions inside others
// (sequences, repeats, easing) are driven through update(t) only.
class TimedAction : public Action {
public:
    float duration() const { return duration_; }
    // Sets the state for progress t in [0, 1] (eased actions may pass values
    // outside, for overshoot).
    virtual void update(float t) = 0;
    TimedAction* clone() const override = 0;
    TimedAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0.0f;
};

// An action that lasts `duration` seconds: each step adds dt to the elapsed
// time and calls update(elapsed / duration), clamped to [0, 1]. A duration of
// 0 finishes in its first step with update(1).
class IntervalAction : public TimedAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double elapsed() const { return elapsed_; }
    IntervalAction* clone() const override = 0;

    // Time that counts as the end: float frame steps never sum exactly.
    static constexpr double kTimeEpsilon = 1e-6;

protected:
    void setDuration(float seconds) { duration_ = seconds > 0.0f ? seconds : 0.0f; }
    // What step() calls with the progress in double precision; long actions
    // (repeats of thousands of runs, long sequences) override it so that a
    // float's 24 bits do not shift their events by a frame.
    virtual void updateExact(double t) { update(static_cast<float>(t)); }

private:
    double elapsed_ = 0.0;
};

// An action that happens at once: its first step calls update(1) and it is done.
class InstantAction : public TimedAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return stepped_; }
    InstantAction* clone() const override = 0;
};

}  // namespace engine

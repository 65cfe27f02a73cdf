#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Runs `inner` `times` times in a row (0 runs it never); lasts times × its
// duration. Each run restarts the inner action from the target's state at
// that moment, so a repeated MoveBy keeps going.
class Repeat : public IntervalAction {
public:
    static Repeat* create(TimedAction* inner, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // No class derives from this one: the direct call saves a dispatch per frame.
    void update(float t) override { Repeat::updateExact(t); }

    unsigned times() const { return times_; }
    // Runs finished so far.
    unsigned completed() const { return done_; }

protected:
    Repeat() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

    void updateExact(double t) override;

private:
    RefPtr<TimedAction> inner_;
    unsigned times_ = 0;
    unsigned done_ = 0;
};

// Runs `inner` again and again; never done. Time left over at the end of a
// run goes into the next, so runs keep their rhythm. A zero-length inner
// action runs once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(TimedAction* inner);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const final { return false; }

    TimedAction* inner() const { return inner_.get(); }

protected:
    RepeatForever() { neverDone_ = true; }
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    // A frame that ends a run (or a zero-length inner action): kept out of
    // step() so the usual frame stays a few instructions.
    [[gnu::noinline]] void stepAcrossRuns(float dt);

    // The inner action's duration (durations never change), read each frame
    // without a trip to the inner action; first, so it takes the room the
    // base leaves after its fields.
    float innerDuration_ = 0.0f;
    RefPtr<TimedAction> inner_;
    double time_ = 0.0;  // into the current run
};

}  // namespace engine

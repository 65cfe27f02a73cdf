#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Turns the target to exactly `degrees` (no short-way wrapping: RotateTo(1, 360)
// from 0 makes a full turn); has no reverse.
class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    float end_ = 0.0f;
    float start_ = 0.0f;
};

// Turns the target by `degrees` (positive is clockwise).
class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    float delta_ = 0.0f;
    float start_ = 0.0f;
};

}  // namespace engine

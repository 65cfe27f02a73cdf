#pragma once

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// Moves the target by `delta`. Moves of one node that run at once add up: each
// frame the action carries over whatever else moved the node since its last
// frame.
class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, Vec2 delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

// Moves the target in a straight line to `position`; has no reverse.
class MoveTo : public IntervalAction {
public:
    static MoveTo* create(float duration, Vec2 position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    Vec2 end_;
    Vec2 start_;
};

// Moves the target by `delta` in `jumps` parabolic hops of `height` points
// each, ending exactly at start + delta. Stacks with other moves like MoveBy.
class JumpBy : public IntervalAction {
public:
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

    Vec2 delta_;
    float height_ = 0.0f;
    int jumps_ = 1;

private:
    Vec2 start_;
    Vec2 previous_;
};

// Jumps to `position`; has no reverse.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

protected:
    JumpTo() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    Vec2 end_;
};

}  // namespace engine

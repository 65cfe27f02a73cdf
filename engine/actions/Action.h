#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. An action runs on one target at a
// time; `clone()` gives a fresh copy to run elsewhere. Factories return
// autoreleased objects, and `runAction` retains what it runs.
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

protected:
    Node* target_ = nullptr;  // not retained: the action manager keeps the target alive
    int tag_ = kNoTag;
};

// An action with a duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float duration() const { return duration_; }
    // Sets the state for progress t in [0, 1] (eased actions may pass values outside).
    virtual void update(float t) = 0;
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0.0f;
};

}  // namespace engine

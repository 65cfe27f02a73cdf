#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Scales the target to (sx, sy); has no reverse.
class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float s) { return create(duration, s, s); }
    static ScaleTo* create(float duration, float sx, float sy);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    float endX_ = 1.0f, endY_ = 1.0f;
    float startX_ = 1.0f, startY_ = 1.0f;
};

// Multiplies the target's scale by (sx, sy) over the duration. The reverse
// divides by the same factors; a zero factor cannot be undone, so such an
// action has no reverse.
class ScaleBy : public IntervalAction {
public:
    static ScaleBy* create(float duration, float s) { return create(duration, s, s); }
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleBy() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    float factorX_ = 1.0f, factorY_ = 1.0f;
    float startX_ = 1.0f, startY_ = 1.0f;
};

}  // namespace engine

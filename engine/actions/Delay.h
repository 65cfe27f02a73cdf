#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Waits; the reverse is a delay of the same length.
class Delay : public IntervalAction {
public:
    static Delay* create(float duration);
    Delay* clone() const override;
    Delay* reverse() const override;
    void update(float) override {}

protected:
    Delay() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
};

}  // namespace engine

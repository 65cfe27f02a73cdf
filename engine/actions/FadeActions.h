#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/core/Color.h"

namespace engine {

// Changes the target's opacity to `opacity` (0 transparent, 255 opaque); has
// no reverse.
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

    std::uint8_t end_ = 255;

private:
    std::uint8_t start_ = 255;
};

// Fades to fully opaque; the reverse is a FadeOut.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeIn() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
};

// Fades to fully transparent; the reverse is a FadeIn.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

protected:
    FadeOut() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);
};

// Changes the target's colour (its tint) to `color`; has no reverse.
class TintTo : public IntervalAction {
public:
    static TintTo* create(float duration, Rgb color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;
    template <class T, class Init> friend T* makeAutoreleased(Init&&);

private:
    Rgb end_;
    Rgb start_;
};

}  // namespace engine

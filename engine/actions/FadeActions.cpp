/*
 * Blends a node's opacity or colour from the value it has at the start to a fixed end value.
 * Starting the action reads the node's present value, and each update writes a rounded mix of the
 * two. FadeIn and FadeOut only fix the end at 255 or 0, inherit the rest and reverse into each
 * other.
 */
#include "engine/actions/FadeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
// Eased progress may leave [0, 1]; a channel stays within 0..255.
std::uint8_t mix(std::uint8_t from, std::uint8_t to, float t) {
    // From 200 to 100 at t = 0.25 this gives 175. From 0 to 255 at t = 1.1 it gives about 280,
    // which the clamp cuts to 255; without it the cast would wrap round to a dark value.
    float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return makeAutoreleased<FadeTo>([&](FadeTo& a) {
        a.setDuration(duration);
        a.end_ = opacity;
        return true;
    });
}

FadeTo* FadeTo::clone() const { return create(duration_, end_); }

void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Read at the start and not at creation, so the fade continues from whatever opacity the node
    // has by then.
    start_ = target->opacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(mix(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
    return makeAutoreleased<FadeIn>([&](FadeIn& a) {
        a.setDuration(duration);
        a.end_ = 255;
        return true;
    });
}

FadeIn* FadeIn::clone() const { return create(duration_); }
// The reverse runs to 0, not to the opacity the node had before the fade-in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    return makeAutoreleased<FadeOut>([&](FadeOut& a) {
        a.setDuration(duration);
        a.end_ = 0;
        return true;
    });
}

FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

TintTo* TintTo::create(float duration, Rgb color) {
    return makeAutoreleased<TintTo>([&](TintTo& a) {
        a.setDuration(duration);
        a.end_ = color;
        return true;
    });
}

TintTo* TintTo::clone() const { return create(duration_, end_); }

void TintTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->color();
}

void TintTo::update(float t) {
    if (target_) target_->setColor({mix(start_.r, end_.r, t), mix(start_.g, end_.g, t), mix(start_.b, end_.b, t)});
}

}  // namespace engine

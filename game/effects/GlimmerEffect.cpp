/*
 * Shows a base picture with a second picture over it whose opacity keeps flickering in either a
 * bright or a dim range. Within a range each fade ends by starting the next, so the flicker feeds
 * itself. A timer with random waits, or a tap on the base, swaps the range through switchState.
 * Both pictures are made at creation and dropped on leaving the stage, so the code that uses the
 * top one checks for null.
 */
#include "effects/GlimmerEffect.h"

#include <cstdlib>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Random.h"

using namespace engine;

GlimmerEffect* GlimmerEffect::create(int n) {
    return makeAutoreleased<GlimmerEffect>([&](GlimmerEffect& g) {
        if (!g.init()) return false;
        g.setupEffect(n);
        return true;
    });
}

std::string GlimmerEffect::basePicture(int n) { return "halloween/effects/" + std::to_string(n) + "-base.png"; }
std::string GlimmerEffect::topPicture(int n) { return "halloween/effects/" + std::to_string(n) + "-top.png"; }

void GlimmerEffect::setupEffect(int n) {
    const std::string base = basePicture(n);
    // One picture serves all three button states, so a press does not change how it looks.
    baseButton_ = Button::create(base, base, base);
    if (baseButton_) {
        // A tap on the glimmer still reaches the map below it.
        baseButton_->setSwallowTouches(false);
        baseButton_->setTouchHandler([this](Button* sender, TouchEventType type) { buttonAction(sender, type); });
        addChild(baseButton_.get());
    }
    topSprite_ = Sprite::create(topPicture(n));
    if (topSprite_) addChild(topSprite_.get());
}

void GlimmerEffect::onEnter() {
    Sprite::onEnter();
    // A random first range keeps several glimmers from starting alike.
    if (randomInt(0, 1) == 0) glimLow();
    else glimHigh();
    scheduleChange();
}

void GlimmerEffect::onExit() {
    Sprite::onExit();
    removeAllChildren(true);
    baseButton_ = nullptr;
    topSprite_ = nullptr;
}

void GlimmerEffect::glimHigh() { flicker(true, 200, 255); }

void GlimmerEffect::glimLow() { flicker(false, 10, 35); }

void GlimmerEffect::flicker(bool high, int low, int highest) {
    // Recorded even when there is no top picture, so switchState keeps alternating.
    high_ = high;
    if (!topSprite_) return;
    const int target = randomInt(low, highest);
    const int current = topSprite_->opacity();
    // Keeps the divisor below between 130 and 170, so it cannot be zero. A fade from 20 to 220
    // with jitter 0 takes 200 / 150, about 1.33 seconds.
    const int jitter = randomInt(-20, 20);
    const int quick = randomInt(0, 5);
    // 130-170 opacity steps a second; one time in six a quick flash instead.
    const float duration = quick != 0 ? static_cast<float>(std::abs(current - target)) / static_cast<float>(150 + jitter)
                                      : 0.1f;
    topSprite_->runAction(Sequence::create({
        EaseInOut::create(FadeTo::create(duration, static_cast<std::uint8_t>(target)), 1.2f),
        Call::create([this, high] {
            // Goes back through the same range for a new random target; only stopping the sprite's
            // actions breaks this loop.
            if (high) glimHigh();
            else glimLow();
        }),
    }));
}

void GlimmerEffect::scheduleChange() {
    const int interval = randomInt(7, 11);
    const int delay = randomInt(3, 7);
    schedule([this](float dt) { switchState(dt); }, kChangeKey, static_cast<float>(interval), kChangeRepeats,
             static_cast<float>(delay));
}

void GlimmerEffect::unscheduleChange() { unschedule(kChangeKey); }

void GlimmerEffect::switchState(float) {
    // The old chain has to end first, or its call-back would go on fading in the old range against
    // the new one and set high_ back.
    if (topSprite_) topSprite_->stopAllActions();
    // Each timer is dropped at its first firing and replaced, so every wait is drawn afresh; a tap
    // restarts the wait in the same way.
    unscheduleChange();
    if (high_) glimLow();
    else glimHigh();
    scheduleChange();
}

void GlimmerEffect::buttonAction(Button*, TouchEventType type) {
    // Only a finished tap counts; the other touch phases change nothing.
    if (type == TouchEventType::Ended) switchState(0.0f);
}

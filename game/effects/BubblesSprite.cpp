/*
 * Spawns bubbles below the visible area and walks each one upward in short moves until it reaches
 * the top. The base class's timer calls addElement, which places three bubbles and gives each its
 * first step; from then on every step ends by calling the next. Spin and pulse run beside the
 * climb as separate endless actions, and the pulse feeds back into the climb because each step
 * reads the current scale.
 */
#include "effects/BubblesSprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// Mostly 0.22-0.63.
constexpr EffectSprite::ScaleBand kScaleBands[] = {
    {49, 25, 45}, {50, 13, 13}, {99, 20, 24}, {100, 13, 13}, {154, 18, 19}, {155, 13, 13},
    {195, 16, 17}, {198, 14, 15}, {200, 13, 13},
};

}  // namespace

BubblesSprite* BubblesSprite::create() {
    return makeAutoreleased<BubblesSprite>([](BubblesSprite& s) { return s.init(); });
}

std::vector<std::string> BubblesSprite::pictures() {
    std::vector<std::string> out;
    for (int n = 1; n <= kPictures; ++n) out.push_back("polar/effects/bubbles/bb" + std::to_string(n) + ".png");
    return out;
}

void BubblesSprite::setupEffect() {
    loadBatches(pictures());
}

float BubblesSprite::weightedRandomElementScale() { return scaleFromBands(kScaleBands); }

float BubblesSprite::weightedRandomElementPosition() {
    return static_cast<float>(randomBetween(0.0f, areaSize().width));
}

void BubblesSprite::addElement(float) {
    for (int i = 0; i < 3; ++i) {
        const float s = weightedRandomElementScale();
        SpriteBatchNode* batch = nullptr;
        Sprite* bubble = newElement(batch);
        // Nothing can be spawned without a batch or a sprite, so the rest of this round is dropped
        // too.
        if (!bubble) return;
        bubble->setPosition(weightedRandomElementPosition(), origin().y - bubble->contentSize().height);
        bubble->setScale(s);
        batch->addChild(bubble, 5);

        step(bubble, bubble->position());
        bubble->runAction(RepeatForever::create(RotateBy::create(10.0f, 25.0f)));
        // Shrinks to 0.6 of the size and back by the reverse, so the scale returns to its start
        // after each 6-second cycle.
        ScaleBy* pulse = ScaleBy::create(3.0f, 0.6f);
        bubble->runAction(RepeatForever::create(Sequence::create({pulse, pulse->reverse()})));
    }
}

void BubblesSprite::step(Sprite* bubble, Vec2 from) {
    const float top = areaSize().height;
    if (from.y >= top) {
        removeElement(bubble);
        return;
    }
    const float s = bubble->scale();
    // The height is taken as degrees: at y = 90 the sine is 1 and pushes right, at y = 270 it is
    // -1 and pushes left. The random factor of 0.5-1.0 makes the path uneven.
    const float sway = std::sin(from.y * std::numbers::pi_v<float> / 180.0f) *
                       static_cast<float>(randomInt(5, 10)) / 10.0f * s;
    const Vec2 next{from.x + sway, from.y + 5.0f * s};
    // Each move lasts about 0.008-0.014 seconds and its call-back starts the next, so the chain
    // ends only when a step finds the top reached or the bubble's actions are stopped.
    bubble->runAction(Sequence::create({
        MoveTo::create(0.1f / static_cast<float>(randomInt(7, 12)), next),
        Call::create([this, bubble, next] { step(bubble, next); }),
    }));

    // Fade out over the top third.
    const float y = bubble->position().y;
    const float fadeFrom = top * 2.0f / 3.0f;
    if (top > 0.0f && y >= fadeFrom) {
        // With top = 900 the fade starts at 600; at y = 750 left is 0.5 and the opacity 127.
        const float left = 1.0f - (y - fadeFrom) / (top / 3.0f);
        bubble->setOpacity(static_cast<std::uint8_t>(255.0f * std::clamp(left, 0.0f, 1.0f)));
    }
}

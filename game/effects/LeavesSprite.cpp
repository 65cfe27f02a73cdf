/*
 * Spawns leaves just above the effect's area and gives each one three actions at once: a fall that
 * ends in its removal, an endless swing and an endless flip. addElement does the spawning and
 * takes scale, start position and tint from the small methods around it; onEnter calls it directly
 * to fill the area at the start. setupEffect loads the pictures as batches, and a leaf is added to
 * the batch that newElement names for it.
 */
#include "effects/LeavesSprite.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// 0.42-1.11, and exactly 1.25 for almost a quarter of the leaves.
constexpr EffectSprite::ScaleBand kScaleBands[] = {
    {49, 18, 24}, {50, 8, 8}, {99, 13, 17}, {100, 8, 8}, {154, 9, 12}, {200, 8, 8},
};

// The cast keeps only the low eight bits, so both bounds have to stay within 0-255.
std::uint8_t channel(int low, int high) { return static_cast<std::uint8_t>(randomInt(low, high)); }

// Red, green and blue drawn in that order.
Rgb drawColor(int rLow, int rHigh, int gLow, int gHigh, int bLow, int bHigh) {
    const std::uint8_t r = channel(rLow, rHigh);
    const std::uint8_t g = channel(gLow, gHigh);
    const std::uint8_t b = channel(bLow, bHigh);
    return {r, g, b};
}

}  // namespace

LeavesSprite* LeavesSprite::create(int theme) {
    return makeAutoreleased<LeavesSprite>([&](LeavesSprite& s) {
        if (!s.init()) return false;
        // colorElement reads the theme for each new leaf, so it has to be set before the first
        // addElement; a later change tints only the leaves still to come.
        s.setTheme(theme);
        return true;
    });
}

std::vector<std::string> LeavesSprite::pictures() {
    std::vector<std::string> out;
    for (int n = 1; n <= kPictures; ++n) out.push_back("polar/effects/leaves/" + std::to_string(n) + ".png");
    return out;
}

void LeavesSprite::setupEffect() {
    loadBatches(pictures());
}

float LeavesSprite::weightedRandomElementScale() { return scaleFromBands(kScaleBands); }

float LeavesSprite::weightedRandomElementPosition() {
    return static_cast<float>(randomBetween(0.0f, areaSize().width));
}

Rgb LeavesSprite::polarColor() {
    switch (randomInt(0, 2)) {
        case 0: return drawColor(10, 60, 100, 220, 20, 80);    // green
        case 1: return drawColor(120, 200, 100, 220, 0, 50);   // yellow
        default: return drawColor(150, 200, 80, 120, 0, 30);  // orange-brown
    }
}

Rgb LeavesSprite::halloweenColor() {
    switch (randomInt(0, 2)) {
        case 0: return drawColor(150, 255, 90, 190, 0, 40);
        case 1: return drawColor(60, 120, 60, 110, 0, 40);
        default: return drawColor(60, 210, 40, 140, 0, 40);
    }
}

void LeavesSprite::colorElement(Sprite* leaf) {
    if (theme() == 1) leaf->setColor(polarColor());
    else if (theme() == 3) leaf->setColor(halloweenColor());
}

void LeavesSprite::addElement(float) {
    const Size screen = visibleSize();
    const Size area = areaSize();
    for (int i = 0; i < 2; ++i) {
        const float s = weightedRandomElementScale();
        SpriteBatchNode* batch = nullptr;
        Sprite* leaf = newElement(batch);
        // Without a sprite the whole call ends, the second leaf included; batch is used only past
        // this check.
        if (!leaf) return;
        colorElement(leaf);
        const float x = weightedRandomElementPosition();
        leaf->setPosition(x, area.height + leaf->contentSize().height);
        leaf->setScale(s);
        leaf->setRotation(static_cast<float>(randomInt(0, 360)));
        batch->addChild(leaf, 5);

        const Vec2 target{x + static_cast<float>(randomBetween(screen.width / 6, screen.width / 2)),
                          origin().y + static_cast<float>(randomBetween(0, area.height / 6))};
        // Bigger leaves fall faster, as if they were nearer: at scale 1.25 the fall takes 5.6 s,
        // at 0.5 it takes 14 s.
        const float fall = 7.0f / s;
        // Of the leaf's three actions only this one ends, so it is the one that hands the leaf to
        // removeElement.
        leaf->runAction(Sequence::create({
            Parallel::create({MoveTo::create(fall, target), EaseIn::create(FadeOut::create(fall), 6.0f)}),
            Call::create([this, leaf] { removeElement(leaf); }),
        }));

        // Swing one way and back, then the other way and back.
        const float d = static_cast<float>(randomInt(20, 25)) / 5.0f;
        // Each angle is undone within the cycle (alpha, -alpha, -beta, beta), so the swing comes
        // back to the leaf's starting rotation however often it repeats.
        const float alpha = static_cast<float>(randomInt(400, 600));
        const float beta = static_cast<float>(randomInt(400, 600));
        auto swing = [d](float degrees) { return EaseInOut::create(RotateBy::create(d, degrees), 1.2f); };
        leaf->runAction(RepeatForever::create(Sequence::create({
            swing(alpha), Delay::create(0.2f), swing(-alpha), swing(-beta), Delay::create(0.2f), swing(beta),
        })));

        // Flip over while narrowing, then turn back.
        const float w = static_cast<float>(randomInt(6, 10)) / 5.0f;
        // A negative x scale mirrors the picture, so going from s to -s looks like a leaf turning
        // over, while the height shrinks to 0.6-0.9 of s. Both scale targets are absolute, so
        // every cycle ends at s again.
        const float k = static_cast<float>(randomInt(6, 9));
        leaf->runAction(RepeatForever::create(Sequence::create({
            ScaleTo::create(w, -s, s * k / 10.0f), Delay::create(0.7f * w), ScaleTo::create(w, s, s),
            Delay::create(0.8f * w),
        })));
    }
}

void LeavesSprite::onEnter() {
    Sprite::onEnter();
    for (int i = prefillCount(); i > 0; --i) addElement(0.0f);
}

// Names Sprite's version, as onEnter does, which passes over any that EffectSprite has in between.
void LeavesSprite::onExit() { Sprite::onExit(); }

/*
 * Spawns tinted flowers that grow in place while they start a long drift up and to the right, then
 * removes each at the end of its path. The base class's timer calls addElement for two flowers at
 * a time, and entering the stage calls it directly for wide areas. Each flower runs its growth,
 * drift, spin and pulse side by side, and the end of the drift is what removes it.
 */
#include "effects/FlowersSprite.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// Mostly 0.42-0.56.
constexpr EffectSprite::ScaleBand kScaleBands[] = {
    {99, 20, 24}, {100, 10, 10}, {154, 18, 19}, {155, 10, 10}, {168, 16, 17}, {169, 10, 10},
    {179, 14, 15}, {180, 10, 10}, {189, 12, 13}, {190, 10, 10}, {195, 11, 11}, {200, 10, 10},
};

}  // namespace

FlowersSprite* FlowersSprite::create() {
    return makeAutoreleased<FlowersSprite>([](FlowersSprite& s) { return s.init(); });
}

std::vector<std::string> FlowersSprite::pictures() {
    std::vector<std::string> out;
    for (int n = 1; n <= kPictures; ++n) out.push_back("african/effects/flr-" + std::to_string(n) + ".png");
    return out;
}

void FlowersSprite::setupEffect() {
    loadBatches(pictures());
}

float FlowersSprite::weightedRandomElementScale() { return scaleFromBands(kScaleBands); }

float FlowersSprite::weightedRandomElementPosition() {
    // Starts as far as 500 to the left of the area, since flowers move right and the left side
    // would otherwise thin out.
    return static_cast<float>(randomBetween(-500.0f, areaSize().width));
}

void FlowersSprite::addElement(float) {
    const Size screen = visibleSize();
    const Size area = areaSize();
    for (int i = 0; i < 2; ++i) {
        const float s = weightedRandomElementScale();
        SpriteBatchNode* batch = nullptr;
        Sprite* flower = newElement(batch);
        if (!flower) return;
        const auto green = static_cast<std::uint8_t>(randomInt(100, 255));
        const auto blue = static_cast<std::uint8_t>(randomInt(100, 255));
        // Red stays full while green and blue vary, so the tints run from near white to strong
        // reds, pinks and yellows.
        flower->setColor({255, green, blue});
        const float x = weightedRandomElementPosition();
        flower->setPosition(x, static_cast<float>(randomInt(0, 1000)));
        flower->setScale(0.0f);
        batch->addChild(flower);
        flower->runAction(ScaleTo::create(2.0f, s));

        // Drifts one to two screen widths sideways: from x = 100 on a screen 1000 wide, it ends
        // between 1100 and 2100, 50 above the area.
        const Vec2 target{x + static_cast<float>(randomBetween(screen.width, 2 * screen.width)), area.height + 50.0f};
        flower->runAction(Sequence::create({
            MoveTo::create(static_cast<float>(randomInt(20, 35)), target),
            Call::create([this, flower] { removeElement(flower); }),
        }));
        flower->runAction(RepeatForever::create(RotateBy::create(10.0f, 360.0f)));
        ScaleBy* pulse = ScaleBy::create(3.0f, 0.6f);
        // The first delay matches the 2-second growth, so the pulse does not work on the scale
        // while it is still growing. It is part of the loop, which makes every cycle 8 seconds: 2
        // of rest, 3 shrinking, 3 growing.
        flower->runAction(RepeatForever::create(Sequence::create({Delay::create(2.0f), pulse, pulse->reverse()})));
    }
}

void FlowersSprite::onEnter() {
    Sprite::onEnter();
    // An area three screens wide gets three rounds, six flowers. The effect must be launched
    // first, as the count and the batches come from there. It runs on every entry, on top of the
    // flowers kept from before.
    for (int i = prefillCount(); i > 0; --i) addElement(0.0f);
}

// Calls Sprite's version and not EffectSprite's, which would remove the batches and stop the spawn
// timer.
void FlowersSprite::onExit() { Sprite::onExit(); }

/*
 * Spawns a batch of flakes above the screen on each addElement call and lets every flake fall,
 * fade, turn and pulse until its fall ends and removeElement takes it. Scale is drawn first
 * because the fall time depends on it.
 */
#include "effects/SnowSprite.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// Most flakes are small (0.33-0.5); a few reach 1.0.
constexpr EffectSprite::ScaleBand kScaleBands[] = {
    {159, 20, 30}, {160, 10, 10}, {194, 16, 19}, {195, 13, 15}, {196, 10, 10},
    {197, 11, 12}, {200, 10, 10},
};

}  // namespace

SnowSprite* SnowSprite::create() {
    return makeAutoreleased<SnowSprite>([](SnowSprite& s) { return s.init(); });
}

std::vector<std::string> SnowSprite::pictures() {
    std::vector<std::string> out;
    for (int n = 1; n <= kPictures; ++n) out.push_back("polar/effects/snow/sf-" + std::to_string(n) + ".png");
    return out;
}

void SnowSprite::setupEffect() {
    loadBatches(pictures());
}

float SnowSprite::weightedRandomElementScale() { return scaleFromBands(kScaleBands); }

float SnowSprite::weightedRandomElementPosition() {
    // Starts reach half an area's width past the left edge: flakes drift right by at least half a
    // screen, so the left side would otherwise stay thin.
    return static_cast<float>(randomBetween(-areaSize().width * 0.5f, areaSize().width));
}

void SnowSprite::addElement(float) {
    const Size screen = visibleSize();
    const Size area = areaSize();
    int made = 0;
    // The limit is drawn afresh before each flake, which favours smaller groups: with 30 made, 11
    // of the 21 possible limits already end the loop.
    while (made < randomInt(20, 40)) {
        ++made;
        const float s = weightedRandomElementScale();
        SpriteBatchNode* batch = nullptr;
        Sprite* flake = newElement(batch);
        if (!flake) return;
        const float x = weightedRandomElementPosition();
        flake->setPosition(x, screen.height + flake->contentSize().height);
        flake->setScale(s);
        batch->addChild(flake, 5);

        const Vec2 target{flake->boundingBox().minX() + static_cast<float>(randomBetween(screen.width / 2, screen.width)),
                          screen.height - area.height + static_cast<float>(randomBetween(0, area.height / 4))};
        // At scale 1.0 the fall takes 15 s, at 0.5 it takes 30 s.
        const float fall = 15.0f / s;
        flake->runAction(Sequence::create({
            Parallel::create({MoveTo::create(fall, target), EaseIn::create(FadeOut::create(fall), 4.0f)}),
            Call::create([this, flake] { removeElement(flake); }),
        }));
        flake->runAction(RepeatForever::create(RotateBy::create(2.5f, 15.0f)));
        ScaleBy* pulse = ScaleBy::create(10.0f, 0.7f);
        // ScaleBy multiplies, so the pulse keeps to the flake's own size: one of scale 0.5 goes to
        // 0.35 and back.
        flake->runAction(RepeatForever::create(Sequence::create({pulse, pulse->reverse()})));
    }
}

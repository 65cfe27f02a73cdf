/*
 * Builds a fixed arrangement of small lights that pulse and change colour without end. Creation
 * places all the lights, starts each pulse and makes the first colour change; after that every
 * light drives itself, since each colour change ends by calling colorize again. The only state per
 * light is its tag, the index of the colour it is showing or fading to. Leaving the stage removes
 * the lights, and entering it does not build them again.
 */
#include "effects/ChristmasDecoration.h"

#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/SpriteBatchNode.h"

using namespace engine;

namespace {

constexpr Vec2 kStarPositions[ChristmasDecoration::kLights] = {
    {10, 12},   {140, 50},  {210, 20},  {330, 0},   {480, 70},  {25, 62},   {120, 80},  {240, 70},
    {330, 50},  {430, 100}, {50, 160},  {130, 130}, {240, 150}, {340, 130}, {400, 170}, {30, 200},
    {130, 210}, {240, 240}, {340, 190}, {400, 220}, {100, 250}, {190, 280}, {310, 290}, {430, 270},
    {120, 350}, {220, 320}, {330, 340}, {430, 350}, {180, 380}, {400, 380}, {260, 390}, {320, 450},
    {160, 460}, {230, 460}, {370, 460}, {270, 510}, {380, 530}, {220, 550}, {300, 570},
};

constexpr Rgb kLightColors[ChristmasDecoration::kColors] = {
    {252, 238, 33}, {237, 28, 36}, {146, 221, 27}, {27, 140, 234}, {255, 170, 0},
};

}  // namespace

ChristmasDecoration* ChristmasDecoration::create() {
    return makeAutoreleased<ChristmasDecoration>([](ChristmasDecoration& d) {
        if (!d.init()) return false;
        d.setupEffect();
        return true;
    });
}

ChristmasDecoration::~ChristmasDecoration() {
    // The clean-up needs a living director; while there is one, it ends the colour call-backs
    // before the decoration they captured is gone.
    if (!Director::existing()) return;
    for (Node* light : children()) light->cleanup();
}

Vec2 ChristmasDecoration::starPosition(int i) {
    if (i < 1 || i > kLights) return {0, 0};
    // Lights count from 1 and the table from 0: light 1 takes the first entry, light 39 the last.
    return kStarPositions[i - 1];
}

float ChristmasDecoration::starScale(int) { return static_cast<float>(randomInt(30, 40)) / 100.0f; }

Rgb ChristmasDecoration::lightColor(int index) {
    if (index < 0 || index >= kColors) return kLightColors[0];
    return kLightColors[index];
}

void ChristmasDecoration::setupEffect() {
    // The batch only holds the light picture; the lights hang on the decoration.
    SpriteBatchNode* batch = SpriteBatchNode::create("polar/effects/light2.png");
    if (batch) addChild(batch);
    Texture* texture = batch ? batch->texture() : nullptr;
    for (int i = 1; i <= kLights; ++i) {
        Sprite* light = Sprite::createWithTexture(texture);
        if (!light) continue;
        light->setPosition(starPosition(i));
        light->setScale(starScale(i));
        // Must be set before colorize, which moves on from the tag: a light tagged 2 here first
        // turns to colour 3.
        light->setTag(randomInt(0, kColors - 1));
        addChild(light);
        colorize(light);
        // Grows by 5-10 percent in 0.35 seconds and shrinks back by the reverse, so the size does
        // not creep over many beats.
        const float f = static_cast<float>(randomInt(105, 110)) / 100.0f;
        ScaleBy* pulse = ScaleBy::create(0.35f, f);
        light->runAction(RepeatForever::create(Sequence::create({pulse, pulse->reverse()})));
    }
}

void ChristmasDecoration::colorize(Sprite* light) {
    int next = light->tag() + 1;
    // Wraps round after the last colour: tag 4 gives 5, which becomes 0. A negative result also
    // starts at 0.
    if (next > kColors - 1 || next < 0) next = 0;
    light->setTag(next);
    // A one-shot sequence that starts its successor, not a RepeatForever, so each round draws a
    // new delay. One colour takes 0.7-0.9 seconds, fade included, and the lights drift out of
    // step.
    light->runAction(Sequence::create({
        TintTo::create(0.2f, kLightColors[next]),
        Delay::create(static_cast<float>(randomInt(5, 7)) / 10.0f),
        Call::create([this, light] { colorize(light); }),
    }));
}

void ChristmasDecoration::onEnter() { Sprite::onEnter(); }

void ChristmasDecoration::onExit() {
    Sprite::onExit();
    removeAllChildren(true);
}

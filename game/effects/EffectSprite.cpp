/*
 * Runs the shared life of a drifting effect: it reads the screen, lets the subclass load its
 * pictures into batches, and starts a timer that calls the subclass's addElement. Subclasses get
 * elements from newElement, draw sizes from a weighted table with scaleFromBands, and hand
 * finished elements to removeElement. The batches must be loaded before the first spawn, since
 * newElement picks among them.
 */
#include "effects/EffectSprite.h"

#include "engine/core/Random.h"
#include "engine/director/Director.h"

using namespace engine;

EffectSprite::~EffectSprite() {
    if (!Director::existing()) return;
    for (auto& batch : batches_) batch->cleanup();
}

void EffectSprite::launchEffectOnScreenWithSize(Size size) {
    initialSetup();
    setupEffect();
    // Stored after setupEffect, so an override of that method cannot use the new area size, but
    // before the timer that spawns into it.
    areaSize_ = size;
    launchEffect();
}

void EffectSprite::initialSetup() {
    visibleSize_ = Director::shared().visibleSize();
    origin_ = Director::shared().visibleOrigin();
}

void EffectSprite::launchEffect() {
    // At 2 seconds each, 100000 repeats last over 55 hours, in effect without end.
    schedule([this](float dt) { addElement(dt); }, kSpawnKey, kSpawnInterval, kSpawnRepeats, 0.0f);
}

void EffectSprite::stopEffect() { unschedule(kSpawnKey); }

void EffectSprite::setupEffect() {}

void EffectSprite::addElement(float) {}

float EffectSprite::weightedRandomElementPosition() { return 0.0f; }

float EffectSprite::weightedRandomElementScale() { return 0.0f; }

void EffectSprite::removeElement(Sprite* element) {
    if (element) element->removeFromParent(true);
}

std::size_t EffectSprite::elementCount() const {
    std::size_t n = 0;
    for (const auto& batch : batches_) n += batch->childCount();
    return n;
}

void EffectSprite::onEnter() { Sprite::onEnter(); }

void EffectSprite::onExit() {
    Sprite::onExit();
    removeAllChildren(true);
    stopEffect();
}

void EffectSprite::loadBatches(const std::vector<std::string>& pictures) {
    for (const std::string& picture : pictures) {
        SpriteBatchNode* batch = SpriteBatchNode::create(picture);
        // A picture that gives no batch is left out, and the effect goes on with the others.
        if (!batch) continue;
        addChild(batch);
        batches_.emplace_back(batch);
    }
}

Sprite* EffectSprite::newElement(SpriteBatchNode*& batch) {
    batch = nullptr;
    if (batches_.empty()) return nullptr;
    batch = batches_[static_cast<std::size_t>(randomInt(0, static_cast<int>(batches_.size()) - 1))].get();
    // The sprite takes the batch's own texture, because a batch draws its children with one
    // texture.
    return Sprite::createWithTexture(batch->texture());
}

int EffectSprite::prefillCount() const {
    if (visibleSize_.width <= 0.0f) return 0;
    // The fraction is dropped: an area 2.5 screens wide gives 2, one narrower than the screen
    // gives 0.
    return static_cast<int>(areaSize_.width / visibleSize_.width);
}

float EffectSprite::scaleFromBands(const ScaleBand* bands, std::size_t count) {
    // The first band whose lastRoll is not below the roll wins, so rows must be in rising order.
    // With a first row {99, 20, 24}, a roll of 60 and a divisor of 20 give a scale of 0.5.
    const int roll = randomInt(1, 200);
    for (std::size_t i = 0; i < count; ++i) {
        const ScaleBand& band = bands[i];
        if (roll > band.lastRoll) continue;
        // A fixed divisor draws nothing, so the tables keep their random stream.
        const int divisor = band.low == band.high ? band.low : randomInt(band.low, band.high);
        return 10.0f / static_cast<float>(divisor);
    }
    // Reached only when the last band ends below 200 and the roll lies beyond it.
    return 0.0f;
}

int EffectSprite::randomBetween(float low, float high) {
    return randomInt(static_cast<int>(low), static_cast<int>(high));
}

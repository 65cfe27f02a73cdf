/*
 * Builds and animates the bubble that leads to the more-games page. init() assembles the button
 * and its pictures, onEnter() starts the badge's first pop and the repeating wobble, and onExit()
 * takes everything down again. A finished touch opens nothing here: it dispatches an event and
 * leaves the rest to whoever listens. The stored flag for new games is read while building, so a
 * later change does not add or remove the badge of an existing bubble.
 */
#include "popups/MoreGames.h"

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/UserDefaults.h"

namespace {

constexpr float kWobbleDegrees = 7.0f;
constexpr float kWobbleStepSeconds = 0.1f;
constexpr unsigned kWobbles = 4;
constexpr float kSwellScale = 1.05f;
constexpr float kSwellSeconds = 0.6f;
constexpr float kBadgeDelay = 1.0f;

}  // namespace

MoreGames* MoreGames::create() {
    return engine::makeAutoreleased<MoreGames>([](MoreGames& node) { return node.init(); });
}

bool MoreGames::badgeDue() { return engine::UserDefaults::shared().boolForKey(kNewGamesKey, false); }

std::vector<std::string> MoreGames::pictures() {
    std::vector<std::string> files{kBubblePicture, kLabelPicture, kWhalePicture};
    if (badgeDue()) files.push_back(kBadgePicture);
    return files;
}

bool MoreGames::init() {
    if (!engine::Sprite::init()) return false;
    bubble = engine::Button::create(kBubblePicture, kBubblePicture, kBubblePicture);
    if (!bubble) return false;
    bubble->setTouchHandler([this](engine::Button* sender, engine::TouchEventType type) { openURL(sender, type); });
    addChild(bubble);

    // Measured while the bubble is unscaled, so the size also serves as the children's coordinate
    // space. For 200 by 100 the label sits at (90, 70) and the whale at (100, 40).
    const engine::Size size = bubble->boundingBox().size;
    label = engine::Sprite::create(kLabelPicture);
    if (label) {
        label->setPosition(size.width * 0.5f - 10, size.height / 5 * 3.5f);
        bubble->addChild(label);
    }
    whale = engine::Sprite::create(kWhalePicture);
    if (whale) {
        whale->setPosition(size.width * 0.5f, 2 * (size.height / 5));
        bubble->addChild(whale);
    }
    if (badgeDue()) {
        badge = engine::Sprite::create(kBadgePicture);
        if (badge) {
            // Take the size before the scale drops to zero, or it would measure as nothing. A
            // badge of 30 by 30 on a bubble of 200 by 100 is placed at (190, 90).
            const engine::Size n = badge->boundingBox().size;
            badge->setPosition(size.width - n.width / 3, size.height - n.height / 3);
            badge->setScale(0.0f);  // pops in once on the stage
            bubble->addChild(badge);
        }
    }
    return true;
}

void MoreGames::onEnter() {
    engine::Sprite::onEnter();
    if (badge) {
        badge->runAction(engine::Sequence::create({
            engine::Delay::create(kBadgeDelay),
            engine::ScaleTo::create(0.3f, 1.35f),
            engine::ScaleTo::create(0.05f, 0.9f),
            engine::ScaleTo::create(0.03f, 1.0f),
        }));
    }
    // The badge's pop takes 1.38 s including its delay, so a first wobble at 5 s starts well after
    // it; without a badge the wobble can come at 2 s.
    schedule([this](float dt) { animateBubble(dt); }, kAnimateKey, kAnimateInterval, kAnimateRepeats,
             badge ? kFirstAnimationWithBadge : kFirstAnimationWithoutBadge);
}

void MoreGames::onExit() {
    engine::Sprite::onExit();
    // The children go for good: only init() builds them, so a bubble that has left the stage is
    // not meant to enter it again. The pointers are cleared because the tree owned what they
    // named.
    removeAllChildren();
    bubble = nullptr;
    label = nullptr;
    whale = nullptr;
    badge = nullptr;
}

void MoreGames::animateBubble(float) {
    if (!bubble) return;
    engine::RotateBy* tilt = engine::RotateBy::create(kWobbleStepSeconds, kWobbleDegrees);
    engine::ScaleBy* swell = engine::ScaleBy::create(kSwellSeconds, kSwellScale);
    // Both parts return to where they began, so repeated runs do not drift: four tilts of 7
    // degrees and back take 0.8 s, the swell and its reverse 1.2 s. That is far shorter than the
    // 15 s interval, so scheduled runs do not overlap.
    bubble->runAction(engine::Parallel::create({
        engine::Repeat::create(engine::Sequence::create({tilt, tilt->reverse()}), kWobbles),
        engine::Sequence::create({swell, swell->reverse()}),
    }));
    if (badge) {
        badge->runAction(engine::Sequence::create({
            engine::Delay::create(kBadgeDelay),
            engine::ScaleTo::create(0.05f, 0.9f),
            engine::ScaleTo::create(0.3f, 1.35f),
            engine::ScaleTo::create(0.03f, 1.0f),
        }));
    }
}

void MoreGames::openURL(engine::Button*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) return;
    engine::Director::shared().eventDispatcher().dispatchCustom(kShowMoreGamesEvent);
}

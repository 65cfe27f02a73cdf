#include "popups/MoreGames.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

MoreGames* MoreGames::create() {
    return engine::makeAutoreleased<MoreGames>([](MoreGames& node) { return node.init(); });
}

bool MoreGames::init() {
    if (!engine::Sprite::init()) return false;
    bubble = engine::Button::create(kBubblePicture, kBubblePicture, kBubblePicture);
    if (!bubble) return false;
    bubble->setTouchHandler([this](engine::Button* sender, engine::TouchEventType type) { openURL(sender, type); });
    addChild(bubble);

    const engine::Size size = bubble->boundingBox().size;
    if (engine::Sprite* label = engine::Sprite::create(kLabelPicture)) {
        label->setPosition(size.width * 0.5f - 10, size.height / 5 * 3.5f);
        bubble->addChild(label);
    }
    if (engine::Sprite* whale = engine::Sprite::create(kWhalePicture)) {
        whale->setPosition(size.width * 0.5f, 2 * (size.height / 5));
        bubble->addChild(whale);
    }
    return true;
}

void MoreGames::onExit() {
    engine::Sprite::onExit();
    removeAllChildren();
    bubble = nullptr;
}

void MoreGames::openURL(engine::Button*, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) return;
    engine::Director::shared().eventDispatcher().dispatchCustom(kShowMoreGamesEvent);
}

#include "popups/CongratsPopup.h"

#include "common/WorldInfo.h"
#include "engine/actions/InstantActions.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "popups/MoreGames.h"

CongratsPopup* CongratsPopup::create(int world) {
    return createPopup<CongratsPopup>([world](CongratsPopup& popup) { popup.initOptions(world); });
}

std::string CongratsPopup::pictureForWorld(int world) {
    const WorldInfo* info = WorldInfo::find(world);
    if (!info) info = WorldInfo::find(WorldInfo::kPolar);
    return info->congratsPicture;
}

void CongratsPopup::initOptions(int world) {
    Popup::initOptions();

    const std::string picture = pictureForWorld(world);
    box = engine::Button::create(picture, picture, picture);
    box->setTouchHandler([this](engine::Button* sender, engine::TouchEventType phase) { hideCongrats(sender, phase); });
    box->setPosition(center);
    addChild(box);

    engine::Menu* menu = engine::Menu::create();
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    box->addChild(menu);

    // Top-right corner of the box: touching its top edge, half its width in from the right.
    close = engine::MenuItemSprite::create(engine::Sprite::create(kClosePicture), engine::Sprite::create(kClosePicture),
                                           [this](engine::MenuItem* item) {
                                               buttonTapped(item, engine::Call::create([this] { hide(); }));
                                           });
    close->setAnchorPoint({0.5f, 0.5f});
    const engine::Size boxSize = box->boundingBox().size;
    const engine::Size closeSize = close->boundingBox().size;
    close->setPosition(boxSize.width - closeSize.width, boxSize.height - closeSize.height / 2);
    menu->addChild(close);

    // Over the box's lower-right corner; it does not spring with the box.
    bubble = MoreGames::create();
    if (bubble) {
        bubble->setScale(kBubbleScale);
        addChild(bubble);
        const engine::Rect b = box->boundingBox();
        const engine::Rect f = bubble->getOverallFrame();
        bubble->setPosition(b.maxX() - f.size.width / 3, b.minY() + 2 * f.size.height / 3);
    }

    initEnded();
}

void CongratsPopup::hideCongrats(engine::Button*, engine::TouchEventType phase) {
    if (phase == engine::TouchEventType::Ended) hide();
}

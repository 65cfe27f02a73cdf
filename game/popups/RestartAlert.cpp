#include "popups/RestartAlert.h"

#include "engine/actions/InstantActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

RestartAlert* RestartAlert::create() {
    return createPopup<RestartAlert>([](RestartAlert& alert) { alert.initOptions(); });
}

void RestartAlert::initOptions() {
    Popup::initOptions();

    // The picture itself does nothing when touched.
    box = engine::Button::create(kBoxPicture, kBoxPicture, kBoxPicture);
    box->setPosition(center);
    addChild(box);

    engine::Menu* menu = engine::Menu::create();
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    box->addChild(menu);

    yes = engine::MenuItemSprite::create(engine::Sprite::create(kYesPicture), engine::Sprite::create(kYesPicture),
                                         [this](engine::MenuItem* item) {
                                             buttonTapped(item, engine::Call::create([this] { confirm(); }));
                                         });
    no = engine::MenuItemSprite::create(engine::Sprite::create(kNoPicture), engine::Sprite::create(kNoPicture),
                                        [this](engine::MenuItem* item) {
                                            buttonTapped(item, engine::Call::create([this] { hide(); }));
                                        });

    // Three equal gaps across the box; centres one picture height above its bottom.
    const float boxWidth = box->contentSize().width;
    const engine::Size yesSize = yes->boundingBox().size;
    const engine::Size noSize = no->boundingBox().size;
    const float gap = (boxWidth - 2 * yesSize.width) / 3;
    yes->setPosition(gap + yesSize.width / 2, yesSize.height);
    no->setPosition(yes->boundingBox().maxX() + gap + noSize.width / 2, noSize.height);
    menu->addChild(yes);
    menu->addChild(no);

    initEnded();
}

void RestartAlert::confirm() {
    engine::Director::shared().eventDispatcher().dispatchCustom(kConfirmEvent);
    hide();
}

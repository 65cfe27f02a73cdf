/*
 * Puts up a yes/no question on a popup box: initOptions builds box, lines and buttons, and either
 * answer ends in hide(), with yes first sending out the confirm event.
 */
#include "popups/RestartAlert.h"

#include "common/ParentWords.h"
#include "engine/actions/InstantActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/ui/Button.h"

RestartAlert* RestartAlert::create() {
    return createPopup<RestartAlert>([](RestartAlert& alert) { alert.initOptions(); });
}

void RestartAlert::initOptions() {
    Popup::initOptions();

    // The picture itself does nothing when touched.
    engine::Menu* menu = setupBox(kBoxPicture);
    // The question in the parent's language, over the picture's restart sign.
    const engine::Size board = box->contentSize();
    const ParentWords& words = ParentWords::current();
    // The margin comes off both sides: a board 1000 wide leaves 820 for each line.
    const float room = board.width - 2 * kTextMargin;
    first = addLine(words.restartFirstLine, kFirstLineFontSize, board.height * kFirstLineHeight, room);
    second = addLine(words.restartSecondLine, kSecondLineFontSize, board.height * kSecondLineHeight, room);
    yes = pressButton(kYesPicture, [this] { confirm(); });
    no = pressButton(kNoPicture, [this] { hide(); });

    // Three equal gaps across the box; centres one picture height above its bottom.
    const float boxWidth = box->contentSize().width;
    const engine::Size yesSize = yes->boundingBox().size;
    const engine::Size noSize = no->boundingBox().size;
    // Yes's width stands for both pictures, so the gaps are equal only when they are equally wide.
    // Box 1000, pictures 200: gap 200, centres at 300 and 700.
    const float gap = (boxWidth - 2 * yesSize.width) / 3;
    yes->setPosition(gap + yesSize.width / 2, yesSize.height);
    // Reads yes's right edge, so yes must already be placed.
    no->setPosition(yes->boundingBox().maxX() + gap + noSize.width / 2, noSize.height);
    menu->addChild(yes);
    menu->addChild(no);

    initEnded();
}

void RestartAlert::confirm() {
    engine::Director::shared().eventDispatcher().dispatchCustom(kConfirmEvent);
    hide();
}

void RestartAlert::onExit() {
    Popup::onExit();
    // From here firstLine() and secondLine() answer null.
    first = second = nullptr;
}

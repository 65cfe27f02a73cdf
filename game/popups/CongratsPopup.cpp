/*
 * Builds the popup for a completed world: a picture box with two lines of text, a close item and
 * the bubble that leads to more games. The base class supplies the box, the spring that opens it
 * and hide(). A tap on the picture hides at once, while the close item first plays its press
 * effect; hide() ignores a second call, so the two may overlap.
 */
#include "popups/CongratsPopup.h"

#include "common/ChildWords.h"
#include "common/PictureWords.h"
#include "common/WorldInfo.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "popups/MoreGames.h"

CongratsPopup* CongratsPopup::create(int world) {
    return createPopup<CongratsPopup>([world](CongratsPopup& popup) { popup.initOptions(world); });
}

std::string CongratsPopup::pictureForWorld(int world) {
    const WorldInfo* info = WorldInfo::find(world);
    // An unknown world number falls back to the polar entry, which the table therefore has to
    // contain.
    if (!info) info = WorldInfo::find(WorldInfo::kPolar);
    return info->congratsPicture;
}

void CongratsPopup::initOptions(int world) {
    Popup::initOptions();

    engine::Menu* menu = setupBox(pictureForWorld(world));
    box->setTouchHandler([this](engine::Button* sender, engine::TouchEventType phase) { hideCongrats(sender, phase); });
    const ChildWords& words = ChildWords::current();
    PictureWords::kHooray.write(*box, words.hooray);
    const PictureWords& found =
        world == WorldInfo::kHalloween ? PictureWords::kFoundEveryAnimalAtNight : PictureWords::kFoundEveryAnimal;
    found.write(*box, words.foundEveryAnimal);

    // Top-right corner of the box: touching its top edge, half its width in from the right.
    close = pressButton(kClosePicture, [this] { hide(); });
    close->setAnchorPoint({0.5f, 0.5f});
    const engine::Size boxSize = box->boundingBox().size;
    const engine::Size closeSize = close->boundingBox().size;
    close->setPosition(boxSize.width - closeSize.width, boxSize.height - closeSize.height / 2);
    menu->addChild(close);

    // Over the box's lower-right corner; it does not spring with the box.
    bubble = MoreGames::create();
    if (bubble) {
        // Scale before measuring, so that the frame below has the size seen on screen. With a
        // frame of 300 by 150 the bubble's origin lands 100 left of the box's right edge and 100
        // above its lower edge.
        bubble->setScale(kBubbleScale);
        addChild(bubble);
        const engine::Rect b = box->boundingBox();
        const engine::Rect f = bubble->getOverallFrame();
        bubble->setPosition(b.maxX() - f.size.width / 3, b.minY() + 2 * f.size.height / 3);
    }

    // Must stay last: it scales the box to zero, and the positions above are worked out from its
    // full-size bounding box.
    initEnded();
}

void CongratsPopup::hideCongrats(engine::Button*, engine::TouchEventType phase) {
    if (phase == engine::TouchEventType::Ended) hide();
}

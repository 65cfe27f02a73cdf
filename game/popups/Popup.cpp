/*
 * Shared life cycle of the popups: a centred box springs open, takes presses and shrinks away. A
 * subclass calls initOptions() first, since it works out the centre that setupBox() needs, then
 * fills the box and finishes with initEnded(). Entering the stage starts the spring; hide()
 * shrinks the box and removes the popup, and onExit() drops the children. The hiding flag is set
 * once and not cleared here, so a popup serves for one showing.
 */
#include "popups/Popup.h"

#include "common/Fonts.h"
#include "common/Sounds.h"
#include "common/TouchForwarding.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {
constexpr float kPressEaseRate = 2.0f;
}

void Popup::initOptions() {
    engine::Director& director = engine::Director::shared();
    visibleSize = director.visibleSize();
    origin = director.visibleOrigin();
    center = {origin.x + visibleSize.width * 0.5f, origin.y + visibleSize.height * 0.5f};

    // Claims and swallows every touch: nothing below the popup hears one.
    forwardTouchesTo(this);
}

engine::Menu* Popup::setupBox(const std::string& picture) {
    box = engine::Button::create(picture, picture, picture);
    box->setPosition(center);
    addChild(box);

    engine::Menu* menu = engine::Menu::create();
    // With its corner on the box's own, items in the menu are placed in the box's coordinates, and
    // they scale along with it.
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    box->addChild(menu);
    return menu;
}

engine::Label* Popup::addLine(const std::string& text, float fontSize, float y, float room) {
    engine::Label* line = engine::Label::create(text, Fonts::kGame, fontSize);
    if (!line) return nullptr;
    line->setTextColor(inkColor());
    const float width = line->contentSize().width;
    if (width > room && room > 0) line->setScale(room / width);
    line->setPosition(box->contentSize().width / 2, y);
    box->addChild(line);
    return line;
}

engine::MenuItemSprite* Popup::pressButton(const std::string& picture, std::function<void()> action,
                                           std::function<bool()> onPress) {
    return engine::MenuItemSprite::create(
        engine::Sprite::create(picture), engine::Sprite::create(picture),
        [this, action = std::move(action), onPress = std::move(onPress)](engine::MenuItem* item) {
            // Asked at the tap, before any effect: a refusal means no dip, no click and no action.
            // It runs ahead of the hiding test in buttonTapped(), so a callback that sets state
            // can be called without its action following.
            if (onPress && !onPress()) return;
            buttonTapped(item, engine::Call::create(action));
        });
}

void Popup::initEnded() {
    if (box) box->setScale(0.0f);
}

void Popup::onEnter() {
    engine::ColorLayer::onEnter();
    // The easing carries the box a little past full size before it settles at 1.
    if (box) box->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kOpenSeconds, 1.0f)));
}

void Popup::onExit() {
    engine::ColorLayer::onExit();
    removeAllChildren();
    box = nullptr;
}

bool Popup::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void Popup::onTouchMoved(engine::Touch*, engine::Event*) {}
void Popup::onTouchEnded(engine::Touch*, engine::Event*) {}
void Popup::onTouchCancelled(engine::Touch*, engine::Event*) {}

void Popup::hide() {
    if (hiding) return;
    hiding = true;
    engine::Call* leave = engine::Call::create([this] {
        engine::RefPtr<Popup> keep(this);  // leaving the parent may drop the last reference
        if (parent()) removeFromParent();
    });
    // Without a box there is nothing to shrink, so the popup itself runs the removal.
    if (!box) {
        runAction(leave);
        return;
    }
    // Ends an opening spring or any other running effect that would fight the shrink over the box.
    box->stopAllActions();
    box->runAction(engine::Sequence::create({
        engine::EaseBackOut::create(engine::ScaleTo::create(kHideSeconds, 0.0f)),
        leave,
    }));
}

void Popup::buttonTapped(engine::MenuItem* item, engine::Call* then) {
    // A popup on its way out takes no more answers: one tap, one event.
    if (!item || hiding) return;
    // Also drops the action still waiting in an earlier press, so two quick taps on one item lead
    // to a single action, timed from the second. The reset below assumes that items rest at scale
    // 1.
    item->stopAllActions();
    // A press cut short would leave the item part-shrunk for good.
    item->setScale(1.0f);
    engine::ScaleBy* dip = engine::ScaleBy::create(kPressSeconds, kPressScale);
    item->runAction(engine::Sequence::create({
        engine::Parallel::create({
            engine::EaseInOut::create(dip, kPressEaseRate),
            engine::Call::create([this] { playClick(); }),
        }),
        engine::EaseInOut::create(dip->reverse(), kPressEaseRate),
        then,
    }));
}

void Popup::playClick() {
    auto& audio = engine::AudioEngine::shared();
    // The volume is set before each click, so switching the sound off silences the next one
    // without skipping the play call.
    audio.setEffectsVolume(Sounds::getInstance()->soundOn ? 0.7f : 0.0f);
    audio.playEffect(kClickSound, false, 1.0f, 0.0f, 1.0f);
}

#include "levels/LevelFinale.h"

#include "animals/AnimalInfo.h"
#include "common/Defaults.h"
#include "common/Sounds.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "levels/WritingVovava.h"
#include "scenes/TouchScene.h"

namespace {

constexpr float kSlideEaseRate = 2.0f;
constexpr float kIconGap = 20.0f;
constexpr float kTextDrop = 20.0f;
constexpr float kMascotPastPlate = 50.0f;
constexpr float kNextButtonInset = 100.0f;
const engine::Rgba kNameColor{81, 76, 67, 255};
constexpr unsigned kBlinkRepeats = 1000;
constexpr float kFirstBlinkSeconds = 1.0f;

}  // namespace

engine::MenuItemImage* LevelFinale::namePlate(const std::string& name, engine::MenuItem::Callback action,
                                              float centreX, float bottomY) {
    engine::MenuItemImage* plate = engine::MenuItemImage::create(kNamePlate, kNamePlate, std::move(action));
    if (!plate) return nullptr;
    const engine::Size size = plate->contentSize();
    plate->setAnchorPoint({0.5f, 0});
    plate->setPosition(centreX, bottomY - size.height);

    engine::Label* label = engine::Label::create(name, kNameFont, kNameFontSize);
    engine::Sprite* icon = engine::Sprite::create(kSoundIcon);
    if (label && icon) {
        label->setTextColor(kNameColor);
        label->setAnchorPoint({0, 0.5f});
        icon->setAnchorPoint({0, 0.5f});
        AnimalInfo::fitNameOnPlate(label, size, icon->boundingBox().size.height + kIconGap);
        // Icon and name centred together; the icon's height stands for its width.
        const float total = label->boundingBox().size.width + icon->boundingBox().size.height + kIconGap;
        icon->setPosition((size.width - total) / 2, size.height / 2 - kTextDrop);
        label->setPosition(icon->boundingBox().maxX() + kIconGap, size.height / 2 - kTextDrop);
        plate->addChild(icon);
        plate->addChild(label);
    }
    plate->runAction(engine::EaseInOut::create(engine::MoveTo::create(kPlateSeconds, {centreX, bottomY}), kSlideEaseRate));
    return plate;
}

engine::Node* LevelFinale::mascot(int world, float plateLeft) {
    WritingVovava* vovava = WritingVovava::create(world);
    if (!vovava) return nullptr;
    vovava->setAnchorPoint({0.5f, 0});
    vovava->setPosition(-vovava->boundingBox().size.width, 0);
    vovava->runAction(engine::EaseInOut::create(
        engine::MoveTo::create(kMascotSeconds, {plateLeft + kMascotPastPlate, 0}), kSlideEaseRate));
    return vovava;
}

engine::Button* LevelFinale::nextButton(float plateRight, engine::Button::TouchHandler handler) {
    engine::Button* button = engine::Button::create(kNextButton, kNextButton, kNextButton);
    if (!button) return nullptr;
    const engine::Size size = button->contentSize();
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(plateRight - size.width / 2 - kNextButtonInset, size.height / 2);
    button->setScale(0);
    button->setTouchHandler(std::move(handler));
    button->runAction(engine::EaseBounceOut::create(engine::ScaleTo::create(kNextButtonSeconds, 1.0f)));
    return button;
}

void LevelFinale::speakName(int animalId) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    audio.setEffectsVolume(Sounds::getInstance()->soundOn ? kNameVolume : 0.0f);
    audio.playEffect("sounds/" + Defaults::convert_to_string(animalId) + ".mp3", false, 1.0f, 0.0f, 1.0f);
}

void LevelFinale::speakNameOnce(engine::Node* scene, bool& blocked, int animalId, std::function<void(float)> unblock) {
    if (blocked) return;
    blocked = true;
    speakName(animalId);
    scene->scheduleOnce(std::move(unblock), kNameSoundBlockSeconds, kUnblockNameKey);
}

void LevelFinale::scheduleBlinks(engine::Node* scene, std::function<void(float)> blink) {
    scene->schedule(std::move(blink), kBlinkKey, static_cast<float>(engine::randomInt(2, 4)), kBlinkRepeats,
                    kFirstBlinkSeconds);
}

void LevelFinale::playYaySound() {
    Sounds::getInstance()->playSound(engine::randomInt(0, 1) == 0 ? "sounds/yay.mp3" : "sounds/wow.mp3");
}

void LevelFinale::playSparclesSound() { Sounds::getInstance()->playSound("sounds/sparcles.mp3"); }

void LevelFinale::leaveAfterLoading(TouchScene* scene, int world, std::function<void()> open) {
    // The overlay does not stop the buttons under it: one way out is enough.
    if (scene->isLoadingShown()) return;
    scene->showLoading(world);
    scene->runAction(engine::Sequence::create({
        engine::Delay::create(kBackToMapSeconds),
        engine::Call::create(std::move(open)),
    }));
}

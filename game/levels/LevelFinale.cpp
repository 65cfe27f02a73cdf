/*
 * Holds the parts of a solved level's ending that do not depend on the world's kind of puzzle. A
 * level scene first calls recordSolved, then run, which turns the scene's callbacks into one timed
 * sequence; those callbacks in turn call the builders and sound helpers here. Nothing is stored
 * between calls: the scene owns the flags, adds the returned nodes to itself and runs the timers.
 * The builders return null when their main picture cannot be made, so callers check before adding.
 */
#include "levels/LevelFinale.h"

#include <algorithm>

#include "animals/AnimalAnimation.h"
#include "animals/AnimalInfo.h"
#include "common/Defaults.h"
#include "common/Sounds.h"
#include "common/WorldInfo.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "levels/WritingVovava.h"
#include "progress/BookProgressInfo.h"
#include "progress/GameProgressInfo.h"
#include "scenes/TouchScene.h"
#include "worlds/Resources.h"

namespace {

constexpr float kSlideEaseRate = 2.0f;
constexpr float kIconGap = 20.0f;
constexpr float kTextDrop = 20.0f;
constexpr float kMascotPastPlate = 50.0f;
constexpr float kNextButtonInset = 100.0f;
const engine::Rgba kNameColor{81, 76, 67, 255};
constexpr unsigned kBlinkRepeats = 1000;
constexpr float kFirstBlinkSeconds = 1.0f;

// The polar finale waits a second for the last part's snap to settle; the
// savannah and Halloween ones reveal at once and give the mascot less time.
constexpr LevelFinale::Delays kDelays[WorldInfo::kWorldCount] = {
    {1.0f, 0.4f, 0.1f, 0.8f, 1.0f},
    {0.0f, 1.2f, 0.1f, 0.6f, 1.0f},
    {0.0f, 1.2f, 0.1f, 0.6f, 1.0f},
};

}  // namespace

const LevelFinale::Delays& LevelFinale::delays(int world) {
    // World ids start at 1 and the table at 0; find also keeps an unknown id from indexing outside
    // the table.
    return WorldInfo::find(world) ? kDelays[world - 1] : kDelays[WorldInfo::kPolar - 1];
}

void LevelFinale::recordSolved(int world, int level) {
    const WorldInfo* info = WorldInfo::find(world);
    if (!info) return;
    GameProgressInfo::getSharedGameInfo(world)->setLevelDone(level);
    const int photo = info->animalId(level);
    // The animal acts about 3 s from now: its pictures are decoded meanwhile.
    AnimalAnimation::prefetchActionPictures(photo);
    BookProgressInfo* book = BookProgressInfo::getInstance();
    // On a replay the photo is already there, so the book is not marked new a second time. The
    // level record and the prefetch come before this return and happen on every solve.
    if (book->getPhotoState(photo)) return;
    book->unlockPhoto(photo);
    book->setNew(true);
}

// The delays add up, each counted from the step before. In the first row of the table the reveal
// comes at 1.0 s, the name at 1.4, the mascot at 1.5, the animal at 2.3 and the next button at
// 3.3. An empty callback is left out but its delay stays, so later steps keep their times. The
// sequence belongs to the scene: stopping the scene's actions drops the steps still to come.
void LevelFinale::run(engine::Node* scene, int world, Steps steps) {
    const Delays& d = delays(world);
    std::vector<engine::TimedAction*> timeline;
    auto step = [&timeline](float delay, std::function<void()> call) {
        if (delay > 0) timeline.push_back(engine::Delay::create(delay));
        if (call) timeline.push_back(engine::Call::create(std::move(call)));
    };
    step(0, std::move(steps.cheer));
    step(d.reveal, std::move(steps.reveal));
    step(d.name, std::move(steps.name));
    step(d.mascot, std::move(steps.mascot));
    step(d.animalActs, std::move(steps.animalActs));
    step(d.nextButton, std::move(steps.nextButton));
    scene->runAction(engine::Sequence::create(timeline));
}

engine::MenuItemImage* LevelFinale::namePlate(const std::string& name, engine::MenuItem::Callback action,
                                              float centreX, float bottomY) {
    engine::MenuItemImage* plate = engine::MenuItemImage::create(kNamePlate, kNamePlate, std::move(action));
    if (!plate) return nullptr;
    const engine::Size size = plate->contentSize();
    plate->setAnchorPoint({0.5f, 0});
    // With the anchor at the bottom, this puts the plate's top edge exactly at bottomY, one plate
    // height below where it comes to rest.
    plate->setPosition(centreX, bottomY - size.height);

    engine::Label* label = engine::Label::create(name, kNameFont, kNameFontSize);
    engine::Sprite* icon = engine::Sprite::create(kSoundIcon);
    if (label && icon) {
        label->setTextColor(kNameColor);
        label->setAnchorPoint({0, 0.5f});
        icon->setAnchorPoint({0, 0.5f});
        // The mascot stands at the left end and the next button at the right:
        // the name stays as clear of the left as the button leaves the right.
        engine::Sprite* next = engine::Sprite::create(kNextButton);
        // For example, a plate 1500 wide and a button 200 wide give a clear margin of 300 on both
        // sides and at most 900 for icon, gap and name.
        const float clear = kNextButtonInset + (next ? next->contentSize().width : 0);
        const float room = std::min(AnimalInfo::roomOnPlate(size), size.width - 2 * clear);
        AnimalInfo::fitName(label, room - icon->boundingBox().size.height - kIconGap);
        // Icon and name centred together; the icon's height stands for its width.
        const float total = label->boundingBox().size.width + icon->boundingBox().size.height + kIconGap;
        // Measured after fitName, which may change the label's size. On a plate 1500 wide, a name
        // of 600 and an icon of 80 make 700 in total: the icon starts at 400 and the label at 500.
        // The label is placed from the icon's right edge, so the icon has to be positioned first.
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
    // The anchor is at half width, so the right edge starts half a width left of x 0 and the
    // mascot is out of view.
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
    // The position is that of the centre, so that the button grows evenly around it. With
    // plateRight 1800 and a width of 200 the centre is at 1600 and the right edge at 1700; the
    // bottom edge rests on y 0.
    button->setPosition(plateRight - size.width / 2 - kNextButtonInset, size.height / 2);
    button->setScale(0);
    button->setTouchHandler(std::move(handler));
    button->runAction(engine::EaseBounceOut::create(engine::ScaleTo::create(kNextButtonSeconds, 1.0f)));
    return button;
}

void LevelFinale::speakName(int animalId) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    // The volume is set on the shared engine and stays until someone sets it again, so it is set
    // before every name.
    audio.setEffectsVolume(Sounds::getInstance()->soundOn ? kNameVolume : 0.0f);
    audio.playEffect("sounds/" + Defaults::convert_to_string(animalId) + ".mp3", false, 1.0f, 0.0f, 1.0f);
}

// A request while blocked is dropped, not queued. The flag belongs to the caller and is not
// cleared here: unblock has to do it, or the name stays silent from then on.
void LevelFinale::speakNameOnce(engine::Node* scene, bool& blocked, int animalId, std::function<void(float)> unblock) {
    if (blocked) return;
    blocked = true;
    speakName(animalId);
    scene->scheduleOnce(std::move(unblock), kNameSoundBlockSeconds, kUnblockNameKey);
}

void LevelFinale::scheduleBlinks(engine::Node* scene, std::function<void(float)> blink) {
    // The repeats are many but not endless: at 2 s apart they last a little over half an hour.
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
    // The loading screen goes up first, so that neither the preload nor the release of the level's
    // content shows; open runs as the last action, after the delay.
    scene->showLoading(world);
    Resources::preloadResourcesForWorldMap(world);
    scene->leaveBehindLoading(engine::Sequence::create({
        engine::Delay::create(kBackToMapSeconds),
        engine::Call::create(std::move(open)),
    }));
}

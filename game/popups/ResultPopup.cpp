/*
 * Shows a memory game's result on a box that is itself the close button. Set-up only stores the
 * star count and builds the box; entering the stage plays the cheer and schedules showStars, which
 * adds the stars to the box. A finished tap on the box starts the hiding and sends out the closed
 * event.
 */
#include "popups/ResultPopup.h"

#include "common/ChildWords.h"
#include "common/Defaults.h"
#include "common/PictureWords.h"
#include "common/Sounds.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Sprite.h"

ResultPopup* ResultPopup::create(int stars) {
    return createPopup<ResultPopup>([stars](ResultPopup& popup) { popup.initOptions(stars); });
}

void ResultPopup::initOptions(int stars) {
    // Must come first: it sets the centre that the box is placed at.
    Popup::initOptions();
    starsCount = stars;
    box = engine::Button::create(kBoxPicture, kBoxPicture, kBoxPicture);
    box->setTouchHandler([this](engine::Button* sender, engine::TouchEventType phase) { hideCongrats(sender, phase); });
    box->setPosition(center);
    PictureWords::kWellDone.write(*box, ChildWords::current().wellDone);
    addChild(box);
    initEnded();
}

void ResultPopup::onEnter() {
    Popup::onEnter();
    scheduleOnce([this](float dt) { showStars(dt); }, kStarsDelay, "ResultPopup.showStars");
    playYay();
}

void ResultPopup::onExit() {
    removeAllChildren();
    // The box went with the children, so the pointer is cleared; showStars checks it before adding
    // stars.
    box = nullptr;
    Popup::onExit();
}

void ResultPopup::showStars(float) {
    if (!box) return;
    // All stars are created at once and differ only in their delay: they start 0.1, 0.8 and 1.5 s
    // from here. Each pop lasts 0.5 s, so it ends 0.2 s before the next begins. With a count of 0
    // none is added.
    float delay = kFirstStarDelay;
    for (int i = 1; i <= starsCount; ++i) {
        engine::Sprite* star = engine::Sprite::create("ui/s" + Defaults::convert_to_string(i) + ".png");
        // Scale 0 keeps the star unseen until its delay is over.
        star->setScale(0.0f);
        star->setPosition(starsPosition(i));
        box->addChild(star);
        star->runAction(engine::Sequence::create({
            engine::Delay::create(delay),
            engine::Parallel::create({
                engine::EaseBounceOut::create(engine::ScaleTo::create(kStarPopSeconds, 1.0f)),
                engine::Call::create([this] { starSound(); }),
            }),
        }));
        delay += kStarSpacing;
    }
}

engine::Vec2 ResultPopup::starsPosition(int i) {
    switch (i) {
        case 1: return {258, 673};
        case 2: return {496, 766};
        case 3: return {726, 672};
        default: return {0, 0};
    }
}

void ResultPopup::starSound() { Sounds::getInstance()->playPuzzleSound(engine::randomInt(1, 6)); }

void ResultPopup::playYay() {
    auto& audio = engine::AudioEngine::shared();
    // With sound off the cheer is still started, at volume 0.
    audio.setEffectsVolume(Sounds::getInstance()->soundOn ? 0.7f : 0.0f);
    audio.playEffect(kYaySound, false, 1.0f, 0.0f, 1.0f);
}

void ResultPopup::hideCongrats(engine::Button*, engine::TouchEventType phase) {
    // Once on its way out, a further tap must not close the game twice.
    if (phase != engine::TouchEventType::Ended || isHiding()) return;
    // Hiding comes before the event, so the event marks the start of the shrinking, not its end.
    hide();
    engine::Director::shared().eventDispatcher().dispatchCustom(kClosedEvent);
}

/*
 * Shows one animal as a child picture that can float, blink and play a longer frame action. Blinks
 * and the long action share one lock, released by the last step of the running action, so a
 * request made meanwhile is dropped, not queued. The long action first gets its missing pictures
 * loaded in the background, then plays an animation kept in the shared cache under a key built
 * from the picture names. Those names depend on the scale the animal was created with.
 */
#include "animals/AnimalAnimation.h"

#include <algorithm>
#include <cmath>

#include "animals/AnimalFrames.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/ReducedPictures.h"
#include "engine/resources/TextureCache.h"

using engine::Vec2;

namespace {
constexpr float kFloatDelay = 1.5f;
constexpr float kBlinkSeconds = 0.3f;
constexpr float kFrameSeconds = 0.1f;
constexpr unsigned kBlinkRepeats = 10000;
}  // namespace

AnimalAnimation* AnimalAnimation::createWithAnimalId(int animalId) { return createWithAnimalId(animalId, 0); }

AnimalAnimation* AnimalAnimation::createWithAnimalId(int animalId, int state) {
    return createWithAnimalId(animalId, state, 1.0f);
}

AnimalAnimation* AnimalAnimation::createWithAnimalId(int animalId, int state, float scale) {
    auto* animal = engine::makeAutoreleased<AnimalAnimation>([](AnimalAnimation& a) { return a.init(); });
    if (!animal) return nullptr;
    // Set before initWithAnimalId(), which already picks the picture's name by this scale.
    animal->drawnScale = scale;
    animal->initWithAnimalId(animalId, state);
    if (scale != 1.0f) animal->setScale(scale);
    return animal;
}

void AnimalAnimation::initWithAnimalId(int id, int displayState) {
    animalId = id;
    state = displayState;
    animationLocked = false;

    picture = engine::Sprite::create(drawnAt(AnimalFrames::pictureForState(animalId, state), drawnScale));
    // Without its picture the animal still exists as an empty node, so the methods below test
    // picture before using it.
    if (!picture) return;
    addChild(picture);

    if ((state == 3 || state == 4) && shouldFloat())
        scheduleOnce([this](float dt) { startFloating(dt); }, kFloatDelay, "startFloating");
}

// The anchor goes to the child picture; the node's own anchor is left alone.
void AnimalAnimation::setAnchorPoint(Vec2 anchor) {
    if (picture) picture->setAnchorPoint(anchor);
}

void AnimalAnimation::onExit() {
    engine::Sprite::onExit();
    // Stops the float and any animation with the picture, and lets go of the overlays.
    removeAllChildren(true);
    // These point to children just removed, so they must not be used again. A null picture also
    // tells a pending load callback or float start to do nothing.
    picture = nullptr;
    blinkOverlays.clear();
}

// The node's own empty box sits at its position and counts too, so the frame
// of a floating animal stretches from where it stands to where it is.
engine::Rect AnimalAnimation::getOverallFrame() const { return cascadeBoundingBox().unionWith(boundingBox()); }

bool AnimalAnimation::shouldFloat() const { return AnimalFrames::shouldFloat(animalId); }

void AnimalAnimation::startFloating(float) {
    if (!picture) return;
    // A mirrored animal has a negative scale; its legs last as long as an unmirrored one's.
    float legSeconds = 3.0f * std::fabs(scale());
    Vec2 at = picture->position();
    // The distances are drawn once, so each round of the float repeats the same path.
    int rise = engine::randomInt(20, 50);
    auto* up = engine::MoveBy::create(legSeconds, Vec2(at.x, at.y + static_cast<float>(rise)));
    int sink = engine::randomInt(20, 50);
    auto* down = engine::MoveBy::create(legSeconds, Vec2(at.x, at.y - static_cast<float>(sink)));
    // Each leg is followed by its reverse, so a round ends where it began and the picture does not
    // drift. At scale 0.5 a leg lasts 1.5 s and a round 6 s.
    picture->runAction(engine::RepeatForever::create(
        engine::Sequence::create({up, up->reverse(), down, down->reverse()})));
}

void AnimalAnimation::runShortAnimation() {
    if (animationLocked) return;
    lockAnimation();
    // The overlays are built at the first blink and kept for later ones. They lie transparent on
    // the picture, corner to corner, and a name that gives no sprite is skipped.
    if (blinkOverlays.empty() && picture) {
        for (const std::string& name : blinkFrameNames()) {
            engine::Sprite* overlay = engine::Sprite::create(name);
            if (!overlay) continue;
            overlay->setOpacity(0);
            overlay->setAnchorPoint(Vec2(0.0f, 0.0f));
            overlay->setPosition(Vec2(0.0f, 0.0f));
            picture->addChild(overlay);
            blinkOverlays.push_back(overlay);
        }
    }
    // No action will run to release the lock, so it is released here; otherwise the animal could
    // never animate again.
    if (blinkOverlays.empty()) {
        unlockAnimation();
        return;
    }
    int index = engine::randomInt(0, static_cast<int>(blinkOverlays.size()) - 1);
    // Fades of zero length switch the overlay on and off, leaving it visible for 0.3 s.
    blinkOverlays[static_cast<std::size_t>(index)]->runAction(engine::Sequence::create(
        {engine::FadeIn::create(0.0f), engine::Delay::create(kBlinkSeconds), engine::FadeOut::create(0.0f),
         engine::Call::create([this] { unlockAnimation(); })}));
}

void AnimalAnimation::blink(float) { runShortAnimation(); }

// Draws an interval of 2.0 to 6.0 s and a first delay of 1.0 to 4.0 s, once per call, so the
// rhythm then stays fixed. A blink that falls into a long action is dropped by the lock.
void AnimalAnimation::blinkContiniousely() {
    float interval = static_cast<float>(engine::randomInt(20, 60)) / 10.0f;
    float delay = static_cast<float>(engine::randomInt(10, 40)) / 10.0f;
    schedule([this](float dt) { blink(dt); }, "blink", interval, kBlinkRepeats, delay);
}

void AnimalAnimation::runLongAnimation() {
    if (animationLocked) return;
    lockAnimation();
    createAndRunAnimationForFrameNames(longActionFrameNames());
}

// Expects the lock to be held: each way out either releases it or leaves that to playAction() or
// the callback.
void AnimalAnimation::createAndRunAnimationForFrameNames(std::vector<std::string> names) {
    if (!picture) {
        unlockAnimation();
        return;
    }
    std::string key = actionKey(names);
    if (!engine::AnimationCache::shared().find(key)) {
        // Pictures not decoded yet are decoded on the cache's worker, and the
        // action starts once they are in (at once headless): decoding a
        // dozen of them in the frame would stop the game for a tenth of a second.
        engine::TextureCache& pictures = engine::TextureCache::shared();
        bool waiting = false;
        for (const std::string& name : names) {
            // Pictures already in memory need no loading, and names without a file are not
            // requested.
            if (pictures.find(name) || !engine::TextureCache::exists(name)) continue;
            pictures.addImageAsync(name);
            waiting = true;
        }
        if (waiting) {
            // Keeps the animal alive until the pictures are in, even if its parent lets go of it
            // meanwhile.
            engine::RefPtr<AnimalAnimation> self(this);
            engine::Director::shared().whenPicturesReady([self, names = std::move(names), key] {
                // The animal may have left the scene during the wait. No action will run then, so
                // the lock is released here.
                if (!self->isRunning() || !self->picture) {
                    self->unlockAnimation();
                    return;
                }
                self->playAction(names, key);
            });
            return;
        }
    }
    playAction(names, key);
}

void AnimalAnimation::playAction(const std::vector<std::string>& names, const std::string& key) {
    auto& cache = engine::AnimationCache::shared();
    engine::Animation* animation = cache.find(key);
    // Looked up again because another animal with the same pictures may have added the animation
    // during the wait.
    if (!animation) {
        animation = engine::Animation::createWithFiles(names, kFrameSeconds, false);
        cache.add(animation, key);
    }
    picture->runAction(engine::Sequence::create(
        {engine::FrameAnimation::create(animation), engine::Call::create([this] { unlockAnimation(); })}));
}

// Names count once, in order of first use: a, b, a gives "action a b". This lets longActionKey()
// find an animation from the list of distinct pictures, though the animation itself was made from
// frame names that may repeat.
std::string AnimalAnimation::actionKey(const std::vector<std::string>& names) {
    std::vector<std::string> pictures;
    std::string key = "action";
    for (const std::string& name : names) {
        if (std::find(pictures.begin(), pictures.end(), name) != pictures.end()) continue;
        pictures.push_back(name);
        key += ' ';
        key += name;
    }
    return key;
}

namespace {
std::vector<std::string> allDrawnAt(std::vector<std::string> pictures, float scale) {
    for (std::string& picture : pictures) picture = AnimalAnimation::drawnAt(picture, scale);
    return pictures;
}
}  // namespace

std::string AnimalAnimation::drawnAt(const std::string& picture, float scale) {
    // A mirrored animal is as big as an unmirrored one.
    return engine::pictureDrawnAt(picture, std::fabs(scale));
}

std::string AnimalAnimation::longActionKey(int animalId, float scale) {
    return actionKey(allDrawnAt(AnimalFrames::actionPictures(animalId), scale));
}

void AnimalAnimation::prefetchActionPictures(int animalId, float scale) {
    // Once the animation is cached its pictures need no loading ahead. The scale has to match the
    // animal's, up to its sign, or the names and the key will differ from those it uses.
    if (engine::AnimationCache::shared().find(longActionKey(animalId, scale))) return;
    for (const std::string& picture : allDrawnAt(AnimalFrames::actionPictures(animalId), scale))
        engine::TextureCache::shared().addImageAsync(picture);
}

std::string AnimalAnimation::emptyFrameName() const { return drawnAt(AnimalFrames::emptyFrameName(animalId), drawnScale); }
std::string AnimalAnimation::firstFrameName() const { return drawnAt(AnimalFrames::firstFrameName(animalId), drawnScale); }

std::vector<std::string> AnimalAnimation::blinkFrameNames() const {
    return allDrawnAt(AnimalFrames::blinkFrameNames(animalId), drawnScale);
}

std::vector<std::string> AnimalAnimation::longActionFrameNames() const {
    return allDrawnAt(AnimalFrames::longActionFrameNames(animalId), drawnScale);
}

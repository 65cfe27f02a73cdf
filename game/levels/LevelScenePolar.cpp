/*
 * Runs one drag-and-snap picture puzzle from scattered parts to the celebration and the way back
 * to the map. Touch handlers pick a part and record the finger, update moves the part once per
 * frame, and dropPart decides between snapping it and returning it to the list. The list of loose
 * parts is the shared state: a part leaves it when dropped close enough, and an empty list means
 * solved. Each finished snap calls puzzlePartPlaced, which hands the closing show to LevelFinale
 * as callbacks. Every way out goes through goToGameScene, and forgetContent settles the result
 * before the parts are released.
 */
#include "levels/LevelScenePolar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "animals/AnimalAnimation.h"
#include "animals/AnimalInfo.h"
#include "app/AppShell.h"
#include "common/Sounds.h"
#include "effects/BubblesSprite.h"
#include "effects/LeavesSprite.h"
#include "effects/SnowSprite.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "levels/LevelFinale.h"

namespace {

constexpr float kHintLift = 30.0f;
constexpr float kHintLegSeconds = 0.46f;
constexpr unsigned kHintBobs = 10;
constexpr float kSnapSeconds = 0.2f;
constexpr float kSnapEaseRate = 5.0f;
constexpr float kFadeSeconds = 1.0f;
constexpr float kFinishedPictureScale = 1.25f;

}  // namespace

engine::Scene* LevelScenePolar::createScene(int level) {
    LevelScenePolar* layer = create(level);
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    return scene;
}

LevelScenePolar* LevelScenePolar::create(int level) {
    return engine::makeAutoreleased<LevelScenePolar>(
        [level](LevelScenePolar& scene) { return scene.initWithLevel(level); });
}

LevelScenePolar::~LevelScenePolar() = default;

// setupLevel lays everything out from visibleSize and visibleCenter, so the base set-up comes
// first. A failing base init ends here with nothing built.
bool LevelScenePolar::initWithLevel(int number) {
    if (!TouchScene::init()) return false;
    initialSetup();
    setupLevel(number);
    menu = setupMenu();
    if (menu) addChild(menu, kMenuZOrder);
    // Drags are applied in update; without this call touches would be recorded but no part would
    // follow the finger.
    scheduleUpdate();
    partMoved = false;
    partDragged = false;
    nameSoundBlocked = false;
    return true;
}

std::string LevelScenePolar::animalFile(const std::string& suffix) const {
    return "polar/animals/cut/" + std::to_string(level) + suffix;
}

// --- building ------------------------------------------------------------

void LevelScenePolar::setupLevel(int number) {
    // Set before any picture is loaded, because animalFile builds its names from it: level 7 with
    // "-bg.png" gives "polar/animals/cut/7-bg.png".
    level = number;
    resources.animalId = number;
    // Parts stack from 2 upwards. Below them lie the background at -1, the outline at 0 and the
    // snapped parts at 1.
    zCounter = 2;

    if (engine::Sprite* background = setupBackground()) addChild(background, -1);

    emptyPicture = engine::Sprite::create(animalFile("-empty.png"));
    if (emptyPicture) {
        emptyPicture->setAnchorPoint(resources.fullAnimalAnchor());
        emptyPicture->setPosition(visibleCenter);
        addChild(emptyPicture, 0);
    }

    std::array<engine::Vec2, LevelResourcesInfoPolar::kParts> slots;
    for (int k = 1; k <= LevelResourcesInfoPolar::kParts; ++k) slots[k - 1] = initialPartPosition(k);
    // Swapping only reorders the slots, so no two parts share a starting place. The literal 10 has
    // to match kParts, or the index could leave the array.
    for (std::size_t i = 0; i < slots.size(); ++i) std::swap(slots[i], slots[engine::randomRaw() % 10]);

    parts.clear();
    partImages.clear();
    for (int k = 1; k <= LevelResourcesInfoPolar::kParts; ++k) {
        const std::string file = animalFile("-cut-" + std::to_string(k) + ".png");
        engine::Sprite* part = engine::Sprite::create(file);
        if (!part) continue;
        // onTouchBegan uses this tag as the index into partImages.
        part->setTag(k - 1);
        const engine::Rect box = part->boundingBox();
        // The size is taken once, from the first part that loads, and then used to place all the
        // others, so the cut pictures are treated as equally large.
        if (partWidth == 0) partWidth = box.size.width;
        if (partHeight == 0) partHeight = box.size.height;
        // The centre is a fraction of the picture's size. With width 400, centre.x 0.75 and slot.x
        // 100, the picture's middle goes to 100 + 400 * (0.5 - 0.75) = 0, which puts the point
        // three quarters across it on 100.
        const engine::Vec2 centre = resources.partCenter(k);
        const engine::Vec2 slot = slots[k - 1];
        // The visible part's centre on the slot.
        part->setPosition(slot.x + partWidth * (0.5f - centre.x), slot.y + partHeight * (0.5f - centre.y));
        addChild(part, zCounter++);
        parts.emplace_back(part);
        // Kept by tag even when the picture cannot be decoded: such a part is never picked.
        partImages.emplace_back(engine::Image::create(file));
    }
}

engine::Sprite* LevelScenePolar::setupBackground() {
    return tiledBackground(engine::TextureCache::shared().addImage(animalFile("-bg.png")));
}

engine::Menu* LevelScenePolar::setupMenu() {
    return setupCloseAndVolumeMenu([this] { goToGameScene(); });
}

// Slots 1-3 run up the left side, 4-6 up the right, 7-8 lie along the top and 9-10 along the
// bottom, which leaves the middle free for the outline. On a 1600 x 900 screen slot 7 is at about
// (457, 750).
engine::Vec2 LevelScenePolar::initialPartPosition(int k) const {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    switch (k) {
        case 1: return {w / 8, h / 4};
        case 2: return {w / 8, h / 2};
        case 3: return {w / 8, 3 * h / 4};
        case 4: return {7 * w / 8, h / 4};
        case 5: return {7 * w / 8, h / 2};
        case 6: return {7 * w / 8, 3 * h / 4};
        case 7: return {2 * w / 7, 5 * h / 6};
        case 8: return {5 * w / 7, 5 * h / 6};
        case 9: return {2 * w / 7, h / 6};
        case 10: return {5 * w / 7, h / 6};
        default: return {0, 0};
    }
}

// --- stage ----------------------------------------------------------------

void LevelScenePolar::onEnter() {
    TouchScene::onEnter();
    scheduleHint(kFirstHintSeconds);
}

void LevelScenePolar::forgetContent() {
    // Has to run before parts is cleared: it takes an empty list as solved, so after the clear any
    // snap still moving would count as a finished level.
    recordIfLastPartSnapping();
    parts.clear();
    partImages.clear();
    // The plain pointers do not keep their nodes alive, so they are nulled before the base class
    // lets the children go.
    draggedPart = nullptr;
    partDragged = false;
    partMoved = false;
    emptyPicture = nullptr;
    menu = nullptr;
    nextButton = nullptr;
    nameItem = nullptr;
    fullAnimal = nullptr;
    TouchScene::forgetContent();
}

// --- play -----------------------------------------------------------------

void LevelScenePolar::scheduleHint(float delay) {
    scheduleOnce([this](float dt) { animateNotTouchedParts(dt); }, delay, kHintKey);
}

bool LevelScenePolar::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Any touch, even one that misses, cancels the waiting hint; dropPart starts a new wait when
    // the finger lifts.
    unschedule(kHintKey);
    const engine::Vec2 finger = touch->location();
    touchLocation = finger;
    // Both locations start at the finger, so the first movement is measured from the point of
    // touch and the part does not jump.
    lastAppliedLocation = finger;

    // Every passing part is raised in turn; the last one to pass (nearest the
    // front of the list) ends on top and is the one dragged.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        engine::Sprite* part = it->get();
        // Stops a hint bob before the box is measured, whether or not this part is hit. Parts on
        // their snap move have already left the list, so their closing callback is not cut off
        // here.
        part->stopAllActions();
        const engine::Rect box = part->boundingBox();
        if (!box.contains(finger)) continue;
        const int tag = part->tag();
        const engine::Image* image =
            tag >= 0 && static_cast<std::size_t>(tag) < partImages.size() ? partImages[tag].get() : nullptr;
        // The box includes the picture's transparent margins, so the pixel under the finger
        // decides. Otherwise an empty corner could grab a part lying over the one the child sees.
        if (!tapsOnNonTransparent(part->convertToNodeSpace(finger), image, box.size)) continue;
        // With zCounter at 12 and two parts under the finger, the first gets 12 and the second 13,
        // and the second becomes draggedPart.
        part->setLocalZOrder(zCounter);
        partDragged = true;
        draggedPart = part;
        ++zCounter;
    }
    // The touch is claimed even on a miss, so that its end still reaches dropPart and the hint is
    // scheduled again.
    return true;
}

void LevelScenePolar::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!partDragged) return;
    // Tells a drag from a tap: without it dropPart skips the snap test and leaves the part in its
    // place in the list.
    partMoved = true;
    touchLocation = touch->location();
}

void LevelScenePolar::update(float) {
    if (!partMoved || !draggedPart) return;
    const engine::Vec2 d = touchLocation - lastAppliedLocation;
    // Small motions add up because lastAppliedLocation stays put until one is applied. Moving 1.5
    // does nothing; 1 more in the same direction makes 2.5, and the part then moves the whole 2.5.
    if (std::hypot(d.x, d.y) > kDragThreshold) {
        draggedPart->setPosition(draggedPart->position() + d);
        lastAppliedLocation = touchLocation;
    }
}

void LevelScenePolar::onTouchEnded(engine::Touch*, engine::Event*) { dropPart(); }

// A cancelled touch counts as a drop, so no part stays attached to a finger that is gone.
void LevelScenePolar::onTouchCancelled(engine::Touch*, engine::Event*) { dropPart(); }

void LevelScenePolar::dropPart() {
    auto dragged = std::find(parts.begin(), parts.end(), draggedPart);
    // A second finger's drop may come after the part has already been placed.
    if (partMoved && draggedPart && dragged != parts.end() && emptyPicture) {
        // Copied out first, because the erase below makes the iterator invalid while the part is
        // still needed.
        engine::RefPtr<engine::Sprite> part = *dragged;
        // The part leaves the list at the drop, not at the end of its move. With two last parts
        // moving, the first to arrive already finds the list empty and starts the ending; the
        // second is stopped by the finishing flag.
        parts.erase(dragged);
        const engine::Vec2 corner = part->boundingBox().origin;
        const engine::Rect outline = emptyPicture->boundingBox();
        const engine::Vec2 gap = corner - outline.origin;
        // The distance is a straight line: a gap of (40, 50) is about 64 and snaps, while (50, 50)
        // is about 71 and does not.
        if (std::hypot(gap.x, gap.y) <= kSnapDistance) {
            // Above the outline but under every loose part, so a placed part cannot hide one still
            // to be used.
            part->setLocalZOrder(1);
            ++partsSnapping_;
            part->runAction(engine::Sequence::create({
                engine::Parallel::create({
                    engine::Call::create([this] { playPuzzlePlacedSound(); }),
                    engine::EaseIn::create(
                        engine::MoveTo::create(kSnapSeconds, {outline.midX(), outline.midY()}), kSnapEaseRate),
                }),
                engine::Call::create([this] {
                    --partsSnapping_;
                    puzzlePartPlaced();
                }),
            }));
        } else {
            // Tried and missed: the hint now shows the others first.
            parts.push_back(part);
        }
    }
    partDragged = false;
    partMoved = false;
    draggedPart = nullptr;
    // Also runs after the last part is dropped; puzzlePartPlaced removes that hint, and an empty
    // list makes it do nothing.
    scheduleHint(kHintAfterTouchSeconds);
}

void LevelScenePolar::animateNotTouchedParts(float) {
    if (parts.empty()) return;
    // Up and back cancel out, so a full bob ends where it began. One bob lasts 0.92 s and ten last
    // 9.2 s.
    engine::MoveBy* up = engine::MoveBy::create(kHintLegSeconds, {0, kHintLift});
    engine::Sequence* bob = engine::Sequence::create({
        engine::EaseOut::create(up, 2.0f),
        engine::EaseOut::create(up->reverse(), 2.0f),
    });
    parts.front()->runAction(engine::Repeat::create(bob, kHintBobs));
}

void LevelScenePolar::recordIfLastPartSnapping() {
    // Behind the loading screen the snap moves are stopped before they end.
    if (partsSnapping_ > 0 && puzzleFinished() && !finishing) {
        finishing = true;
        LevelFinale::recordSolved(kWorldId, level);
    }
    partsSnapping_ = 0;
}

void LevelScenePolar::puzzlePartPlaced() {
    // Called after every snap, but goes on only when no loose part is left and the ending has not
    // begun.
    if (!puzzleFinished() || finishing) return;
    finishing = true;
    unschedule(kHintKey);

    // Recorded before the show starts, so leaving in the middle of it does not lose the result.
    LevelFinale::recordSolved(kWorldId, level);
    LevelFinale::run(this, kWorldId,
                     {
                         .cheer = [this] { playYaySound(); },
                         .reveal =
                             [this] {
                                 // The picture, the animal and the effect all use the same
                                 // zCounter, so the order of these calls is what stacks them.
                                 showBG();
                                 showFullAnimal();
                                 playSparclesSound();
                                 startEffect();
                             },
                         .name = [this] { showName(); },
                         .mascot = [this] { showVovava(); },
                         .animalActs = [this] { showAnimalAnimation(); },
                         .nextButton = [this] { showNextButton(); },
                     });
}

void LevelScenePolar::playPuzzlePlacedSound() { Sounds::getInstance()->playPuzzleSound(engine::randomInt(1, 6)); }

// --- completion -------------------------------------------------------------

void LevelScenePolar::playYaySound() { LevelFinale::playYaySound(); }

void LevelScenePolar::playSparclesSound() { LevelFinale::playSparclesSound(); }

void LevelScenePolar::showBG() {
    engine::Sprite* picture = engine::Sprite::create(animalFile("-full.png"));
    if (!picture) return;
    picture->setOpacity(0);
    picture->setScale(kFinishedPictureScale);
    picture->setPosition(visibleCenter);
    // Each part took a lower z-order than the current zCounter, so the finished picture covers the
    // assembled parts as it fades in.
    addChild(picture, zCounter);
    picture->runAction(engine::FadeIn::create(kFadeSeconds));
}

void LevelScenePolar::showFullAnimal() {
    fullAnimal = AnimalAnimation::createWithAnimalId(level, 4);
    // A missing animal is tolerated: fullAnimal stays null and the later animation calls check for
    // it.
    if (!fullAnimal) return;
    fullAnimal->setAnchorPoint(resources.fullAnimalAnchor());
    fullAnimal->setPosition(visibleCenter);
    // The node shows nothing itself: its fade reaches the picture through the cascade.
    fullAnimal->setCascadeOpacityEnabled(true);
    fullAnimal->setOpacity(0);
    addChild(fullAnimal, zCounter);
    fullAnimal->runAction(engine::FadeIn::create(kFadeSeconds));
}

void LevelScenePolar::startEffect() {
    const int id = level;
    // Levels 3, 9-12, 14, 17 and those above 18 match neither list and get snow.
    if (id == 1 || id == 2 || (id >= 4 && id <= 8)) {
        startLeaves();
    } else if (id == 13 || id == 15 || id == 16 || id == 18) {
        startBubbles();
    } else {
        startSnow();
    }
}

void LevelScenePolar::startSnow() {
    SnowSprite* snow = SnowSprite::create();
    if (!snow) return;
    snow->launchEffectOnScreenWithSize(visibleSize);
    snow->setAnchorPoint({0, 0});
    snow->setPosition(visibleOrigin);
    addChild(snow, zCounter);
}

void LevelScenePolar::startLeaves() {
    LeavesSprite* leaves = LeavesSprite::create(1);
    if (!leaves) return;
    leaves->launchEffectOnScreenWithSize(visibleSize);
    leaves->setAnchorPoint({0, 0});
    leaves->setPosition(visibleOrigin);
    addChild(leaves, zCounter);
}

void LevelScenePolar::startBubbles() {
    BubblesSprite* bubbles = BubblesSprite::create();
    if (!bubbles) return;
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    engine::Size area{w, h};
    // Level 15 keeps the full area. The area grows from the lower left corner, so on 1600 x 900
    // levels 13 and 16 get the lower 1600 x 600 and level 18 gets 1200 x 600.
    if (level == 13 || level == 16) area = {w, 2 * h / 3};
    if (level == 18) area = {3 * w / 4, 2 * h / 3};
    bubbles->launchEffectOnScreenWithSize(area);
    bubbles->setAnchorPoint({0, 0});
    bubbles->setPosition(visibleOrigin);
    addChild(bubbles, zCounter);
}

void LevelScenePolar::showName() {
    engine::Menu* plateMenu = engine::Menu::create();
    if (!plateMenu) return;
    plateMenu->setAnchorPoint({0, 0});
    plateMenu->setPosition(visibleOrigin);
    addChild(plateMenu, zCounter);
    // showVovava and showNextButton place themselves by this plate's edges, so it has to exist
    // before they run; without it they fall back to the screen's edges.
    nameItem = LevelFinale::namePlate(
        AnimalInfo::getAnimalName(level),
        [this](engine::MenuItem* item) {
            menuItemTapped(item, engine::Call::create([this] { showAnimalAnimation(); }), false);
        },
        visibleCenter.x, visibleOrigin.y);
    if (nameItem) plateMenu->addChild(nameItem);
}

void LevelScenePolar::showVovava() {
    const float plateLeft = nameItem ? nameItem->boundingBox().minX() : visibleOrigin.x;
    if (engine::Node* mascot = LevelFinale::mascot(kWorldId, plateLeft)) addChild(mascot, zCounter);
}

// Runs once in the finale and again on each tap of the name plate.
void LevelScenePolar::showAnimalAnimation() {
    if (fullAnimal) fullAnimal->runLongAnimation();
    playAnimalName();
    LevelFinale::scheduleBlinks(this, [this](float dt) { showBlinkAnimation(dt); });
}

void LevelScenePolar::showBlinkAnimation(float) {
    if (fullAnimal) fullAnimal->runShortAnimation();
}

void LevelScenePolar::playAnimalName() {
    LevelFinale::speakNameOnce(this, nameSoundBlocked, level, [this](float dt) { unblockNameSoundPlayback(dt); });
}

void LevelScenePolar::unblockNameSoundPlayback(float) { nameSoundBlocked = false; }

void LevelScenePolar::showNextButton() {
    const float plateRight = nameItem ? nameItem->boundingBox().maxX() : visibleOrigin.x + visibleSize.width;
    nextButton = LevelFinale::nextButton(
        plateRight, [this](engine::Button* sender, engine::TouchEventType type) { nextButtonPressed(sender, type); });
    if (nextButton) addChild(nextButton, zCounter);
}

void LevelScenePolar::nextButtonPressed(engine::Button* sender, engine::TouchEventType type) {
    // One press sends several event types; acting only on the end makes it count once.
    if (type != engine::TouchEventType::Ended) return;
    buttonTapped(sender, engine::Call::create([this] { goToGameScene(); }), true);
}

// --- leaving ----------------------------------------------------------------

void LevelScenePolar::goToGameScene() {
    LevelFinale::leaveAfterLoading(this, kWorldId, [this] { openGameScene(); });
}

void LevelScenePolar::openGameScene() {
    if (AppShell* shell = AppShell::shared()) shell->showGameScenePolar();
}

void LevelScenePolar::androidBackAction(engine::KeyCode keyCode, engine::Event*) {
    // While the loading screen is up the scene is already leaving, so another Back press is
    // ignored.
    if (keyCode != engine::KeyCode::Back || loadingShown) return;
    goToGameScene();
}

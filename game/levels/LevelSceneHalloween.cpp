/*
 * Runs a join-the-dots level from building the stage to leaving it. setupLevel lays ten dots along
 * a fixed path with a random start and direction, and litCount says how far the child has come.
 * Touches drive the play: onTouchBegan picks the dot a drag starts from, onTouchMoved joins it to
 * the next and calls circleOn, and endTouch starts levelFinished once the tenth dot is joined.
 * LevelFinale then calls back into the show and play methods for the celebration. The finishing
 * flag keeps the level from being recorded twice, whether it ends by a lift or by leaving.
 */
#include "levels/LevelSceneHalloween.h"

#include <cmath>
#include <string>

#include "animals/AnimalAnimation.h"
#include "animals/AnimalInfo.h"
#include "common/Sounds.h"
#include "effects/LeavesSprite.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "levels/LevelFinale.h"
#include "worlds/GameSceneHalloween.h"

namespace {

// Sizes both tables below, so another level needs a row of ten offsets and a height as well.
constexpr int kLevels = 8;
constexpr float kSceneFadeSeconds = 1.0f;
// Shared by the night picture and the finished one, so the second fades in exactly over the first.
constexpr float kBackgroundScale = 1.25f;
constexpr float kAnimalScale = 1.11f;
const engine::Rgba kNightTint{0, 113, 188, 135};
const engine::Rgba kLineColor{240, 236, 80, 255};
// The line colour at about half opacity, which sets a hinted stroke apart from a drawn one.
const engine::Rgba kHintColor{240, 236, 80, 130};
constexpr float kFadeSeconds = 1.0f;
// The hand: 4.45 s a round.
constexpr float kHandFadeSeconds = 0.3f;
constexpr float kHandPressSeconds = 0.3f;
constexpr float kHandPressScale = 0.8f;
constexpr float kHandStrokeSeconds = 1.5f;
constexpr float kHandPause = 0.05f;
constexpr float kHandRest = 2.0f;

// Offsets from the visible centre of the ten places on each level's path.
constexpr engine::Vec2 kPaths[kLevels][10] = {
    {{-230, 370}, {160, 350}, {330, 280}, {450, 50}, {570, -300}, {200, -450}, {-150, -450}, {-400, -350}, {-520, 70}, {-450, 250}},
    {{30, 370}, {250, 570}, {520, 250}, {600, 30}, {420, -480}, {-40, -550}, {-450, -430}, {-650, 20}, {-550, 380}, {-170, 450}},
    {{0, 500}, {100, 670}, {230, 350}, {290, 150}, {320, -180}, {200, -480}, {0, -500}, {-200, -300}, {-170, 0}, {-140, 200}},
    {{50, 400}, {250, 470}, {600, 250}, {290, -100}, {200, -500}, {-100, -500}, {-200, -290}, {-600, -380}, {-530, -180}, {-130, 100}},
    {{-130, 530}, {200, 500}, {350, 250}, {450, 50}, {570, -480}, {270, -520}, {-150, -500}, {-450, -430}, {-400, -30}, {-370, 250}},
    {{-130, 500}, {150, 450}, {230, -300}, {550, -250}, {400, 100}, {200, -520}, {-200, -520}, {-320, -350}, {-250, 20}, {-370, 300}},
    {{-130, 550}, {100, 600}, {300, 250}, {350, 50}, {420, -450}, {100, -550}, {-120, -540}, {-350, -400}, {-250, 70}, {-310, 250}},
    {{-240, 470}, {130, 400}, {290, 50}, {200, -350}, {20, 50}, {470, 380}, {480, -400}, {-220, -320}, {-350, 50}, {-470, 200}},
};
// Indexed by level - 1, so level 1 stands 364 above the visible origin and level 8 stands 406.
constexpr float kAnimalHeights[kLevels] = {364, 234, 326, 302, 240, 262, 268, 406};

// Guards the table lookups, which subtract 1 from the level and would read outside the arrays for
// 0 or 9.
bool isLevel(int level) { return level >= 1 && level <= kLevels; }

bool hasLeaves(int level) { return level == 1 || level == 3 || level == 6 || level == 7 || level == 8; }

}  // namespace

engine::Scene* LevelSceneHalloween::createScene(int level) {
    LevelSceneHalloween* layer = create(level);
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

LevelSceneHalloween* LevelSceneHalloween::create(int level) {
    return engine::makeAutoreleased<LevelSceneHalloween>(
        [level](LevelSceneHalloween& scene) { return scene.initWithLevel(level); });
}

LevelSceneHalloween::~LevelSceneHalloween() = default;

bool LevelSceneHalloween::initWithLevel(int number) {
    if (!TouchScene::init()) return false;
    // Set before setupLevel, which derives the background file and the dot positions from it.
    level = number;
    initialSetup();
    menu = setupMenu();
    if (menu) addChild(menu, kMenuZOrder);
    setupLevel();
    touchesBlocked = false;
    levelComplete = false;
    return true;
}

std::string LevelSceneHalloween::backgroundFile() const {
    return "halloween/animals/" + std::to_string(level) + "-bg.png";
}

// --- building ------------------------------------------------------------

engine::Menu* LevelSceneHalloween::setupMenu() {
    return setupCloseAndVolumeMenu([this] { goToGameScene(); });
}

void LevelSceneHalloween::setupLevel() {
    if (engine::Sprite* background = engine::Sprite::create(backgroundFile())) {
        background->setPosition(visibleCenter);
        background->setScale(kBackgroundScale);
        addChild(background, 0);
        // The night's blue over the picture until the animal is found.
        if (engine::ColorLayer* tint = engine::ColorLayer::create(kNightTint, background->boundingBox().size))
            background->addChild(tint);
    }

    // Start and direction are drawn afresh for each build, so the same level can be numbered in 20
    // ways over one path.
    const int start = engine::randomInt(1, kDots);
    const bool backwards = engine::randomInt(0, 1) == 1;
    dots.clear();
    for (int k = 1; k <= kDots; ++k) {
        engine::Sprite* dot = engine::Sprite::create("halloween/ui/" + std::to_string(k) + "-off.png");
        if (!dot) dot = engine::Sprite::create();  // keeps the numbering whole without its picture
        // The touch code finds dots by these roles and not by number, so they must be right before
        // the first touch. circleOn moves them on later.
        dot->setTag(k == 1 ? kCurrentDot : k == 2 ? kTargetDot : kOtherDot);
        dot->setPosition(dotPosition(positionOfDot(k, start, backwards)));
        dot->setScale(static_cast<float>(engine::randomInt(80, 100)) / 100.0f);
        addChild(dot, 2);
        dots.emplace_back(dot);
    }

    trailNode = engine::DrawNode::create();
    addChild(trailNode, 1);
    litCount = 1;
}

// Walks k - 1 places from start and wraps round the ring of ten. With both arguments in 1-10 the
// raw value lies between -8 and 19, so one correction is enough: start 9 forwards puts dot 3 at
// 11, which becomes 1; start 2 backwards puts dot 3 at 0, which becomes 10.
int LevelSceneHalloween::positionOfDot(int k, int start, bool backwards) {
    int p = backwards ? start - (k - 1) : start + (k - 1);
    if (p > kDots) p -= kDots;
    if (p < 1) p += kDots;
    return p;
}

engine::Vec2 LevelSceneHalloween::dotOffset(int lvl, int p) {
    if (!isLevel(lvl) || p < 1 || p > kDots) return {0, 0};
    return kPaths[lvl - 1][p - 1];
}

engine::Vec2 LevelSceneHalloween::dotPosition(int p) const {
    // Checked here as well as in dotOffset: without it a bad position would give the visible
    // centre instead of (0, 0).
    if (!isLevel(level) || p < 1 || p > kDots) return {0, 0};
    return visibleCenter + dotOffset(level, p);
}

float LevelSceneHalloween::animalPosition(int lvl) { return isLevel(lvl) ? kAnimalHeights[lvl - 1] : 0.0f; }

float LevelSceneHalloween::animalPosition() const { return animalPosition(level); }

std::string LevelSceneHalloween::animalName() const { return AnimalInfo::getAnimalName(animalId()); }

// Gives null outside the numbering. circleOn relies on this when it asks for dot 0 or dot 11 at
// the ends of the path.
engine::Sprite* LevelSceneHalloween::dot(int k) const {
    if (k < 1 || static_cast<std::size_t>(k) > dots.size()) return nullptr;
    return dots[k - 1].get();
}

// --- stage ----------------------------------------------------------------

void LevelSceneHalloween::onEnter() {
    TouchScene::onEnter();
    scheduleOnce([this](float) { circleOn(); }, kFirstLightSeconds, kFirstLightKey);
    // Shares its key with the timer that endTouch sets, so hideHand can cancel either one.
    scheduleOnce([this](float dt) { animateNotTouchedParts(dt); }, kHintSeconds, kHintKey);
}

void LevelSceneHalloween::forgetContent() {
    // Leaving is the last chance to record a path that is fully joined but not yet lifted.
    recordIfAllJoinedUnlifted();
    // The dots are retained and released here, while the members below are plain pointers to nodes
    // and are only nulled. With trailNode null, onTouchMoved returns before it looks up a dot in
    // the emptied list.
    dots.clear();
    menu = nullptr;
    nameItem = nullptr;
    nextButton = nullptr;
    hand = nullptr;
    finishedBackground = nullptr;
    fullAnimal = nullptr;
    trailNode = nullptr;
    joinLines.clear();
    TouchScene::forgetContent();
}

// --- play -----------------------------------------------------------------

void LevelSceneHalloween::blockTouches() { touchesBlocked = true; }

void LevelSceneHalloween::unblockTouches(float) { touchesBlocked = false; }

// Works on litCount, so a caller that advances must raise the count first. The first call comes
// from the onEnter timer with litCount 1, later ones from a join.
void LevelSceneHalloween::circleOn() {
    const int k = litCount;
    engine::Sprite* lit = dot(k);
    if (!lit) return;
    playNumberSound(k);
    if (engine::Sprite* on = engine::Sprite::create("halloween/ui/" + std::to_string(k) + "-on.png")) {
        // Puts the lit picture's lower-left corner on the dot's own, so it lies over the unlit
        // one.
        on->setAnchorPoint({0, 0});
        lit->addChild(on);
    }
    // After the fourth dot is lit, dot 4 is current, 5 is the target and 3 has no role. After the
    // tenth there is no dot 11 to become the target, so no further join can match.
    lit->setTag(kCurrentDot);
    if (engine::Sprite* next = dot(k + 1)) next->setTag(kTargetDot);
    if (engine::Sprite* previous = dot(k - 1)) previous->setTag(kOtherDot);
}

void LevelSceneHalloween::playNumberSound(int k) { Sounds::getInstance()->playSound("sounds/n" + std::to_string(k) + ".mp3"); }

bool LevelSceneHalloween::onTouchBegan(engine::Touch* touch, engine::Event*) {
    hideHand();
    // The hint's dotted stroke is drawn into this same node, so a new touch wipes it too.
    if (trailNode) trailNode->clear();
    touchStartLocation = touch->location();
    // Zero means that the touch did not begin on the current dot; onTouchMoved then ignores the
    // whole drag.
    dragStartDot = 0;
    for (int k = 1; k <= static_cast<int>(dots.size()); ++k) {
        engine::Sprite* d = dot(k);
        if (d->tag() == kCurrentDot && d->boundingBox().contains(touchStartLocation)) dragStartDot = k;
    }
    // True even when the touch missed the current dot: hideHand has just cancelled the hint, and
    // endTouch is what schedules it again.
    return true;
}

void LevelSceneHalloween::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 finger = touch->location();
    if (dragStartDot <= 0 || !trailNode) return;
    const engine::Vec2 moved = finger - touchStartLocation;
    // Measured from where the finger came down, not from the dot's centre. A move of (12, 16) is
    // exactly 20 and still draws nothing.
    if (std::hypot(moved.x, moved.y) <= kDrawSlack) return;
    // The trail is redrawn from scratch on each move; otherwise the old positions would pile up
    // behind the finger.
    trailNode->clear();

    // During the block after a join the trail still follows the finger, but no dot can be reached.
    if (!touchesBlocked) {
        for (int k = 1; k <= static_cast<int>(dots.size()); ++k) {
            engine::Sprite* target = dot(k);
            if (target->tag() != kTargetDot || !target->boundingBox().contains(finger)) continue;
            blockTouches();
            // Must come before circleOn, which lights dot litCount.
            ++litCount;
            // Each join gets a node of its own, because trailNode is cleared on the next move and
            // would take the line with it.
            engine::DrawNode* line = engine::DrawNode::create();
            line->drawSegment(dot(dragStartDot)->position(), target->position(), kLineWidth, kLineColor);
            addChild(line, 1);
            joinLines.push_back(line);
            circleOn();
            // The drag goes on from the dot just reached, so several dots can be joined without
            // lifting. This must follow drawSegment, which still needs the old start.
            dragStartDot = k;
            if (litCount == kDots) {
                // No unblock is scheduled after the last join. The completion itself waits for
                // endTouch.
                levelComplete = true;
            } else {
                scheduleOnce([this](float dt) { unblockTouches(dt); }, kJoinBlockSeconds, kUnblockKey);
            }
            // One join per move: the next waits for the block to clear.
            break;
        }
    }

    // Dot 10 has no successor, so no trail is drawn from it.
    if (dragStartDot < kDots) drawTrail(dot(dragStartDot)->position(), finger, kLineColor);
}

void LevelSceneHalloween::drawTrail(engine::Vec2 from, engine::Vec2 to, engine::Rgba color) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float distance = std::hypot(dx, dy);
    // The angle is taken from absolute lengths and so lies between 0 and 90 degrees; the signs of
    // dx and dy put the direction back in the steps below.
    const float angle = std::atan2(std::fabs(dy), std::fabs(dx));
    const float stepX = (dx > 0 ? 1.0f : -1.0f) * std::cos(angle);
    const float stepY = (dy > 0 ? 1.0f : -1.0f) * std::sin(angle);
    // Going from (0, 0) to (-300, 400) the distance is 500 and the unit step (-0.6, 0.8): the
    // first dot lands at (-24, 32) and the last at 440 along, since 480 would pass the limit of
    // 460. Under 80 points nothing is drawn, which also covers a zero distance.
    for (float along = kTrailStep; along <= distance - kTrailStep; along += kTrailStep)
        trailNode->drawDot({from.x + stepX * along, from.y + stepY * along}, kTrailDotRadius, color);
}

void LevelSceneHalloween::onTouchEnded(engine::Touch*, engine::Event*) { endTouch(); }

// A cancelled touch counts as a lift, so a path already fully joined still finishes.
void LevelSceneHalloween::onTouchCancelled(engine::Touch*, engine::Event*) { endTouch(); }

void LevelSceneHalloween::endTouch() {
    dragStartDot = 0;
    if (trailNode) trailNode->clear();
    if (litCount == kDots && levelComplete) {
        // Cleared first so that a later lift does not start the completion again.
        levelComplete = false;
        levelFinished();
    }
    // Set after the last dot too, where animateNotTouchedParts finds no next dot and just hides
    // the hand.
    scheduleOnce([this](float dt) { animateNotTouchedParts(dt); }, kHintSeconds, kHintKey);
}

void LevelSceneHalloween::animateNotTouchedParts(float) {
    // At ten lit dots there is no stroke left to show.
    if (litCount > kDots - 1) {
        hideHand();
        return;
    }
    engine::Sprite* from = dot(litCount);
    engine::Sprite* to = dot(litCount + 1);
    if (!from || !to || !trailNode) return;
    // Created at the first hint and reused from then on; hideHand only fades it out.
    if (!hand) {
        hand = engine::Sprite::create("ui/hand.png");
        if (!hand) return;
        hand->setOpacity(0);
        // The top middle of the picture is what rests on the dot and travels along the stroke.
        hand->setAnchorPoint({0.5f, 1.0f});
        addChild(hand, kHandZOrder);
    }
    hand->stopAllActions();
    hand->setPosition(from->position());
    // The scale and position are reset in zero time after the fade-out, so the jump back to the
    // start is not seen. The stroke eases in, starting slowly.
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::FadeIn::create(kHandFadeSeconds),
        engine::ScaleTo::create(kHandPressSeconds, kHandPressScale),
        engine::EaseIn::create(engine::MoveTo::create(kHandStrokeSeconds, to->position()), 2.0f),
        engine::Delay::create(kHandPause),
        engine::FadeOut::create(kHandFadeSeconds),
        engine::ScaleTo::create(0, 1.0f),
        engine::MoveTo::create(0, from->position()),
        engine::Delay::create(kHandRest),
    })));
    drawTrail(from->position(), to->position(), kHintColor);
}

void LevelSceneHalloween::hideHand() {
    // Also stops a hint that is still waiting, even if no hand has been made yet.
    unschedule(kHintKey);
    if (!hand) return;
    hand->stopAllActions();
    // The loop may be cut while the hand is pressed down to 0.8, so its full size is restored once
    // it has faded.
    hand->runAction(engine::Sequence::create({
        engine::FadeOut::create(kHandFadeSeconds),
        engine::ScaleTo::create(0, 1.0f),
    }));
}

// --- completion -------------------------------------------------------------

void LevelSceneHalloween::recordIfAllJoinedUnlifted() {
    // Behind the loading screen the lift that would finish the level never comes.
    if (litCount == kDots && levelComplete && !finishing) {
        // Marks the level as done, so a levelFinished that came later would return at once and not
        // record it again.
        finishing = true;
        LevelFinale::recordSolved(kWorldId, level);
    }
    // Cleared in either case, so endTouch can no longer start the celebration on a scene that is
    // being left.
    levelComplete = false;
}

void LevelSceneHalloween::levelFinished() {
    if (finishing) return;
    finishing = true;
    unschedule(kHintKey);

    // Recorded before the celebration starts, so leaving halfway through it does not lose the
    // result.
    LevelFinale::recordSolved(kWorldId, level);

    // The same picture as the stage's background but without the night tint, so fading it in looks
    // like the light coming on.
    finishedBackground = engine::Sprite::create(backgroundFile());
    if (finishedBackground) {
        finishedBackground->setPosition(visibleCenter);
        finishedBackground->setCascadeOpacityEnabled(true);
        finishedBackground->setOpacity(0);
        finishedBackground->setScale(kBackgroundScale);
        addChild(finishedBackground, 3);
    }
    fullAnimal = AnimalAnimation::createWithAnimalId(animalId());
    if (fullAnimal) {
        // Anchored at the bottom middle, so the height from the table is where the feet stand.
        fullAnimal->setAnchorPoint({0.5f, 0});
        fullAnimal->setPosition(visibleCenter.x, visibleOrigin.y + animalPosition());
        fullAnimal->setOpacity(0);
        fullAnimal->setCascadeOpacityEnabled(true);
        fullAnimal->setScale(kAnimalScale);
        addChild(fullAnimal, 3);
    }

    // The leaves start with the name: no effect at the reveal.
    LevelFinale::run(this, kWorldId,
                     {
                         .cheer = [this] { playYaySound(); },
                         .reveal =
                             [this] {
                                 showBG();
                                 showAnimal();
                                 playSparclesSound();
                             },
                         .name =
                             [this] {
                                 startLeaves();
                                 showName();
                             },
                         .mascot = [this] { showVovava(); },
                         .animalActs = [this] { showAnimalAnimation(); },
                         .nextButton = [this] { showNextButton(); },
                     });
}

void LevelSceneHalloween::playYaySound() { LevelFinale::playYaySound(); }

void LevelSceneHalloween::playSparclesSound() { LevelFinale::playSparclesSound(); }

void LevelSceneHalloween::showBG() {
    if (finishedBackground) finishedBackground->runAction(engine::FadeIn::create(kFadeSeconds));
}

void LevelSceneHalloween::showAnimal() {
    if (fullAnimal) fullAnimal->runAction(engine::FadeIn::create(kFadeSeconds));
}

void LevelSceneHalloween::startLeaves() {
    // Levels 2, 4 and 5 have no leaves.
    if (!hasLeaves(level)) return;
    LeavesSprite* leaves = LeavesSprite::create(3);
    if (!leaves) return;
    leaves->launchEffectOnScreenWithSize(visibleSize);
    leaves->setAnchorPoint({0, 0});
    leaves->setPosition(visibleOrigin);
    addChild(leaves, 3);
}

void LevelSceneHalloween::showName() {
    engine::Menu* plateMenu = engine::Menu::create();
    if (!plateMenu) return;
    plateMenu->setAnchorPoint({0, 0});
    plateMenu->setPosition(0, 0);
    addChild(plateMenu, 4);
    // Kept because showVovava and showNextButton place themselves by the plate's edges, so the
    // name has to come before them. A tap on the plate replays the animal's act and name.
    nameItem = LevelFinale::namePlate(
        animalName(),
        [this](engine::MenuItem* item) {
            menuItemTapped(item, engine::Call::create([this] { showAnimalAnimation(); }), false);
        },
        visibleCenter.x, visibleOrigin.y);
    if (nameItem) plateMenu->addChild(nameItem, 1);
}

void LevelSceneHalloween::showVovava() {
    // Without a plate the left edge of the visible area stands in for the plate's.
    const float plateLeft = nameItem ? nameItem->boundingBox().minX() : visibleOrigin.x;
    if (engine::Node* mascot = LevelFinale::mascot(kWorldId, plateLeft)) addChild(mascot, 11);
}

// Reached both from the finale and from taps on the name plate, so it must bear being run
// repeatedly.
void LevelSceneHalloween::showAnimalAnimation() {
    if (fullAnimal) fullAnimal->runLongAnimation();
    playAnimalName();
    LevelFinale::scheduleBlinks(this, [this](float dt) { showBlinkAnimation(dt); });
}

void LevelSceneHalloween::showBlinkAnimation(float) {
    if (fullAnimal) fullAnimal->runShortAnimation();
}

void LevelSceneHalloween::playAnimalName() {
    // nameSoundBlocked goes in together with the callback that clears it.
    LevelFinale::speakNameOnce(this, nameSoundBlocked, animalId(),
                               [this](float dt) { unblockNameSoundPlayback(dt); });
}

void LevelSceneHalloween::unblockNameSoundPlayback(float) { nameSoundBlocked = false; }

void LevelSceneHalloween::showNextButton() {
    // Falls back to the right edge of the visible area when there is no plate.
    const float plateRight = nameItem ? nameItem->boundingBox().maxX() : visibleOrigin.x + visibleSize.width;
    nextButton = LevelFinale::nextButton(
        plateRight, [this](engine::Button* sender, engine::TouchEventType type) { nextButtonPressed(sender, type); });
    if (nextButton) addChild(nextButton, 10);
}

void LevelSceneHalloween::nextButtonPressed(engine::Button* sender, engine::TouchEventType type) {
    // The button reports other phases of a touch as well; acting only on the end makes one press
    // leave once.
    if (type != engine::TouchEventType::Ended) return;
    buttonTapped(sender, engine::Call::create([this] { goToGameScene(); }), true);
}

// --- leaving ----------------------------------------------------------------

void LevelSceneHalloween::goToGameScene() {
    LevelFinale::leaveAfterLoading(this, kWorldId, [this] { openGameScene(); });
}

void LevelSceneHalloween::openGameScene() {
    // If the map cannot be created, the director is not asked to change scenes.
    if (engine::Scene* map = GameSceneHalloween::createScene(false))
        engine::Director::shared().replaceSceneWithFade(map, kSceneFadeSeconds, engine::Rgb::black());
}

void LevelSceneHalloween::androidBackAction(engine::KeyCode keyCode, engine::Event*) {
    // Back is ignored while the loading screen is up, as the scene is then already being left.
    if (keyCode != engine::KeyCode::Back || loadingShown) return;
    goToGameScene();
}

/*
 * Runs a puzzle in which a picture is cut into square cells, each turned by some quarters, and a
 * tap turns a cell one quarter further. A cell's tag holds its quarter turns, 1 to 4, and is the
 * truth about the puzzle; the rotation on screen only follows it. onEnter mixes the cells,
 * turnCells updates tags and starts the turns, and checkIfFinished reads the tags once a turn has
 * ended. When all are upright, finish records the level and hands the show to LevelFinale, whose
 * steps call back into the methods below. Every way out goes through goToGameScene.
 */
#include "levels/LevelSceneAfrican.h"

#include <algorithm>
#include <cmath>

#include "animals/AnimalAnimation.h"
#include "animals/AnimalInfo.h"
#include "app/AppShell.h"
#include "common/Defaults.h"
#include "common/Sounds.h"
#include "effects/FlowersSprite.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/events/Touch.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "levels/LevelFinale.h"

namespace {

constexpr float kQuarterTurn = 90.0f;
constexpr float kWiggleDegrees = 10.0f;
constexpr float kWiggleLegSeconds = 0.175f;
// One wiggle lasts four legs, 0.7 s, so the repeats go on for about 700 s unless a tap stops them.
constexpr unsigned kWiggleRepeats = 1000;
constexpr float kFinishedPictureScale = 1.25f;
constexpr float kFadeSeconds = 1.0f;
constexpr float kTransitionVolume = 0.15f;
constexpr float kFlowersHeightShare = 0.8f;
const engine::Rgba kGridWhite{255, 255, 255, 255};

// Heights of the finished animals' feet above the visible origin, by level.
constexpr float kAnimalHeights[16] = {357, 314, 147, 441, 271, 275, 346, 404,
                                      297, 598, 330, 186, 320, 330, 259, 469};

// Both 0 and 4 quarter turns count as upright; 4 is what a full circle leaves in the tag.
bool isUpright(const engine::Sprite* cell) { return cell->tag() % 4 == 0; }

// The angle of `steps` quarter turns nearest to where the cell stands now:
// squaring a cell never spins it round the long way.
float squaredAngle(const engine::Sprite* cell, int steps) {
    const float target = static_cast<float>(steps) * kQuarterTurn;
    // Rotation is not wrapped at 360, so the same pose has many angles. A cell at 355 with 0 steps
    // gives round(355 / 360) = 1 and a target of 360: it moves 5 degrees on instead of 355 back.
    const float fullTurns = std::round((cell->rotation() - target) / 360.0f);
    return target + 360.0f * fullTurns;
}

}  // namespace

engine::Scene* LevelSceneAfrican::createScene(int level) {
    LevelSceneAfrican* layer = create(level);
    // A level that fails to build gives no scene either, so the caller gets null.
    engine::Scene* scene = layer ? engine::Scene::create() : nullptr;
    if (scene) scene->addChild(layer);
    return scene;
}

LevelSceneAfrican* LevelSceneAfrican::create(int level) {
    return engine::makeAutoreleased<LevelSceneAfrican>(
        [level](LevelSceneAfrican& scene) { return scene.initWithLevel(level); });
}

LevelSceneAfrican::~LevelSceneAfrican() = default;

bool LevelSceneAfrican::initWithLevel(int number) {
    if (!TouchScene::init()) return false;
    // Has to come before setupLevel, which builds the picture's file name from it.
    level = number;
    initialSetup();
    setupLevel();
    menu = setupMenu();
    if (menu) addChild(menu, kMenuZOrder);
    // Until the start turns end.
    blockTouches();
    nameSoundBlocked = false;
    return true;
}

std::string LevelSceneAfrican::puzzleFile() const {
    return "african/animals/" + Defaults::convert_to_string(level) + "-puzzle.png";
}

// --- building ------------------------------------------------------------

void LevelSceneAfrican::setupLevel() {
    const std::string file = puzzleFile();
    puzzlePicture = engine::Sprite::create(file);
    float offsetX = 0;
    if (puzzlePicture) {
        puzzlePicture->setPosition(visibleCenter);
        addChild(puzzlePicture, -1);
        // The picture is wider than the screen; the cells show its middle.
        offsetX = (puzzlePicture->boundingBox().size.width - visibleSize.width) / 2;
    }

    gridNode = engine::DrawNode::create();
    // Lies behind the cells and shows through the gaps that kCellInset leaves between them as
    // white grid lines.
    gridNode->drawSolidRect({gridOriginX() - kCellInset, visibleOrigin.y},
                            {gridOriginX() + gridSide() + kCellInset, gridSide()}, kGridWhite);
    addChild(gridNode);

    const float side = cellSide();
    cells.clear();
    for (int i = 1; i <= numberOfCells(); ++i) {
        const engine::Vec2 centre = gridCellCenter(i);
        const float left = centre.x - side / 2;
        const float bottom = centre.y - side / 2;
        // Texture rows run from the top.
        const engine::Rect rect(offsetX + left + kCellInset, gridSide() - (bottom + side - kCellInset),
                                side - 2 * kCellInset, side - 2 * kCellInset);
        engine::Sprite* cell = cutSprite(file, rect);
        // A cell that cannot be cut is left out of the list, and the puzzle counts as solved
        // without it.
        if (!cell) continue;
        cell->setPosition(centre);
        gridNode->addChild(cell);
        cells.emplace_back(cell);
    }
}

engine::Sprite* LevelSceneAfrican::cutSprite(const std::string& file, const engine::Rect& rect) {
    // Made only to reach the file's texture, from which the returned sprite shows just the given
    // rectangle.
    engine::Sprite* whole = engine::Sprite::create(file);
    if (!whole) return nullptr;
    return engine::Sprite::createWithTexture(whole->texture(), rect);
}

engine::Menu* LevelSceneAfrican::setupMenu() {
    return setupCloseAndVolumeMenu([this] { goToGameScene(); });
}

engine::Vec2 LevelSceneAfrican::gridCellCenter(int i) const {
    // Cells are numbered from 1, from left to right and from the bottom row up. Cell 5 is in row
    // (5 + 2) / 3 = 2 and column 5 - 3 = 2, so its centre lies 1.5 sides in and 1.5 sides up.
    const int row = (i + kCellsInRow - 1) / kCellsInRow;  // ceil(i / 3)
    const int column = i - kCellsInRow * (row - 1);
    const float side = cellSide();
    return {gridOriginX() + static_cast<float>(column) * side - side / 2, static_cast<float>(row) * side - side / 2};
}

float LevelSceneAfrican::animalPosition() const {
    // The level is the table's index plus one; any other level puts the feet at the visible
    // origin.
    if (level < 1 || level > 16) return 0;
    return kAnimalHeights[level - 1];
}

std::string LevelSceneAfrican::animalName() const { return AnimalInfo::getAnimalName(animalId()); }

// --- stage ----------------------------------------------------------------

void LevelSceneAfrican::onEnter() {
    TouchScene::onEnter();
    // Every cell turns away by 1-4 quarters (4: a full circle, upright again).
    for (const auto& cell : cells) {
        const int steps = engine::randomInt(1, 4);
        // The tag is set at once, though the turn starts only after the delay; the relative turn
        // then brings the picture to steps times 90 degrees.
        cell->setTag(steps);
        cell->runAction(engine::Sequence::create({
            engine::Delay::create(kStartDelay),
            engine::Parallel::create({
                engine::RotateBy::create(kStartTurnSeconds, static_cast<float>(steps) * kQuarterTurn),
                engine::Call::create([this] { playTransitionSound(); }),
            }),
            engine::Call::create([this] { unblockTouches(); }),
        }));
    }
    // Shares its key with the hint set after a touch, so onTouchBegan and finish can cancel either
    // one.
    scheduleOnce([this](float dt) { animateNotTouchedParts(dt); }, kFirstHintSeconds, kHintKey);
}

void LevelSceneAfrican::forgetContent() {
    // Has to come first, as it reads the cells' tags. The pointers are cleared after it, and the
    // finale's methods check theirs for null.
    recordIfLastTurnUnderWay();
    cells.clear();
    gridNode = nullptr;
    puzzlePicture = nullptr;
    nameItem = nullptr;
    menu = nullptr;
    nextButton = nullptr;
    finishedBackground = nullptr;
    fullAnimal = nullptr;
    TouchScene::forgetContent();
}

// --- play -----------------------------------------------------------------

bool LevelSceneAfrican::onTouchBegan(engine::Touch*, engine::Event*) {
    // Cancels only a hint still waiting; a cell already wiggling goes on until turnCells stops it.
    unschedule(kHintKey);
    return true;
}

void LevelSceneAfrican::onTouchMoved(engine::Touch*, engine::Event*) {}

void LevelSceneAfrican::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (touchesBlocked) {
        // A touch during a block turns nothing but sets an unblock for later. This also ends the
        // block left by a tap beside the cells, which starts no turn and therefore no check that
        // would lift it.
        runAction(engine::Sequence::create({
            engine::Delay::create(kUnblockSeconds),
            engine::Call::create([this] { unblockTouches(); }),
        }));
        return;
    }
    // A solved grid takes no more turns: it would be solved, recorded and celebrated again.
    if (finishing) return;
    // Stays in force until the turn's check finds the puzzle unsolved; a solved one keeps it.
    blockTouches();
    turnCells(touch->location());
    scheduleOnce([this](float dt) { animateNotTouchedParts(dt); }, kHintAfterTouchSeconds, kHintKey);
}

// A touch the system takes away still turns the cell, just like a lifted finger.
void LevelSceneAfrican::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

void LevelSceneAfrican::turnCells(engine::Vec2 touchLocation) {
    // The cells' boxes are in the grid's coordinates, so the touch has to be brought there before
    // the test.
    const engine::Vec2 inGrid = gridNode ? gridNode->convertToNodeSpace(touchLocation) : touchLocation;
    // Every cell is squared to its step (ending a wiggle); the one under the
    // finger turns a quarter further. The walk does not stop at a hit.
    for (const auto& cell : cells) {
        cell->stopAllActions();
        // Brings a tag of 4 back to 0, so that the new tag, steps + 1, stays within 1-4.
        const int steps = cell->tag() <= 3 ? cell->tag() : 0;
        const float square = squaredAngle(cell.get(), steps);
        const bool hit = cell->boundingBox().contains(inGrid);
        if (!hit) {
            cell->runAction(engine::RotateTo::create(kTurnSeconds, square));
            continue;
        }
        // Counts turns whose check is still to come. It is a count and not a flag because a tilted
        // cell's box can overlap its neighbour's, and one tap may then turn both.
        ++turnsToCheck_;
        // A cell with tag 3 is squared to 270 and turns to 360, and its tag becomes 4: upright.
        // The tag changes below at once, while the check waits until the turn has been seen.
        cell->runAction(engine::Sequence::create({
            engine::RotateTo::create(kTurnSeconds, square + kQuarterTurn),
            engine::Delay::create(kCheckDelay),
            engine::Call::create([this] {
                --turnsToCheck_;
                checkIfFinished();
            }),
        }));
        playPuzzlePlacedSound();
        cell->setTag(steps + 1);
    }
}

// Hints at a single cell, the first one in grid order that is not upright. The legs of +10, -20
// and +10 degrees cancel out, so it ends each round at the angle it began with.
void LevelSceneAfrican::animateNotTouchedParts(float) {
    for (const auto& cell : cells) {
        if (isUpright(cell.get())) continue;
        engine::Sequence* wiggle = engine::Sequence::create({
            engine::RotateBy::create(kWiggleLegSeconds, kWiggleDegrees),
            engine::RotateBy::create(2 * kWiggleLegSeconds, -2 * kWiggleDegrees),
            engine::RotateBy::create(kWiggleLegSeconds, kWiggleDegrees),
        });
        cell->runAction(engine::Repeat::create(wiggle, kWiggleRepeats));
        return;
    }
}

// Saves a level whose last, solving turn was started but not yet checked when the player leaves.
// The count has to be above 0, so a grid that merely stands upright without a turn is not
// recorded; finishing rules out a second record; the test for empty is needed because all_of is
// true for no cells.
void LevelSceneAfrican::recordIfLastTurnUnderWay() {
    // Behind the loading screen the turns are stopped before their checks.
    const bool solved = !cells.empty() && std::all_of(cells.begin(), cells.end(),
                                                      [](const auto& cell) { return isUpright(cell.get()); });
    if (turnsToCheck_ > 0 && solved && !finishing) {
        finishing = true;
        LevelFinale::recordSolved(kWorldId, level);
    }
    // The pending checks are given up with the content, so none is left to count.
    turnsToCheck_ = 0;
}

void LevelSceneAfrican::checkIfFinished() {
    // When one tap has turned two cells, each brings its own check; the second one stops here
    // after the first has finished the level.
    if (finishing) return;
    for (const auto& cell : cells) {
        if (!isUpright(cell.get())) {
            unblockTouches();
            return;
        }
    }
    finish();
}

void LevelSceneAfrican::finish() {
    // Set before anything else, since it is what keeps further touches, checks and the record on
    // leaving from solving the level again.
    finishing = true;
    unschedule(kHintKey);

    // Recorded before the show starts, so leaving in the middle of the finale loses nothing.
    LevelFinale::recordSolved(kWorldId, level);

    finishedBackground = engine::Sprite::create("african/animals/" + Defaults::convert_to_string(level) + "-bg.png");
    if (finishedBackground) {
        finishedBackground->setPosition(visibleCenter);
        finishedBackground->setCascadeOpacityEnabled(true);
        // Both pictures are built now but invisible, so the reveal step only has to fade them in.
        // The animal is added after the background and so stands in front of it.
        finishedBackground->setOpacity(0);
        finishedBackground->setScale(kFinishedPictureScale);
        addChild(finishedBackground);
    }

    fullAnimal = AnimalAnimation::createWithAnimalId(animalId());
    if (fullAnimal) {
        fullAnimal->setAnchorPoint({0.5f, 0});
        // With the anchor at the bottom centre, the table's height is where the feet stand.
        fullAnimal->setPosition(visibleCenter.x, visibleOrigin.y + animalPosition());
        // The node shows nothing itself: the fade reaches the picture through the cascade.
        fullAnimal->setCascadeOpacityEnabled(true);
        fullAnimal->setOpacity(0);
        addChild(fullAnimal);
    }

    // The callbacks hold this scene and run as its own actions. The grid is removed only at the
    // name step, when the new background has had its second to fade in over it; the name step also
    // comes before the mascot and the button, which are placed from the plate's edges.
    LevelFinale::run(this, kWorldId,
                     {
                         .cheer = [this] { playYaySound(); },
                         .reveal =
                             [this] {
                                 showBG();
                                 showAnimal();
                                 playSparclesSound();
                                 startEffect();
                             },
                         .name =
                             [this] {
                                 removePuzzles();
                                 showName();
                             },
                         .mascot = [this] { showVovava(); },
                         .animalActs = [this] { showAnimalAnimation(); },
                         .nextButton = [this] { showNextButton(); },
                     });
}

void LevelSceneAfrican::playPuzzlePlacedSound() { Sounds::getInstance()->playAfricanPuzzleSound(engine::randomInt(1, 4)); }

void LevelSceneAfrican::playTransitionSound() {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    // A quiet volume of its own, as every cell plays this sound at the start.
    audio.setEffectsVolume(Sounds::getInstance()->soundOn ? kTransitionVolume : 0.0f);
    audio.playEffect(kTransitionSound, false, 1.0f, 0.0f, 1.0f);
}

// --- completion -------------------------------------------------------------

void LevelSceneAfrican::removePuzzles() {
    blockTouches();
    for (const auto& cell : cells) cell->removeFromParent();
    cells.clear();
    if (gridNode) gridNode->removeFromParent();
    if (puzzlePicture) puzzlePicture->removeFromParent();
    gridNode = nullptr;
    puzzlePicture = nullptr;
}

void LevelSceneAfrican::showBG() {
    if (finishedBackground) finishedBackground->runAction(engine::FadeIn::create(kFadeSeconds));
}

void LevelSceneAfrican::showAnimal() {
    if (fullAnimal) fullAnimal->runAction(engine::FadeIn::create(kFadeSeconds));
}

void LevelSceneAfrican::playYaySound() { LevelFinale::playYaySound(); }

void LevelSceneAfrican::playSparclesSound() { LevelFinale::playSparclesSound(); }

void LevelSceneAfrican::startEffect() {
    FlowersSprite* flowers = FlowersSprite::create();
    if (!flowers) return;
    flowers->launchEffectOnScreenWithSize({visibleSize.width, kFlowersHeightShare * visibleSize.height});
    flowers->setAnchorPoint({0, 0});
    // Lifted by the remaining fifth of the height, so the effect covers the upper four fifths of
    // the screen.
    flowers->setPosition(0, (1.0f - kFlowersHeightShare) * visibleSize.height);
    addChild(flowers);
}

void LevelSceneAfrican::showName() {
    // Without a menu there is no plate, and the mascot and next button fall back to the edges of
    // the visible area.
    if (!menu) return;
    nameItem = LevelFinale::namePlate(
        animalName(),
        [this](engine::MenuItem* item) {
            menuItemTapped(item, engine::Call::create([this] { showAnimalAnimation(); }), false);
        },
        visibleCenter.x, visibleOrigin.y);
    if (nameItem) menu->addChild(nameItem, kNamePlateZOrder);
}

void LevelSceneAfrican::showVovava() {
    // The plate may still be sliding up at this point, but it moves only vertically, so its left
    // edge is already final.
    const float plateLeft = nameItem ? nameItem->boundingBox().minX() : visibleOrigin.x;
    if (engine::Node* mascot = LevelFinale::mascot(kWorldId, plateLeft)) addChild(mascot, kMascotZOrder);
}

// Runs both as a finale step and on each tap on the plate. A tap within a second of the last name
// repeats the animation, while speakNameOnce keeps the name quiet.
void LevelSceneAfrican::showAnimalAnimation() {
    if (fullAnimal) fullAnimal->runLongAnimation();
    playAnimalName();
    LevelFinale::scheduleBlinks(this, [this](float dt) { showBlinkAnimation(dt); });
}

void LevelSceneAfrican::showBlinkAnimation(float) {
    if (fullAnimal) fullAnimal->runShortAnimation();
}

void LevelSceneAfrican::playAnimalName() {
    LevelFinale::speakNameOnce(this, nameSoundBlocked, animalId(), [this](float dt) { unblockNameSoundPlayback(dt); });
}

void LevelSceneAfrican::unblockNameSoundPlayback(float) { nameSoundBlocked = false; }

void LevelSceneAfrican::showNextButton() {
    const float plateRight = nameItem ? nameItem->boundingBox().maxX() : visibleOrigin.x + visibleSize.width;
    nextButton = LevelFinale::nextButton(
        plateRight, [this](engine::Button* sender, engine::TouchEventType type) { nextButtonPressed(sender, type); });
    if (nextButton) addChild(nextButton, kNextButtonZOrder);
}

void LevelSceneAfrican::nextButtonPressed(engine::Button* sender, engine::TouchEventType type) {
    // A press reports several phases; acting on the last one alone makes one press leave once.
    if (type != engine::TouchEventType::Ended) return;
    buttonTapped(sender, engine::Call::create([this] { goToGameScene(); }), true);
}

// --- leaving ----------------------------------------------------------------

void LevelSceneAfrican::goToGameScene() {
    // The close button, the next button and the back key all end here, and leaveAfterLoading
    // ignores a second request while the loading screen is up.
    LevelFinale::leaveAfterLoading(this, kWorldId, [this] { openGameScene(); });
}

void LevelSceneAfrican::openGameScene() {
    if (AppShell* shell = AppShell::shared()) shell->showGameSceneAfrican();
}

void LevelSceneAfrican::androidBackAction(engine::KeyCode keyCode, engine::Event*) {
    if (keyCode != engine::KeyCode::Back || loadingShown) return;
    goToGameScene();
}

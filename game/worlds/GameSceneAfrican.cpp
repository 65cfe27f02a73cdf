/*
 * Puts together a scrolling map of sixteen levels and knows where each level's animal and marker
 * go. createScene leads through create to init, which sets up the base world first, then the
 * scrolling view, then the animals and flowers that belong on it. The sky is a row of tiles on the
 * layer itself, so it stays still while the landscape moves. Static lookups turn a level number
 * into a position, a marker height or a scale, and two of them are handed to the base class as
 * callbacks.
 */
#include "worlds/GameSceneAfrican.h"

#include "app/AppShell.h"
#include "effects/FlowersSprite.h"
#include "engine/director/Director.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/ui/ScrollView.h"
#include "levels/LevelSceneAfrican.h"
#include "worlds/DoneAnimalScale.h"
#include "worlds/MapLayers.h"
#include "worlds/Resources.h"

namespace {

constexpr int kLevels = 16;

// Where each animal's feet stand on the map, and how high its marker floats.
struct LevelPlace {
    float x;
    float y;
    float markerY;
};
// Row level - 1 belongs to a level: level 3 reads row 2, so its animal stands at (2300, 400) and
// its marker at height 1250. A row dropped from the list would still compile and leave zeros at
// the end of the table.
constexpr LevelPlace kPlaces[kLevels] = {
    {620, 420, 800},   {1660, 80, 480},   {2300, 400, 1250}, {2820, 180, 550},
    {3200, 450, 920},  {4240, 15, 500},   {4800, 250, 800},  {5650, 550, 880},
    {6080, 50, 600},   {6850, 200, 500},  {7750, 250, 800},  {8850, 20, 560},
    {9400, 400, 900},  {10100, 100, 480}, {10500, 300, 840}, {11600, 400, 900},
};

bool isPlace(int level) { return level >= 1 && level <= kLevels; }

// Taken from the header, so the public value and the one used here cannot differ.
constexpr float kFrontScale = GameSceneAfrican::kFrontScale;
constexpr float kMiddleScale = GameSceneAfrican::kMiddleScale;
// These three orders count only inside the parallax node; the node as a whole sits below the
// animals.
constexpr int kFrontZ = 2;
constexpr int kMiddleZ = 1;
constexpr int kDistantZ = 0;
constexpr float kMiddleDrop = GameSceneAfrican::kMiddleDrop;
// The far hill, nearly still.
constexpr float kDistantRatio = 0.05f;
// Shares of the view's size, not map points: in a view 2000 points wide the hill is placed at x
// 1520.
constexpr float kDistantX = 0.76f;
constexpr float kDistantY = 0.9f;
// The bush in front of the animals.
constexpr const char* kForegroundPicture = "african/map/savannah-map4.png";
constexpr float kForegroundScale = 1.11f;
const engine::Vec2 kForegroundAt{8200, 120};
// The sky tiles hang from the top of the design screen.
constexpr float kBackdropTop = 1536.0f;

constexpr float kArrowStretchSeconds = 0.32f;
constexpr float kArrowRiseSeconds = 0.37f;

}  // namespace

engine::Scene* GameSceneAfrican::createScene() {
    GameSceneAfrican* layer = create();
    engine::Scene* scene = layer ? engine::Scene::create() : nullptr;
    if (scene) scene->addChild(layer);
    return scene;
}

GameSceneAfrican* GameSceneAfrican::create() {
    return engine::makeAutoreleased<GameSceneAfrican>([](GameSceneAfrican& map) { return map.init(); });
}

bool GameSceneAfrican::init() {
    if (!initWorld(kWorldId)) return false;

    // Has to come before setupFlowers, which gives up while mapView_ is null.
    mapView_ = parallaxBG();
    addChild(mapView_);
    setupMenu();
    setupAnimals();
    setupFlowers();

    addBookButton();
    listenForRestart();
    return true;
}

void GameSceneAfrican::onEnter() {
    GameScene::onEnter();
    engine::Director::shared().purgeCachedData();
}

void GameSceneAfrican::forgetContent() {
    // The pointer does not own the node; clearing it keeps backdrop() from handing out a stale
    // one.
    backdrop_ = nullptr;
    GameScene::forgetContent();
}

// --- the landscape -------------------------------------------------------------

engine::Size GameSceneAfrican::mapImageSize() { return {12382, 1536}; }

engine::ScrollView* GameSceneAfrican::parallaxBG() {
    const float viewWidth = visibleSize.width;
    const float viewHeight = visibleSize.height;
    engine::ScrollView* view = newMapView();

    const auto front = MapLayers::pieces("african/map/savannah-map3-", 4, kFrontScale, {0, 0});
    const auto middle = MapLayers::pieces("african/map/savannah-map2-", 3, kMiddleScale, {0, 1});
    // The front pieces scroll at ratio 1, so their width is the map's width. The pace of the
    // middle hills is worked out from it below.
    mapWidth_ = MapLayers::totalWidth(front);

    engine::ParallaxNode* parallax = engine::ParallaxNode::create();
    MapLayers::layLeftToRight(parallax, front, kFrontZ, 1.0f, 0);
    MapLayers::layLeftToRight(parallax, middle, kMiddleZ,
                              MapLayers::ratioFor(MapLayers::totalWidth(middle), mapWidth_, viewWidth),
                              viewHeight - kMiddleDrop);
    // At ratio 0.05 the hill moves 50 points sideways for 1000 points of scrolling. A missing
    // picture only leaves the hill out.
    if (engine::Sprite* distant = engine::Sprite::create("african/map/savannah-map5.png")) {
        parallax->addChild(distant, kDistantZ, {kDistantRatio, 1.0f}, {kDistantX * viewWidth, kDistantY * viewHeight});
    }
    addBackdrop();
    view->addChild(parallax, kParallaxZOrder);

    fitMapView(view);
    // Comes after fitMapView, so the layers take their positions from the view as fitted.
    parallax->updateChildPositions();

    if (engine::Sprite* bush = engine::Sprite::create(kForegroundPicture)) {
        // Anchored at its bottom centre, the bush stands at x 8200, between level 11 (7750) and
        // level 12 (8850). Its order also puts it in front of the flowers.
        bush->setAnchorPoint({0.5f, 0});
        bush->setScale(kForegroundScale);
        bush->setPosition(kForegroundAt);
        view->addChild(bush, kForegroundZOrder);
    }
    return view;
}

void GameSceneAfrican::addBackdrop() {
    backdrop_ = engine::SpriteBatchNode::create(kBackdropPicture);
    if (!backdrop_) return;
    addChild(backdrop_, kBackdropZOrder);
    // Whole-point steps so the tiles meet without seams. A picture narrower
    // than one point (missing, say) would never cover the screen: stop there.
    int x = 0;
    // Each step drops the fraction of the width. Tiles 512.5 points wide go to 0, 512, 1024 and so
    // on, overlapping by half a point instead of leaving a gap.
    while (static_cast<float>(x) < visibleSize.width) {
        engine::Sprite* tile = engine::Sprite::createWithTexture(backdrop_->texture());
        const float width = tile ? tile->boundingBox().size.width : 0.0f;
        if (width < 1.0f) break;
        // With the top left corner as anchor, x is the tile's left edge and kBackdropTop its upper
        // edge.
        tile->setAnchorPoint({0, 1});
        tile->setPosition(static_cast<float>(x), kBackdropTop);
        backdrop_->addChild(tile);
        x = static_cast<int>(static_cast<float>(x) + width);
    }
}

engine::Vec2 GameSceneAfrican::animalPosition(int level) {
    if (!isPlace(level)) return {0, 0};
    return {kPlaces[level - 1].x, kPlaces[level - 1].y};
}

float GameSceneAfrican::arrowPositionY(int level) { return isPlace(level) ? kPlaces[level - 1].markerY : 0.0f; }

float GameSceneAfrican::animalScale(int level) { return DoneAnimalScale::forAnimal(WorldInfo::find(kWorldId)->animalId(level)); }

// --- animals and flowers ------------------------------------------------------

void GameSceneAfrican::setupAnimals() {
    LevelLook look;
    look.standsOnFeet = true;
    look.animalZOrder = kAnimalZOrder;
    // Stretch and rise take different times, so they drift in and out of step.
    look.arrowStretchSeconds = kArrowStretchSeconds;
    look.arrowRiseSeconds = kArrowRiseSeconds;
    // Both lookups are static, so the base class can call them with just a level number.
    look.animalPosition = &GameSceneAfrican::animalPosition;
    look.markerY = &GameSceneAfrican::arrowPositionY;
    setupLevelAnimals(look);
}

void GameSceneAfrican::setupFlowers() {
    FlowersSprite* flowers = FlowersSprite::create();
    if (!flowers || !mapView_) return;
    // The area ends half a view short of the map's width: with a view 2048 points wide it is 12382
    // - 1024 = 11358 points.
    flowers->launchEffectOnScreenWithSize({mapImageSize().width - 0.5f * visibleSize.width, visibleSize.height});
    flowers->setAnchorPoint({0, 0});
    flowers->setPosition(0, 0);
    mapView_->addChild(flowers, kFlowersZOrder);
}

// --- leaving ---------------------------------------------------------------------

void GameSceneAfrican::preloadLevel(int level) { Resources::preloadResourcesForLevelAfrican(level); }

// The level's scene is built as the argument, before leaveForLevel starts.
void GameSceneAfrican::openLevelScene(int level) { leaveForLevel(LevelSceneAfrican::createScene(level)); }

void GameSceneAfrican::goToMainMenu() { leaveForMenu(); }

// --- restart -----------------------------------------------------------------------

void GameSceneAfrican::reloadScene() {
    // With a shell the whole change of scene is its job, so nothing more may run here.
    if (AppShell* shell = AppShell::shared()) {
        shell->showGameSceneAfrican();
        return;
    }
    // A map on its own (no shell): the same road, preload and a fresh map.
    Resources::preloadResourcesForGameSceneAfrican();
    fadeTo(createScene());
}

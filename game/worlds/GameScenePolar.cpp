/*
 * Builds the polar map inside one scrolling view and answers the base class when it asks where
 * animals stand, which level to open or how to start again. init() sets the order: the view comes
 * first because animal places are scaled by its inner size and the hat, snow and bubbles are added
 * to it, and the animals come before the hat and the bubbles, which read the position of one of
 * them. Places are kept in the units of the drawn map and turned into inner-container points when
 * asked for. A restart does not reset this map but goes through the shell or builds a new one.
 */
#include "worlds/GameScenePolar.h"

#include <iterator>

#include "animals/AnimalAnimation.h"
#include "app/AppShell.h"
#include "effects/BubblesSprite.h"
#include "effects/ChristmasDecoration.h"
#include "effects/SnowSprite.h"
#include "engine/director/Director.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "levels/LevelScenePolar.h"
#include "worlds/MapLayers.h"
#include "worlds/Resources.h"

namespace {

// Where each animal stands on the drawn map, and how high its marker floats.
struct LevelPlace {
    float x;
    float y;
    float markerY;
};
// Row n - 1 belongs to level n. x and y are in the units of mapImageSize() and get scaled to the
// view, while markerY is handed out as it stands.
constexpr LevelPlace kPlaces[20] = {
    {265, 270, 720},  {580, 131, 550},  {690, 450, 1200}, {940, 255, 650},  {1300, 242, 720},
    {1700, 120, 350}, {1900, 350, 920}, {2120, 120, 430}, {2300, 400, 1100}, {2500, 230, 700},
    {2880, 270, 700}, {3110, 130, 390}, {3310, 160, 490}, {3470, 300, 730}, {3710, 130, 400},
    {4070, 170, 480}, {4150, 400, 980}, {4580, 125, 540}, {5200, 150, 550}, {5800, 250, 900},
};

// Guards the index level - 1 into kPlaces, so the 20 here has to stay equal to the table's length.
bool isPlace(int level) { return level >= 1 && level <= 20; }

// The three layers of the landscape, front to back.
constexpr float kFrontScale = 1.11f;
constexpr float kMiddleScale = 1.25f;
constexpr float kBackScale = 1.43f;
// These order the layers within the parallax node; the node as a whole goes into the view at
// kBackgroundZOrder, so they are not compared with kAnimalZOrder.
constexpr int kFrontZ = 2;
constexpr int kMiddleZ = 1;
constexpr int kBackZ = -1;

// Where the top of the last animal's head lies in its picture, as parts of its width and height.
constexpr engine::Vec2 kHatOnHead{0.17f, 0.64f};
// The hat is drawn for a bigger head than the bear's.
constexpr float kHatScale = 0.6f;
// The hat's brim, as a part of its picture's height from the bottom.
constexpr float kHatBrim = 0.70f;
// The tree's place is used directly in inner-container points, without the scaling that the
// animals' places go through.
constexpr float kDecorationsY = 500.0f;
constexpr float kTreeX = 2720.0f;

// The arrow stretches and rises at one pace.
constexpr float kArrowSeconds = 0.31f;

// A level number, looked up with animalForLevel(), not an animal id.
constexpr int kBubblesAnimal = 14;

}  // namespace

// The map is made before the scene that holds it, so a map that fails to build leaves no empty
// scene behind. Callers must expect null.
engine::Scene* GameScenePolar::createScene() {
    GameScenePolar* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    return scene;
}

// The constructor is protected; the helper is a friend so that it can still build the map.
GameScenePolar* GameScenePolar::create() {
    return engine::makeAutoreleased<GameScenePolar>([](GameScenePolar& map) { return map.init(); });
}

bool GameScenePolar::init() {
    if (!initWorld(kWorldId)) return false;

    // While parallaxBG() runs, mapView_ is not yet assigned here, which is why it works on its own
    // `view`. The steps below need the member: without it the item offsets are 0 and the hat, snow
    // and bubbles are not added.
    mapView_ = parallaxBG();
    addChild(mapView_);

    setupMenu();
    setupAnimals();
    putOnHat();
    setupSnow();
    setupBubbles();

    listenForRestart();
    addBookButton();
    return true;
}

void GameScenePolar::onEnter() {
    GameScene::onEnter();
    // init() has built the map by now, so its sprites already hold their pictures when the caches
    // are purged.
    engine::Director::shared().purgeCachedData();
}

// --- the landscape -------------------------------------------------------------

engine::Size GameScenePolar::mapImageSize() { return {6193, 768}; }

engine::ScrollView* GameScenePolar::parallaxBG() {
    const float viewWidth = visibleSize.width;
    const float viewHeight = visibleSize.height;
    engine::ScrollView* view = newMapView();

    const auto front = MapLayers::pieces("polar/map/map-bcg3-", 3, kFrontScale, {0, 0});
    const auto middle = MapLayers::pieces("polar/map/map-bcg2-", 3, kMiddleScale, {0, 0});
    const auto back = MapLayers::pieces("polar/map/map-bcg1-", 2, kBackScale, {0, 1});
    // The front layer scrolls at rate 1, so its width is the length of the map. It has to be known
    // before the two rates below are worked out, and setupSnow() uses it later.
    mapWidth_ = MapLayers::totalWidth(front);

    engine::ParallaxNode* parallax = engine::ParallaxNode::create();
    MapLayers::layLeftToRight(parallax, front, kFrontZ, 1.0f, 0);
    MapLayers::layLeftToRight(parallax, middle, kMiddleZ,
                              MapLayers::ratioFor(MapLayers::totalWidth(middle), mapWidth_, viewWidth), 0);
    // The far hills hang from the top edge of the view.
    MapLayers::layLeftToRight(parallax, back, kBackZ,
                              MapLayers::ratioFor(MapLayers::totalWidth(back), mapWidth_, viewWidth), viewHeight);
    view->addChild(parallax, kBackgroundZOrder);

    // The tree is optional: if it cannot be made, the map goes on without it.
    if (ChristmasDecoration* tree = ChristmasDecoration::create()) {
        tree->setPosition(kTreeX, kDecorationsY);
        view->addChild(tree, kBackgroundZOrder);
    }

    fitMapView(view);
    // Comes after fitMapView() so that the layers are placed against the fitted view.
    parallax->updateChildPositions();
    return view;
}

// Scales a drawn x to the inner container: if that is 12386 wide, twice the drawn 6193, then 265
// becomes 530. Width and height are scaled separately, so a container of other proportions still
// keeps an animal on its spot. Before the view exists the result is 0.
float GameScenePolar::itemOffsetX(float x) const {
    const float width = mapView_ ? mapView_->innerContainerSize().width : 0.0f;
    return x * width / mapImageSize().width;
}

float GameScenePolar::itemOffsetY(float y) const {
    const float height = mapView_ ? mapView_->innerContainerSize().height : 0.0f;
    return y * height / mapImageSize().height;
}

// Level 2 reads row 1, {580, 131}; in a container of 12386 by 768 it stands at (1160, 131).
engine::Vec2 GameScenePolar::animalPosition(int level) const {
    if (!isPlace(level)) return {0, 0};
    const LevelPlace& place = kPlaces[level - 1];
    return {itemOffsetX(place.x), itemOffsetY(place.y)};
}

// Not scaled by the view, unlike animalPosition(): level 2 gives 550 whatever the container's
// height.
float GameScenePolar::arrowPositionY(int level) {
    if (!isPlace(level)) return 0;
    return kPlaces[level - 1].markerY;
}

// --- animals, snow and bubbles ------------------------------------------------

void GameScenePolar::setupAnimals() {
    LevelLook look;
    look.animalZOrder = kAnimalZOrder;
    look.arrowStretchSeconds = kArrowSeconds;
    look.arrowRiseSeconds = kArrowSeconds;
    // The callback captures this, so it may be called only while the map lives. The marker height
    // needs no object, as arrowPositionY() is static.
    look.animalPosition = [this](int level) { return animalPosition(level); };
    look.markerY = &GameScenePolar::arrowPositionY;
    setupLevelAnimals(look);
}

void GameScenePolar::putOnHat() {
    // The Christmas hat sits on the last animal's head, in front of it.
    const AnimalAnimation* last = animalForLevel(static_cast<int>(std::size(kPlaces)));
    engine::Sprite* hat = engine::Sprite::create("polar/effects/hat.png");
    if (!hat || !last || !mapView_) return;
    const engine::Rect b = last->getOverallFrame();
    // With the anchor on the brim, the position set below is where the brim meets the head, and
    // the scaling shrinks the hat around that point.
    hat->setAnchorPoint({0.5f, kHatBrim});
    hat->setScale(kHatScale);
    // kHatOnHead.y counts from the top of the picture while the frame counts from the bottom,
    // hence 1 - y. A frame starting at y = 250 and 200 high puts the brim at 250 + 0.36 * 200 =
    // 322.
    hat->setPosition(b.minX() + kHatOnHead.x * b.size.width, b.minY() + (1 - kHatOnHead.y) * b.size.height);
    mapView_->addChild(hat, kAnimalZOrder + 1);
}

void GameScenePolar::setupSnow() {
    SnowSprite* snow = SnowSprite::create();
    if (!snow || !mapView_) return;
    // As wide as the whole map, not the screen, so snow is there wherever the map is scrolled.
    // This needs the mapWidth_ that parallaxBG() sets.
    snow->launchEffectOnScreenWithSize({mapWidth_, 0.75f * visibleSize.height});
    mapView_->addChild(snow, kEffectsZOrder);
}

void GameScenePolar::setupBubbles() {
    BubblesSprite* bubbles = BubblesSprite::create();
    if (!bubbles || !mapView_) return;
    // One screen wide and a quarter of it high, this patch starts at the x of level 14's animal on
    // the map's bottom edge, or at the map's left end if that animal is missing.
    bubbles->launchEffectOnScreenWithSize({visibleSize.width, 0.25f * visibleSize.height});
    bubbles->setAnchorPoint({0, 0});
    const AnimalAnimation* underWater = animalForLevel(kBubblesAnimal);
    bubbles->setPosition(underWater ? underWater->position().x : 0.0f, 0);
    mapView_->addChild(bubbles, kEffectsZOrder);
}

// --- leaving ---------------------------------------------------------------------

void GameScenePolar::preloadLevel(int level) { Resources::preloadResourcesForLevelPolar(level); }

void GameScenePolar::openLevelScene(int level) { leaveForLevel(LevelScenePolar::createScene(level)); }

void GameScenePolar::goToMainMenu() { leaveForMenu(); }

// --- restart -----------------------------------------------------------------------

void GameScenePolar::reloadScene() {
    // The shell brings up the map by its own road, so the function returns here and does not start
    // a second change of scene.
    if (AppShell* shell = AppShell::shared()) {
        shell->showGameScenePolar();
        return;
    }
    // Without the shell (a scene on its own), the same road: preload, a fresh map.
    Resources::preloadResourcesForGameScenePolar();
    fadeTo(createScene());
}

#include "worlds/GameSceneAfrican.h"

#include <cmath>
#include <string>

#include "animals/AnimalAnimation.h"
#include "app/AppShell.h"
#include "app/Defaults.h"
#include "effects/FlowersSprite.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/ui/ScrollView.h"
#include "levels/LevelSceneAfrican.h"
#include "popups/CongratsPopup.h"
#include "popups/RestartAlert.h"
#include "progress/GameProgressInfo.h"
#include "worlds/DoneAnimalScale.h"
#include "worlds/Resources.h"
#include "worlds/WorldMapAnimals.h"

namespace {

constexpr float kSceneFadeSeconds = 1.0f;
constexpr int kLevels = 16;

// Where each animal's feet stand on the map, and how high its marker floats.
struct LevelPlace {
    float x;
    float y;
    float markerY;
};
constexpr LevelPlace kPlaces[kLevels] = {
    {620, 420, 800},   {1660, 80, 480},   {2300, 400, 1250}, {2820, 180, 550},
    {3200, 450, 920},  {4240, 15, 500},   {4800, 250, 800},  {5650, 550, 880},
    {6080, 50, 600},   {6850, 200, 500},  {7750, 250, 800},  {8850, 20, 560},
    {9400, 400, 900},  {10100, 100, 480}, {10500, 300, 840}, {11600, 400, 900},
};

bool isPlace(int level) { return level >= 1 && level <= kLevels; }

constexpr float kFrontScale = 1.11f;
constexpr float kMiddleScale = 1.25f;
constexpr int kFrontZ = 2;
constexpr int kMiddleZ = 1;
constexpr int kDistantZ = 0;
// The middle hills hang this far below the top edge.
constexpr float kMiddleDrop = 10.0f;
// The far hill, nearly still.
constexpr float kDistantRatio = 0.05f;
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

constexpr const char* kBookRevealKey = "animateBookButtonIfNeeded";

std::string number(int n) { return Defaults::convert_to_string(n); }

// Pieces "<prefix>1.png", "<prefix>2.png", ... scaled and anchored alike.
std::vector<engine::Sprite*> pieces(const std::string& prefix, int count, float scale, engine::Vec2 anchor) {
    std::vector<engine::Sprite*> out;
    for (int k = 1; k <= count; ++k) {
        if (engine::Sprite* piece = engine::Sprite::create(prefix + number(k) + ".png")) {
            piece->setScale(scale);
            piece->setAnchorPoint(anchor);
            out.push_back(piece);
        }
    }
    return out;
}

float totalWidth(const std::vector<engine::Sprite*>& row) {
    float width = 0;
    for (const engine::Sprite* piece : row) width += piece->boundingBox().size.width;
    return width;
}

// A map no wider than the screen never scrolls: its layers then simply move with it.
float layerRatio(float layerWidth, float mapWidth, float viewWidth) {
    const float travel = mapWidth - viewWidth;
    return travel > 0 ? (layerWidth - viewWidth) / travel : 1.0f;
}

void layLeftToRight(engine::ParallaxNode* parallax, const std::vector<engine::Sprite*>& row, int z, float ratio,
                    float y) {
    float x = 0;
    for (engine::Sprite* piece : row) {
        parallax->addChild(piece, z, {ratio, 1.0f}, {x, y});
        x += piece->boundingBox().size.width;
    }
}

void fadeTo(engine::Scene* scene) {
    if (scene) engine::Director::shared().replaceSceneWithFade(scene, kSceneFadeSeconds, engine::Rgb::black());
}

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

GameSceneAfrican::~GameSceneAfrican() {
    // Built but never on the stage: the listener is still registered.
    removeRestartListener();
}

bool GameSceneAfrican::init() {
    if (!GameScene::init()) return false;
    initialSetup();
    progressInfo = GameProgressInfo::getSharedGameInfo(kWorldId);

    mapView_ = parallaxBG();
    addChild(mapView_);
    setupMenu();
    setupAnimals();
    setupFlowers();

    setupBookButton([this](engine::MenuItem* item) {
        menuItemTapped(item, engine::Call::create([this] { goToBookScene(kWorldId); }), true);
    });
    if (bookButton && topMenu) topMenu->addChild(bookButton);

    // A map built but beaten to the stage by a later scene change stays out of it.
    restartListener_ = engine::CustomEventListener::create(kRestartEvent, [this](engine::CustomEvent*) {
        if (isRunning()) restartGame();
    });
    engine::Director::shared().eventDispatcher().addWithPriority(restartListener_.get(), 1);
    return true;
}

void GameSceneAfrican::onEnter() {
    GameScene::onEnter();
    engine::Director::shared().purgeCachedData();
}

void GameSceneAfrican::onExit() {
    animals_.clear();
    removeRestartListener();
    removeAllChildren();
    mapView_ = nullptr;
    backdrop_ = nullptr;
    GameScene::onExit();
}

void GameSceneAfrican::removeRestartListener() {
    if (!restartListener_) return;
    if (engine::Director* director = engine::Director::existing()) director->eventDispatcher().remove(restartListener_.get());
    restartListener_.reset();
}

// Other scenes point the shared store at their own world; ask for ours each time.
GameProgressInfo* GameSceneAfrican::store() const { return GameProgressInfo::getSharedGameInfo(kWorldId); }

// --- the landscape -------------------------------------------------------------

engine::Size GameSceneAfrican::mapImageSize() { return {12382, 1536}; }

engine::ScrollView* GameSceneAfrican::parallaxBG() {
    const float viewWidth = visibleSize.width;
    const float viewHeight = visibleSize.height;

    engine::ScrollView* view = engine::ScrollView::create();
    view->setPosition(visibleOrigin);
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setBounceEnabled(false);
    view->setSwallowTouches(false);
    view->setTouchEnabled(true);

    const auto front = pieces("african/map/savannah-map3-", 4, kFrontScale, {0, 0});
    const auto middle = pieces("african/map/savannah-map2-", 3, kMiddleScale, {0, 1});
    mapWidth_ = totalWidth(front);

    engine::ParallaxNode* parallax = engine::ParallaxNode::create();
    layLeftToRight(parallax, front, kFrontZ, 1.0f, 0);
    layLeftToRight(parallax, middle, kMiddleZ, layerRatio(totalWidth(middle), mapWidth_, viewWidth),
                   viewHeight - kMiddleDrop);
    if (engine::Sprite* distant = engine::Sprite::create("african/map/savannah-map5.png")) {
        parallax->addChild(distant, kDistantZ, {kDistantRatio, 1.0f}, {kDistantX * viewWidth, kDistantY * viewHeight});
    }
    addBackdrop();
    view->addChild(parallax, kParallaxZOrder);

    view->setContentSize({viewWidth, viewHeight});
    view->setInnerContainerSize({mapWidth_, viewHeight});
    view->setInnerPosition({progressInfo ? progressInfo->getMapOffset() : 0.0f, 0});
    parallax->updateChildPositions();

    if (engine::Sprite* bush = engine::Sprite::create(kForegroundPicture)) {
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
    while (static_cast<float>(x) < visibleSize.width) {
        engine::Sprite* tile = engine::Sprite::createWithTexture(backdrop_->texture());
        const float width = tile ? tile->boundingBox().size.width : 0.0f;
        if (width < 1.0f) break;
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

float GameSceneAfrican::animalScale(int level) { return DoneAnimalScale::forAnimal(level + kFirstAnimalId - 1); }

// --- animals and markers -------------------------------------------------------

void GameSceneAfrican::setupAnimals() {
    GameProgressInfo* info = store();
    const int levels = GameProgressInfo::levelCount(kWorldId);
    for (int level = 1; level <= levels; ++level) {
        const int state = info->getLevelState(level);
        const int shown = info->getShownLevelState(level);
        const bool done = state == GameProgressInfo::kDone;

        AnimalAnimation* animal = AnimalAnimation::createWithAnimalId(level + kFirstAnimalId - 1, state);
        if (!animal) continue;
        animal->setAnchorPoint({0.5f, 0});  // standing on its feet
        animal->setPosition(animalPosition(level));
        animal->setTag(level);
        if (done) animal->setScale(animalScale(level));
        mapView_->addChild(animal, kAnimalZOrder);
        animals_.emplace_back(animal);

        if (done && (shown == 2 || shown == 3)) revealLater(level);
        if (level == levels && done && shown == GameProgressInfo::kOpen) showCongratsPopup();

        if (done) stirNowAndThen(level);
        addMarker(level, state, animal->position().x);
        if (state == GameProgressInfo::kOpen) scrollToLevelItem(animal);

        if (level == levels && done && topMenu) {
            if (engine::MenuItemImage* restart = setupResetGameButton([this](engine::MenuItem*) { showRestartAlert(); }))
                topMenu->addChild(restart);
        }
    }
    // This visit's states: the next visit reveals only what changed since.
    info->saveMapInit(info->getMap());
}

// Solved since the last visit: the animal comes alive once, and the book
// button tells about the new photo.
void GameSceneAfrican::revealLater(int level) {
    runAction(engine::Sequence::create({
        engine::Delay::create(kRevealDelay),
        engine::Call::create([this, level] { showAnimalAnimation(animalForLevel(level)); }),
    }));
    scheduleOnce([this](float dt) { animateBookButtonIfNeeded(dt); }, kRevealDelay, kBookRevealKey);
}

// Every solved animal stirs at a pace of its own, 2.0-6.0 s.
void GameSceneAfrican::stirNowAndThen(int level) {
    const float every = static_cast<float>(engine::randomInt(20, 60)) / 10.0f;
    runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::Delay::create(every),
        engine::Call::create([this, level] { showRandomAnimation(animalForLevel(level)); }),
    })));
}

void GameSceneAfrican::addMarker(int level, int state, float x) {
    const engine::Vec2 at{x, arrowPositionY(level)};
    auto onTouch = [this](engine::Button* sender, engine::TouchEventType type) { arrowAction(sender, type); };
    engine::Node* marker = nullptr;
    if (state == GameProgressInfo::kDone) {
        marker = WorldMapAnimals::markerButton("ui/star-on1.png", level, at, onTouch);
    } else if (state == GameProgressInfo::kOpen) {
        engine::Button* arrow = WorldMapAnimals::markerButton("ui/arrow.png", level, at, onTouch);
        // Stretch and rise take different times, so they drift in and out of step.
        WorldMapAnimals::bounce(arrow, kArrowStretchSeconds, kArrowRiseSeconds);
        marker = arrow;
    } else if (state == GameProgressInfo::kLocked) {
        marker = WorldMapAnimals::markerStar("ui/star1.png", level, at);
    }
    if (marker) mapView_->addChild(marker, kMarkerZOrder);
}

AnimalAnimation* GameSceneAfrican::animalForLevel(int level) const {
    if (level < 1 || static_cast<std::size_t>(level) > animals_.size()) return nullptr;
    return animals_[level - 1].get();
}

void GameSceneAfrican::setupFlowers() {
    FlowersSprite* flowers = FlowersSprite::create();
    if (!flowers || !mapView_) return;
    flowers->launchEffectOnScreenWithSize({mapImageSize().width - 0.5f * visibleSize.width, visibleSize.height});
    flowers->setAnchorPoint({0, 0});
    flowers->setPosition(0, 0);
    mapView_->addChild(flowers, kFlowersZOrder);
}

// --- view and animations -------------------------------------------------------

bool GameSceneAfrican::isLevelItemVisible(AnimalAnimation* animal) const {
    return WorldMapAnimals::isVisible(animal, mapView_, visibleSize.width);
}

void GameSceneAfrican::scrollToLevelItem(AnimalAnimation* animal) {
    if (!animal || !mapView_ || isLevelItemVisible(animal)) return;
    const float offset = WorldMapAnimals::offsetShowing(animal, visibleSize.width);
    mapView_->setInnerPosition({offset, 0});
    store()->saveMapOffset(offset);
}

void GameSceneAfrican::showAnimalAnimation(AnimalAnimation* animal) {
    if (animal) animal->runLongAnimation();
}

void GameSceneAfrican::showRandomAnimation(AnimalAnimation* animal) {
    if (isLevelItemVisible(animal)) WorldMapAnimals::actRandomly(animal);
}

// --- touches ---------------------------------------------------------------------

bool GameSceneAfrican::onTouchBegan(engine::Touch* touch, engine::Event*) {
    touchStart_ = touch->location();
    return true;
}

void GameSceneAfrican::onTouchMoved(engine::Touch*, engine::Event*) {}

void GameSceneAfrican::onTouchCancelled(engine::Touch*, engine::Event*) {}

void GameSceneAfrican::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 end = touch->location();
    if (!WorldMapAnimals::isTap(touchStart_, end)) return;
    AnimalAnimation* tapped = WorldMapAnimals::animalAt(animals_, mapView_, end);
    if (!tapped) return;
    const int level = tapped->tag();
    const int state = store()->getLevelState(level);
    if (state < GameProgressInfo::kOpen || state > GameProgressInfo::kDone) return;
    playClick();
    goToLevel(level);
}

void GameSceneAfrican::arrowAction(engine::Button* sender, engine::TouchEventType type) {
    if (sender && type == engine::TouchEventType::Ended) goToLevel(sender->tag());
}

// --- leaving ---------------------------------------------------------------------

void GameSceneAfrican::goToLevel(int level) {
    // One way out: a second tap behind the loading screen is dropped.
    if (loadingShown) return;
    showLoading(kWorldId);
    runAction(engine::Sequence::create({
        engine::Delay::create(kLevelLoadingSeconds),
        engine::Call::create([this, level] {
            preloadLevel(level);
            openLevelScene(level);
        }),
    }));
}

void GameSceneAfrican::preloadLevel(int level) { Resources::preloadResourcesForLevelAfrican(level); }

void GameSceneAfrican::openLevelScene(int level) {
    engine::Scene* scene = LevelSceneAfrican::createScene(level);
    if (mapView_) store()->saveMapOffset(mapView_->innerPosition().x);
    fadeTo(scene);
}

void GameSceneAfrican::goToMainMenu() {
    showLoading(kWorldId);
    runAction(engine::Sequence::create({
        engine::Delay::create(kMenuLoadingSeconds),
        engine::Call::create([this] { openGameMenu(); }),
    }));
}

// --- completion and restart --------------------------------------------------------

void GameSceneAfrican::showCongratsPopup() { addPopup(CongratsPopup::create(kWorldId)); }

void GameSceneAfrican::showRestartAlert() { addPopup(RestartAlert::create()); }

void GameSceneAfrican::addPopup(engine::Node* popup) {
    if (!popup) return;
    popup->setPosition(visibleOrigin);
    addChild(popup, kPopupZOrder);
}

void GameSceneAfrican::restartGame() {
    store()->resetGameProgress();
    reloadScene();
}

void GameSceneAfrican::reloadScene() {
    if (AppShell* shell = AppShell::shared()) {
        shell->showGameSceneAfrican();
        return;
    }
    // A map on its own (no shell): the same road, preload and a fresh map.
    Resources::preloadResourcesForGameSceneAfrican();
    fadeTo(createScene());
}

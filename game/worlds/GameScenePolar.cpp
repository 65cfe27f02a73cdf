#include "worlds/GameScenePolar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "animals/AnimalAnimation.h"
#include "app/AppShell.h"
#include "app/Defaults.h"
#include "effects/BubblesSprite.h"
#include "effects/ChristmasDecoration.h"
#include "effects/SnowSprite.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "levels/LevelScenePolar.h"
#include "popups/CongratsPopup.h"
#include "popups/RestartAlert.h"
#include "progress/GameProgressInfo.h"
#include "worlds/DoneAnimalScale.h"
#include "worlds/Resources.h"

namespace {

constexpr float kSceneFadeSeconds = 1.0f;

// Where each animal stands on the drawn map, and how high its marker floats.
struct LevelPlace {
    float x;
    float y;
    float markerY;
};
constexpr LevelPlace kPlaces[20] = {
    {265, 270, 720},  {580, 131, 550},  {690, 450, 1200}, {940, 255, 650},  {1300, 242, 720},
    {1700, 120, 350}, {1900, 350, 920}, {2120, 120, 430}, {2300, 400, 1100}, {2500, 230, 700},
    {2880, 270, 700}, {3110, 130, 390}, {3310, 160, 490}, {3470, 300, 730}, {3710, 130, 400},
    {4070, 170, 480}, {4150, 400, 980}, {4580, 125, 540}, {5200, 150, 550}, {5800, 250, 900},
};

bool isPlace(int level) { return level >= 1 && level <= 20; }

// The three layers of the landscape, front to back.
constexpr float kFrontScale = 1.11f;
constexpr float kMiddleScale = 1.25f;
constexpr float kBackScale = 1.43f;
constexpr int kFrontZ = 2;
constexpr int kMiddleZ = 1;
constexpr int kBackZ = -1;

constexpr float kHatFromRight = 765.0f;
constexpr float kDecorationsY = 500.0f;
constexpr float kTreeX = 2720.0f;

constexpr float kArrowSquash = 0.9f;
constexpr float kArrowSeconds = 0.31f;
constexpr float kArrowRise = 30.0f;
constexpr float kArrowEaseRate = 2.0f;

constexpr int kBubblesAnimal = 14;

constexpr const char* kBookRevealKey = "animateBookButtonIfNeeded";

std::string number(int n) { return Defaults::convert_to_string(n); }

std::vector<engine::Sprite*> layerPieces(const std::string& prefix, int count, float scale, engine::Vec2 anchor) {
    std::vector<engine::Sprite*> pieces;
    for (int k = 1; k <= count; ++k) {
        engine::Sprite* piece = engine::Sprite::create(prefix + number(k) + ".png");
        if (!piece) continue;
        piece->setScale(scale);
        piece->setAnchorPoint(anchor);
        pieces.push_back(piece);
    }
    return pieces;
}

float widthOf(const std::vector<engine::Sprite*>& pieces) {
    float width = 0;
    for (const engine::Sprite* piece : pieces) width += piece->boundingBox().size.width;
    return width;
}

// The rate that brings a layer of `layerWidth` to the screen's right edge
// just as the map of `mapWidth` reaches its end. A map no wider than the
// screen never scrolls: the layer then simply moves with it.
float ratioFor(float layerWidth, float mapWidth, float viewWidth) {
    const float travel = mapWidth - viewWidth;
    if (travel <= 0) return 1.0f;
    return (layerWidth - viewWidth) / travel;
}

// Pieces laid left to right from x = 0, at height `y`.
void addLayer(engine::ParallaxNode* parallax, const std::vector<engine::Sprite*>& pieces, int z, float ratio,
              float y) {
    float x = 0;
    for (engine::Sprite* piece : pieces) {
        parallax->addChild(piece, z, {ratio, 1.0f}, {x, y});
        x += piece->boundingBox().size.width;
    }
}

void replaceWithFade(engine::Scene* scene) {
    if (scene) engine::Director::shared().replaceSceneWithFade(scene, kSceneFadeSeconds, engine::Rgb::black());
}

}  // namespace

engine::Scene* GameScenePolar::createScene() {
    GameScenePolar* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    return scene;
}

GameScenePolar* GameScenePolar::create() {
    return engine::makeAutoreleased<GameScenePolar>([](GameScenePolar& map) { return map.init(); });
}

GameScenePolar::~GameScenePolar() {
    // A map that was built but never went on the stage still has its listener.
    removeRestartListener();
}

bool GameScenePolar::init() {
    if (!GameScene::init()) return false;
    initialSetup();
    progressInfo = GameProgressInfo::getSharedGameInfo(kWorldId);

    mapView_ = parallaxBG();
    addChild(mapView_);

    setupMenu();
    setupAnimals();
    setupSnow();
    setupBubbles();

    // Only the map on the stage restarts: one built but never shown (a scene
    // change that lost to a later one) stays out of it.
    restartListener_ = engine::CustomEventListener::create(kRestartEvent, [this](engine::CustomEvent*) {
        if (isRunning()) restartGame();
    });
    engine::Director::shared().eventDispatcher().addWithPriority(restartListener_.get(), 1);

    setupBookButton([this](engine::MenuItem* item) {
        menuItemTapped(item, engine::Call::create([this] { goToBookScene(kWorldId); }), true);
    });
    if (bookButton && topMenu) topMenu->addChild(bookButton);
    return true;
}

void GameScenePolar::onEnter() {
    GameScene::onEnter();
    engine::Director::shared().purgeCachedData();
}

void GameScenePolar::onExit() {
    GameScene::onExit();
    mapView_ = nullptr;
    animals_.clear();
    removeRestartListener();
    removeAllChildren();
}

void GameScenePolar::removeRestartListener() {
    if (!restartListener_) return;
    if (engine::Director* director = engine::Director::existing()) director->eventDispatcher().remove(restartListener_.get());
    restartListener_.reset();
}

GameProgressInfo* GameScenePolar::store() const { return GameProgressInfo::getSharedGameInfo(kWorldId); }

// --- the landscape -------------------------------------------------------------

engine::Size GameScenePolar::mapImageSize() { return {6193, 768}; }

engine::ScrollView* GameScenePolar::parallaxBG() {
    const float viewWidth = visibleSize.width;
    const float viewHeight = visibleSize.height;

    engine::ScrollView* view = engine::ScrollView::create();
    view->setPosition(visibleOrigin);
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setBounceEnabled(false);
    view->setSwallowTouches(false);
    view->setTouchEnabled(true);

    const auto front = layerPieces("polar/map/map-bcg3-", 3, kFrontScale, {0, 0});
    const auto middle = layerPieces("polar/map/map-bcg2-", 3, kMiddleScale, {0, 0});
    const auto back = layerPieces("polar/map/map-bcg1-", 2, kBackScale, {0, 1});
    mapWidth_ = widthOf(front);

    engine::ParallaxNode* parallax = engine::ParallaxNode::create();
    addLayer(parallax, front, kFrontZ, 1.0f, 0);
    addLayer(parallax, middle, kMiddleZ, ratioFor(widthOf(middle), mapWidth_, viewWidth), 0);
    // The far hills hang from the top edge of the view.
    addLayer(parallax, back, kBackZ, ratioFor(widthOf(back), mapWidth_, viewWidth), viewHeight);
    view->addChild(parallax, kBackgroundZOrder);

    if (engine::Sprite* hat = engine::Sprite::create("polar/effects/hat.png")) {
        hat->setPosition(mapWidth_ - kHatFromRight, kDecorationsY);
        view->addChild(hat, kBackgroundZOrder);
    }
    if (ChristmasDecoration* tree = ChristmasDecoration::create()) {
        tree->setPosition(kTreeX, kDecorationsY);
        view->addChild(tree, kBackgroundZOrder);
    }

    view->setContentSize({viewWidth, viewHeight});
    view->setInnerContainerSize({mapWidth_, viewHeight});
    view->setInnerPosition({progressInfo ? progressInfo->getMapOffset() : 0.0f, 0});
    parallax->updateChildPositions();
    return view;
}

float GameScenePolar::itemOffsetX(float x) const {
    const float width = mapView_ ? mapView_->innerContainerSize().width : 0.0f;
    return x * width / mapImageSize().width;
}

float GameScenePolar::itemOffsetY(float y) const {
    const float height = mapView_ ? mapView_->innerContainerSize().height : 0.0f;
    return y * height / mapImageSize().height;
}

engine::Vec2 GameScenePolar::animalPosition(int level) const {
    if (!isPlace(level)) return {0, 0};
    const LevelPlace& place = kPlaces[level - 1];
    return {itemOffsetX(place.x), itemOffsetY(place.y)};
}

float GameScenePolar::arrowPositionY(int level) {
    if (!isPlace(level)) return 0;
    return kPlaces[level - 1].markerY;
}

// --- animals and markers -------------------------------------------------------

void GameScenePolar::setupAnimals() {
    GameProgressInfo* info = store();
    const int levels = GameProgressInfo::levelCount(kWorldId);
    for (int level = 1; level <= levels; ++level) {
        const int state = info->getLevelState(level);
        const int shown = info->getShownLevelState(level);

        AnimalAnimation* animal = AnimalAnimation::createWithAnimalId(level, state);
        if (!animal) continue;
        animal->setTag(level);
        animal->setPosition(animalPosition(level));
        if (state == GameProgressInfo::kDone) animal->setScale(DoneAnimalScale::forAnimal(level));
        mapView_->addChild(animal, kAnimalZOrder);
        animals_.emplace_back(animal);

        const bool done = state == GameProgressInfo::kDone;
        if (done && (shown == 2 || shown == 3)) {
            // Solved since the last visit: it comes alive once, and the book
            // button tells about the new photo.
            runAction(engine::Sequence::create({
                engine::Delay::create(kRevealDelay),
                engine::Call::create([this, level] {
                    if (AnimalAnimation* a = animalForLevel(level)) showAnimalAnimation(a);
                }),
            }));
            scheduleOnce([this](float dt) { animateBookButtonIfNeeded(dt); }, kRevealDelay, kBookRevealKey);
        }
        if (level == levels && done && shown == GameProgressInfo::kOpen) showCongratsPopup();

        addMarker(level, state, animal->position());
        if (state == GameProgressInfo::kDone) {
            // Every solved animal stirs now and then at a pace of its own.
            const float every = static_cast<float>(engine::randomInt(20, 60)) / 10.0f;
            runAction(engine::RepeatForever::create(engine::Sequence::create({
                engine::Delay::create(every),
                engine::Call::create([this, level] {
                    if (AnimalAnimation* a = animalForLevel(level)) showRandomAnimation(a);
                }),
            })));
        } else if (state == GameProgressInfo::kOpen) {
            scrollToLevelItem(animal);
        }

        if (level == levels && done && topMenu) {
            if (engine::MenuItemImage* restart = setupResetGameButton([this](engine::MenuItem*) { showRestartAlert(); }))
                topMenu->addChild(restart);
        }
    }
    // What the map showed this time; the next visit compares with it.
    info->saveMapInit(info->getMap());
}

void GameScenePolar::addMarker(int level, int state, engine::Vec2 animalAt) {
    const engine::Vec2 at{animalAt.x, arrowPositionY(level)};
    if (state == GameProgressInfo::kDone) {
        engine::Button* star = engine::Button::create("ui/star-on.png", "ui/star-on.png", "ui/star-on.png");
        if (!star) return;
        star->setTag(level);
        star->setTouchHandler([this](engine::Button* sender, engine::TouchEventType type) { arrowAction(sender, type); });
        star->setAnchorPoint({0.5f, 0});
        star->setPosition(at);
        mapView_->addChild(star, kMarkerZOrder);
    } else if (state == GameProgressInfo::kOpen) {
        engine::Button* arrow = engine::Button::create("ui/arrow.png", "ui/arrow.png", "ui/arrow.png");
        if (!arrow) return;
        arrow->setTag(level);
        arrow->setTouchHandler([this](engine::Button* sender, engine::TouchEventType type) { arrowAction(sender, type); });
        arrow->setAnchorPoint({0.5f, 0});
        arrow->setPosition(at);
        arrow->setScale(1.0f, kArrowSquash);
        mapView_->addChild(arrow, kMarkerZOrder);

        // It stretches to full height and squashes again while it hops 30 points.
        engine::EaseIn* squash =
            engine::EaseIn::create(engine::ScaleBy::create(kArrowSeconds, 1.0f, kArrowSquash), kArrowEaseRate);
        arrow->runAction(engine::RepeatForever::create(engine::Sequence::create({squash->reverse(), squash})));
        engine::EaseOut* rise = engine::EaseOut::create(engine::MoveBy::create(kArrowSeconds, {0, kArrowRise}), kArrowEaseRate);
        arrow->runAction(engine::RepeatForever::create(engine::Sequence::create({rise, rise->reverse()})));
    } else if (state == GameProgressInfo::kLocked) {
        engine::Sprite* star = engine::Sprite::create("ui/star.png");
        if (!star) return;
        star->setTag(level);
        star->setAnchorPoint({0.5f, 0});
        star->setPosition(at);
        mapView_->addChild(star, kMarkerZOrder);
    }
}

AnimalAnimation* GameScenePolar::animalForLevel(int level) const {
    if (level < 1 || static_cast<std::size_t>(level) > animals_.size()) return nullptr;
    return animals_[level - 1].get();
}

// --- snow and bubbles ----------------------------------------------------------

void GameScenePolar::setupSnow() {
    SnowSprite* snow = SnowSprite::create();
    if (!snow || !mapView_) return;
    snow->launchEffectOnScreenWithSize({mapWidth_, 0.75f * visibleSize.height});
    mapView_->addChild(snow, kEffectsZOrder);
}

void GameScenePolar::setupBubbles() {
    BubblesSprite* bubbles = BubblesSprite::create();
    if (!bubbles || !mapView_) return;
    bubbles->launchEffectOnScreenWithSize({visibleSize.width, 0.25f * visibleSize.height});
    bubbles->setAnchorPoint({0, 0});
    const AnimalAnimation* underWater = animalForLevel(kBubblesAnimal);
    bubbles->setPosition(underWater ? underWater->position().x : 0.0f, 0);
    mapView_->addChild(bubbles, kEffectsZOrder);
}

// --- view and animations -------------------------------------------------------

bool GameScenePolar::isLevelItemVisible(AnimalAnimation* animal) const {
    if (!animal || !mapView_) return false;
    const float testX = animal->position().x + animal->getOverallFrame().size.width * 0.5f;
    const float scrolled = mapView_->innerPosition().x;
    return -scrolled <= testX && testX <= visibleSize.width - scrolled;
}

void GameScenePolar::scrollToLevelItem(AnimalAnimation* animal) {
    if (!animal || !mapView_ || isLevelItemVisible(animal)) return;
    const float offset = 0.75f * visibleSize.width - animal->position().x;
    mapView_->setInnerPosition({offset, 0});
    store()->saveMapOffset(offset);
}

void GameScenePolar::showAnimalAnimation(AnimalAnimation* animal) {
    if (animal) animal->runLongAnimation();
}

void GameScenePolar::showRandomAnimation(AnimalAnimation* animal) {
    if (!animal || !isLevelItemVisible(animal)) return;
    if (engine::randomInt(1, 8) == 1) {
        animal->runLongAnimation();
    } else {
        animal->runShortAnimation();
    }
}

// --- touches ---------------------------------------------------------------------

bool GameScenePolar::onTouchBegan(engine::Touch* touch, engine::Event*) {
    touchStart_ = touch->location();
    return true;
}

void GameScenePolar::onTouchMoved(engine::Touch*, engine::Event*) {}

void GameScenePolar::onTouchCancelled(engine::Touch*, engine::Event*) {}

void GameScenePolar::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 end = touch->location();
    const float dx = end.x - touchStart_.x;
    const float dy = end.y - touchStart_.y;
    if (std::sqrt(dx * dx + dy * dy) > kTapTolerance) return;  // the map was dragged
    if (!mapView_) return;

    // Of overlapping animals the later one, the higher level, wins.
    const engine::Transform2D toScreen = mapView_->innerContainer()->nodeToWorldTransform();
    AnimalAnimation* tapped = nullptr;
    for (const auto& animal : animals_) {
        if (toScreen.applyToRect(animal->getOverallFrame()).contains(end)) tapped = animal.get();
    }
    if (!tapped) return;
    const int level = tapped->tag();
    const int state = store()->getLevelState(level);
    if (state >= GameProgressInfo::kOpen && state <= GameProgressInfo::kDone) {
        playClick();
        goToLevel(level);
    }
}

void GameScenePolar::arrowAction(engine::Button* sender, engine::TouchEventType type) {
    if (sender && type == engine::TouchEventType::Ended) goToLevel(sender->tag());
}

// --- leaving ---------------------------------------------------------------------

void GameScenePolar::goToLevel(int level) {
    // One scene change at a time: a second tap behind the loading screen is dropped.
    if (loadingShown) return;
    runAction(engine::Sequence::create({
        engine::Call::create([this] { showLoading(kWorldId); }),
        engine::Delay::create(kLevelLoadingSeconds),
        engine::Call::create([this, level] { preloadLevel(level); }),
        engine::Call::create([this, level] { openLevelScene(level); }),
    }));
}

void GameScenePolar::preloadLevel(int level) { Resources::preloadResourcesForLevelPolar(level); }

void GameScenePolar::openLevelScene(int level) {
    engine::Scene* scene = LevelScenePolar::createScene(level);
    if (mapView_) store()->saveMapOffset(mapView_->innerPosition().x);
    replaceWithFade(scene);
}

void GameScenePolar::goToMainMenu() {
    runAction(engine::Sequence::create({
        engine::Call::create([this] { showLoading(kWorldId); }),
        engine::Delay::create(kMenuLoadingSeconds),
        engine::Call::create([this] { openGameMenu(); }),
    }));
}

// --- completion and restart --------------------------------------------------------

void GameScenePolar::showCongratsPopup() {
    if (CongratsPopup* popup = CongratsPopup::create(kWorldId)) {
        popup->setPosition(visibleOrigin);
        addChild(popup, kPopupZOrder);
    }
}

void GameScenePolar::showRestartAlert() {
    if (RestartAlert* alert = RestartAlert::create()) {
        alert->setPosition(visibleOrigin);
        addChild(alert, kPopupZOrder);
    }
}

void GameScenePolar::restartGame() {
    store()->resetGameProgress();
    reloadScene();
}

void GameScenePolar::reloadScene() {
    if (AppShell* shell = AppShell::shared()) {
        shell->showGameScenePolar();
        return;
    }
    // Without the shell (a scene on its own), the same road: preload, a fresh map.
    Resources::preloadResourcesForGameScenePolar();
    replaceWithFade(createScene());
}

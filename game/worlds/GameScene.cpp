/*
 * Runs a world map from its set-up to its way out. A derived map calls initWorld, builds its menu
 * and map view, and lets setupLevelAnimals compare each level's state with the one shown on the
 * last visit to place animals, markers and reveals. Taps on animals and markers meet in goToLevel,
 * while the book and the menu have roads of their own. The ways out share isLeaving, which lets
 * one scene change start at a time, and hand over through fadeTo. Behind a loading screen
 * forgetContent empties the map early, so late callbacks look animals up by level and hold a
 * reference to the map.
 */
#include "worlds/GameScene.h"

#include <vector>

#include "animals/AnimalAnimation.h"
#include "book/BookScene.h"
#include "common/Sounds.h"
#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/resources/TextureCache.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/ResourcePackages.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "popups/CongratsPopup.h"
#include "popups/RestartAlert.h"
#include "progress/BookProgressInfo.h"
#include "progress/GameProgressInfo.h"
#include "scenes/GameMenu.h"
#include "worlds/Resources.h"
#include "worlds/WorldMapAnimals.h"

namespace {

constexpr float kSceneFadeSeconds = 1.0f;
constexpr float kPagesDelay = 0.5f;
constexpr float kBookSoundDelay = 0.5f;  // after the pages start: 1.0 s in all
constexpr const char* kBookRevealKey = "animateBookButtonIfNeeded";

// The page turn, built once and kept in the shared cache until the menu empties it.
engine::Animation* bookAnimation() {
    engine::AnimationCache& cache = engine::AnimationCache::shared();
    if (engine::Animation* cached = cache.find(GameScene::kBookAnimation)) return cached;
    // Nine frames of 0.1 s last 0.9 s; a picture listed twice in a row stays for 0.2 s. The turn
    // starts and ends on 07, the picture the button already shows while the book holds a new
    // photo, so there is no jump at either end.
    const std::vector<std::string> frames = {
        "ui/book/07.png", "ui/book/02.png", "ui/book/03.png", "ui/book/04.png", "ui/book/05.png",
        "ui/book/06.png", "ui/book/06.png", "ui/book/07.png", "ui/book/07.png",
    };
    engine::Animation* animation = engine::Animation::createWithFiles(frames, GameScene::kBookFrameSeconds, false);
    cache.add(animation, GameScene::kBookAnimation);
    return animation;
}

}  // namespace

GameScene* GameScene::create() {
    return engine::makeAutoreleased<GameScene>([](GameScene& scene) { return scene.init(); });
}

bool GameScene::init() { return TouchScene::init(); }

void GameScene::onEnter() { TouchScene::onEnter(); }

GameScene::GameScene() = default;

GameScene::~GameScene() {
    // A map that was built but never went on the stage still has its listener.
    removeRestartListener();
}

std::vector<std::string> GameScene::loadingPicturesAhead() const {
    // An id without a world gives an empty list, so nothing is asked for ahead.
    const WorldInfo* world = WorldInfo::find(worldId_);
    return world ? std::vector<std::string>{world->loadingPicture} : std::vector<std::string>{};
}

void GameScene::forgetContent() {
    // The map comes back where the child left it, once the level opens.
    if (mapView_) offsetAtLeaving_ = mapView_->innerPosition().x;
    // The list holds references of its own, so removing the children alone would not free the
    // animals.
    animals_.clear();
    removeRestartListener();
    mapView_ = nullptr;
    topMenu = nullptr;
    bookButton = nullptr;
    TouchScene::forgetContent();
}

void GameScene::initialSetup() {
    TouchScene::initialSetup();
    BookProgressInfo::getInstance()->setupBook();
}

void GameScene::androidBackAction(engine::KeyCode keyCode, engine::Event*) {
    if (keyCode == engine::KeyCode::Back && !isLeaving()) goToMainMenu();
}

// The base stays where it is: without an override the back key has no effect on a map.
void GameScene::goToMainMenu() {}

void GameScene::setupMenu() {
    topMenu = setupCloseAndVolumeMenu([this] { openGameMenu(); });
    if (topMenu) addChild(topMenu, kTopMenuZOrder);
}

void GameScene::setupBookButton(engine::MenuItem::Callback callback) {
    // The state is read once, here; the picture does not follow a later change of the book. Both
    // looks of the item use the same picture, each with its own sprite.
    const char* picture = BookProgressInfo::getInstance()->getNewState() ? kNewPhotoBookPicture : kBookPicture;
    bookButton = engine::MenuItemSprite::create(engine::Sprite::create(picture), engine::Sprite::create(picture),
                                                std::move(callback));
    if (!bookButton) return;
    const engine::Size size = bookButton->boundingBox().size;
    // Half the size plus 50 on each axis: with the origin at 0,0 an item of 200 by 160 goes to
    // 150,130.
    bookButton->setPosition(visibleOrigin.x + size.width * 0.5f + 50, visibleOrigin.y + size.height * 0.5f + 50);
}

engine::MenuItemImage* GameScene::setupResetGameButton(engine::MenuItem::Callback callback) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(kRestartPicture, kRestartPicture, std::move(callback));
    if (!item) return nullptr;
    const engine::Size size = item->boundingBox().size;
    // Measured back from the top right: an item of 90 by 90 on a visible area of 1000 by 600 goes
    // to x 1000 - (90 + 60) = 850 and y 600 - 60 = 540.
    item->setPosition(visibleSize.width - (size.width + 2 * (size.width / 3)), visibleSize.height - 2 * (size.height / 3));
    return item;
}

void GameScene::animateBookButtonIfNeeded(float) {
    if (!bookButton || !bookButton->normalImage()) return;
    // Asked again when the timer fires, since the reveal is scheduled for any newly solved level,
    // whether or not the book holds a new photo.
    if (!BookProgressInfo::getInstance()->getNewState()) return;
    engine::Animation* animation = bookAnimation();
    // The inner Parallel starts the pages and the sound's own delay together, so the sound falls
    // in the middle of the turn and does not wait for its end.
    bookButton->normalImage()->runAction(engine::Sequence::create({
        engine::Call::create([this] { playCameraSound(); }),
        engine::Delay::create(kPagesDelay),
        engine::Parallel::create({
            engine::FrameAnimation::create(animation),
            engine::Sequence::create({
                engine::Delay::create(kBookSoundDelay),
                engine::Call::create([this] { playBookSound(); }),
            }),
        }),
    }));
}

void GameScene::goToBookScene(int worldId) {
    // One book at a time: a second book built after the first saved its
    // shown state would lose the new photo's reveal for good.
    if (isLeaving()) return;
    // From here isLeaving is true, which drops further taps. It also has to come before
    // leaveBehindLoading, which runs its timeline on the overlay this puts up.
    showLoadingBook();
    // The book's pictures decode behind the loading screen; it is built once
    // they are in. It shows every world's animals: in a web page each world's
    // package is there first.
    std::vector<std::string> worlds;
    for (const WorldInfo& world : WorldInfo::all()) worlds.push_back(world.name);
    // The packages may arrive long after this call, so the callback holds a reference that keeps
    // the map alive until then.
    engine::ResourcePackages::nowOrWhenReady(worlds, [map = engine::RefPtr<GameScene>(this)] { map->preloadBook(); });
    leaveBehindLoading(engine::Sequence::create({
        engine::Delay::create(kBookLoadingSeconds),
        engine::Call::create([this, worldId, worlds] {
            // Three waits in a row: the minimum time of the loading screen, the packages, then the
            // pictures. The book opens after the slowest of them, and only if the map is still on
            // the stage; a map that has left meanwhile must not replace the scene that followed
            // it.
            engine::ResourcePackages::whenReady(worlds, [map = engine::RefPtr<GameScene>(this), worldId] {
                engine::Director::shared().whenPicturesReady([map, worldId] {
                    if (map->isRunning()) map->openBookScene(worldId);
                });
            });
        }),
    }));
}

void GameScene::preloadBook() { Resources::preloadResourcesForBookScene(); }

void GameScene::openBookScene(int worldId) { fadeTo(BookScene::createScene(worldId)); }

// The menu is built once its pictures are in; the map (or its loading
// screen) stays up meanwhile, with no other way out.
void GameScene::openGameMenu() {
    // Set before the wait and not left to fadeTo: while the pictures load, the back key, a level
    // or the book could otherwise start a second change. When leaveForMenu leads here, the loading
    // screen already blocks them.
    leaving = true;
    Resources::preloadResourcesForGameMenu();
    engine::Director::shared().whenPicturesReady([map = engine::RefPtr<GameScene>(this)] {
        if (map->isRunning()) map->fadeTo(GameMenu::createScene());
    });
}

void GameScene::playCameraSound() { Sounds::getInstance()->playSound(kCameraSound); }

void GameScene::playBookSound() { Sounds::getInstance()->playSound(kBookSound); }

void GameScene::fadeTo(engine::Scene* scene) {
    // Without a scene the flag stays as it was, so a map that failed to build its next scene here
    // is not marked as leaving by this call.
    if (!scene) return;
    leaving = true;
    engine::Director::shared().replaceSceneWithFade(scene, kSceneFadeSeconds, engine::Rgb::black());
}

// --- the world --------------------------------------------------------------------

bool GameScene::initWorld(int worldId) {
    // The qualified call runs this class's init and not an override, so a derived init can call
    // initWorld without calling itself.
    if (!GameScene::init()) return false;
    // Virtual, and run before worldId_ is set: an override still sees 0 on a new map. It measures
    // the visible area, which newMapView and fitMapView need.
    initialSetup();
    worldId_ = worldId;
    // Only after worldId_ is set, since store() picks the progress by it.
    progressInfo = store();
    return true;
}

GameProgressInfo* GameScene::store() const { return GameProgressInfo::getSharedGameInfo(worldId_); }

engine::ScrollView* GameScene::newMapView() const {
    engine::ScrollView* view = engine::ScrollView::create();
    view->setPosition(visibleOrigin);
    view->setDirection(engine::ScrollView::Direction::Horizontal);
    view->setBounceEnabled(false);
    // The layer needs the same touches as the view: the view scrolls with them, while onTouchBegan
    // and onTouchEnded tell a tap from a drag.
    view->setSwallowTouches(false);
    view->setTouchEnabled(true);
    return view;
}

void GameScene::fitMapView(engine::ScrollView* view) const {
    // mapWidth_ must be set by now; it sizes the inner container and limits the saved offset.
    view->setContentSize({visibleSize.width, visibleSize.height});
    view->setInnerContainerSize({mapWidth_, visibleSize.height});
    // An offset saved on a narrower screen may reach past the map's end on this one.
    const float saved = progressInfo ? progressInfo->getMapOffset() : 0.0f;
    view->setInnerPosition({WorldMapAnimals::offsetInsideMap(saved, visibleSize.width, mapWidth_), 0});
}

void GameScene::addBookButton() {
    setupBookButton([this](engine::MenuItem* item) {
        // The book's loading picture decodes while the button dips: the map
        // does not hold it, and the frame that shows it decodes nothing.
        if (!isLeaving()) engine::TextureCache::shared().addImageAsync(kBookLoadingPicture);
        menuItemTapped(item, engine::Call::create([this] { goToBookScene(worldId_); }), true);
    });
    // setupMenu has to run first, or the button is attached to nothing.
    if (bookButton && topMenu) topMenu->addChild(bookButton);
}

void GameScene::listenForRestart() {
    // The callback holds a bare `this`, so the listener must be gone before the map is;
    // forgetContent and the destructor both see to that.
    restartListener_ = engine::CustomEventListener::create(kRestartEvent, [this](engine::CustomEvent*) {
        // An alert confirmed in the moment a way out began must not start a second scene change.
        if (isRunning() && !isLeaving()) restartGame();
    });
    engine::Director::shared().eventDispatcher().addWithPriority(restartListener_.get(), 1);
}

void GameScene::removeRestartListener() {
    if (!restartListener_) return;
    // The director may already be gone when the map is destroyed; then only the reference is
    // dropped. The reset below makes a second call do nothing.
    if (engine::Director* director = engine::Director::existing()) director->eventDispatcher().remove(restartListener_.get());
    restartListener_.reset();
}

// --- animals and markers -------------------------------------------------------

void GameScene::setupLevelAnimals(const LevelLook& look) {
    // mapView_ must be built and fitted before this, and topMenu too if the restart button is to
    // appear. An id without a world gives no levels, and the loop is skipped.
    GameProgressInfo* info = store();
    const WorldInfo* world = WorldInfo::find(worldId_);
    const int levels = world ? world->levelCount : 0;
    for (int level = 1; level <= levels; ++level) {
        const int state = info->getLevelState(level);
        // The state as the last visit left it. The snapshot is saved after the loop because each
        // level still has to be compared with the old one.
        const int shown = info->getShownLevelState(level);
        const bool done = state == GameProgressInfo::kDone;
        const int animalId = world->animalId(level);

        const float scale = WorldMapAnimals::scaleOnMap(animalId, state);
        AnimalAnimation* animal = AnimalAnimation::createWithAnimalId(animalId, state, scale);
        if (!animal) continue;
        if (look.standsOnFeet) animal->setAnchorPoint({0.5f, 0});
        animal->setPosition(look.animalPosition ? look.animalPosition(level) : engine::Vec2{0, 0});
        // The tag carries the level number; onTouchEnded reads it back to know which level was
        // tapped.
        animal->setTag(level);
        mapView_->addChild(animal, look.animalZOrder);
        animals_.emplace_back(animal);

        if (done && (shown == 2 || shown == 3)) {
            // Solved since the last visit: it comes alive once (its action,
            // drawn small, decodes meanwhile), and the book button tells
            // about the new photo.
            AnimalAnimation::prefetchActionPictures(animalId, scale);
            // The animal is looked up when the delay ends and not captured now: once the content
            // has gone the lookup gives null, which showAnimalAnimation ignores.
            runAction(engine::Sequence::create({
                engine::Delay::create(kRevealDelay),
                engine::Call::create([this, level] { showAnimalAnimation(animalForLevel(level)); }),
            }));
            scheduleOnce([this](float dt) { animateBookButtonIfNeeded(dt); }, kRevealDelay, kBookRevealKey);
        }
        // The last level was still open on the last visit and is solved now, so the congratulation
        // belongs to the first visit after the solving and not to each one.
        if (level == levels && done && shown == GameProgressInfo::kOpen) showCongratsPopup();

        addMarker(look, level, state, animal->position().x);
        if (done) {
            // Every solved animal stirs now and then at a pace of its own, 2.0-6.0 s.
            const float every = static_cast<float>(engine::randomInt(20, 60)) / 10.0f;
            // The pace is drawn once per animal and then kept: a draw of 35 means a turn every 3.5
            // s. The delay comes first, so the animals do not all stir as the map opens.
            runAction(engine::RepeatForever::create(engine::Sequence::create({
                engine::Delay::create(every),
                engine::Call::create([this, level] { showRandomAnimation(animalForLevel(level)); }),
            })));
        } else if (state == GameProgressInfo::kOpen) {
            // Overrides the saved offset from fitMapView if that leaves the level to play next out
            // of view.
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

void GameScene::addMarker(const LevelLook& look, int level, int state, float x) {
    const WorldInfo& world = *WorldInfo::find(worldId_);  // only a map with levels has markers
    const engine::Vec2 at{x, look.markerY ? look.markerY(level) : 0.0f};
    // Done and open markers share this handler, so a solved level can be played again. The locked
    // star gets none and opens nothing.
    auto onTouch = [this](engine::Button* sender, engine::TouchEventType type) { arrowAction(sender, type); };
    engine::Node* marker = nullptr;
    if (state == GameProgressInfo::kDone) {
        marker = WorldMapAnimals::markerButton(world.doneMarker, level, at, onTouch);
    } else if (state == GameProgressInfo::kOpen) {
        engine::Button* arrow = WorldMapAnimals::markerButton(world.openMarker, level, at, onTouch);
        WorldMapAnimals::bounce(arrow, look.arrowStretchSeconds, look.arrowRiseSeconds);
        marker = arrow;
    } else if (state == GameProgressInfo::kLocked) {
        marker = WorldMapAnimals::markerStar(world.lockedMarker, level, at);
    }
    // A state other than done, open or locked leaves the animal without a marker.
    if (marker) mapView_->addChild(marker, kMarkerZOrder);
}

AnimalAnimation* GameScene::animalForLevel(int level) const {
    // Level 1 is index 0. Level 0, a level past the list, and any level after forgetContent has
    // emptied it give null.
    if (level < 1 || static_cast<std::size_t>(level) > animals_.size()) return nullptr;
    return animals_[level - 1].get();
}

// --- view and animations -------------------------------------------------------

bool GameScene::isLevelItemVisible(AnimalAnimation* animal) const {
    return WorldMapAnimals::isVisible(animal, mapView_, visibleSize.width);
}

void GameScene::scrollToLevelItem(AnimalAnimation* animal) {
    if (!animal || !mapView_ || isLevelItemVisible(animal)) return;
    const float offset = WorldMapAnimals::offsetInsideMap(WorldMapAnimals::offsetShowing(animal, visibleSize.width),
                                                          visibleSize.width, mapView_->innerContainerSize().width);
    mapView_->setInnerPosition({offset, 0});
    // Saved at once, so the next visit's fitMapView starts from this place.
    store()->saveMapOffset(offset);
}

void GameScene::showAnimalAnimation(AnimalAnimation* animal) {
    if (animal) animal->runLongAnimation();
}

void GameScene::showRandomAnimation(AnimalAnimation* animal) {
    // Checked at each turn: an animal out of view skips this one and gets its next chance after
    // the same delay.
    if (isLevelItemVisible(animal)) WorldMapAnimals::actRandomly(animal);
}

// --- touches ---------------------------------------------------------------------

bool GameScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    touchStart_ = touch->location();
    // Claiming the touch is what brings its end to onTouchEnded.
    return true;
}

void GameScene::onTouchMoved(engine::Touch*, engine::Event*) {}

void GameScene::onTouchCancelled(engine::Touch*, engine::Event*) {}

void GameScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 end = touch->location();
    if (!WorldMapAnimals::isTap(touchStart_, end)) return;  // the map was dragged
    AnimalAnimation* tapped = WorldMapAnimals::animalAt(animals_, mapView_, end);
    if (!tapped) return;
    const int level = tapped->tag();
    const int state = store()->getLevelState(level);
    // Only states from open to done are playable; a tap on a locked animal makes no sound and
    // opens nothing.
    if (state < GameProgressInfo::kOpen || state > GameProgressInfo::kDone) return;
    playClick();
    goToLevel(level);
}

void GameScene::arrowAction(engine::Button* sender, engine::TouchEventType type) {
    // The marker's tag is taken as the level number. The other phases of the touch are ignored, so
    // a press opens its level once, on release.
    if (sender && type == engine::TouchEventType::Ended) goToLevel(sender->tag());
}

// --- leaving ---------------------------------------------------------------------

void GameScene::goToLevel(int level) {
    // One scene change at a time: a second tap behind the loading screen is dropped.
    if (isLeaving()) return;
    // Goes before preloadLevel: pictures asked for after the loading screen is up count as the
    // next scene's when this map's own are dropped.
    showLoading(worldId_);
    // The pictures load behind the loading screen; the level is built once they are in.
    preloadLevel(level);
    // The 2 s are a minimum: pictures ready after 1 s still open the level at 2 s, pictures that
    // need 3 s open it at 3 s.
    leaveBehindLoading(engine::Sequence::create({
        engine::Delay::create(kLevelLoadingSeconds),
        engine::Call::create([this, level] {
            engine::Director::shared().whenPicturesReady([map = engine::RefPtr<GameScene>(this), level] {
                if (map->isRunning()) map->openLevelScene(level);
            });
        }),
    }));
}

void GameScene::preloadLevel(int) {}

// An override builds its level scene and hands it to leaveForLevel, which keeps the map's place.
void GameScene::openLevelScene(int) {}

void GameScene::leaveForLevel(engine::Scene* scene) {
    // Behind a loading screen the view has already gone and the offset kept by forgetContent is
    // used; without one the view is still there and is read now. If neither exists, the stored
    // offset is left alone.
    if (mapView_) offsetAtLeaving_ = mapView_->innerPosition().x;
    if (offsetAtLeaving_) store()->saveMapOffset(*offsetAtLeaving_);
    fadeTo(scene);
}

void GameScene::leaveForMenu() {
    if (isLeaving()) return;
    showLoading(worldId_);
    // The preload is the first step, so the pictures load during the 1 s. openGameMenu asks for
    // them again and waits for any still missing.
    leaveBehindLoading(engine::Sequence::create({
        engine::Call::create([] { Resources::preloadResourcesForGameMenu(); }),
        engine::Delay::create(kMenuLoadingSeconds),
        engine::Call::create([this] { openGameMenu(); }),
    }));
}

// --- completion and restart --------------------------------------------------------

void GameScene::showCongratsPopup() { addPopup(CongratsPopup::create(worldId_)); }

void GameScene::showRestartAlert() { addPopup(RestartAlert::create()); }

void GameScene::addPopup(engine::Node* popup) {
    if (!popup) return;
    popup->setPosition(visibleOrigin);
    // One above the top menu's 10000, so a popup covers the buttons, and well below the loading
    // overlay's 100001, which covers the popup.
    addChild(popup, kPopupZOrder);
}

void GameScene::restartGame() {
    // The reset goes first, so that a map built by reloadScene reads the cleared progress.
    store()->resetGameProgress();
    reloadScene();
}

void GameScene::reloadScene() {}

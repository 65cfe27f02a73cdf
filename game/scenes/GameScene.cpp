/*
 * Builds the controls that the world maps share and carries out the ways off a map. The corner
 * buttons sit in one menu, and their taps pass through the press feedback of TouchScene before
 * anything happens; a change of scene ends in replaceWithFade. The book is reached through a timed
 * sequence on the scene itself: loading screen, wait, preload, then the change. The set-up methods
 * place their items by the visible area, so initialSetup has to run before them.
 */
#include "scenes/GameScene.h"

#include <vector>

#include "book/BookScene.h"
#include "app/Sounds.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/resources/AnimationCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "progress/BookProgressInfo.h"
#include "scenes/GameMenu.h"
#include "worlds/Resources.h"

namespace {

constexpr float kSceneFadeSeconds = 1.0f;
constexpr float kPagesDelay = 0.5f;
constexpr float kBookSoundDelay = 0.5f;  // after the pages start: 1.0 s in all

// A scene that could not be made arrives here as null; the current one then simply stays up.
void replaceWithFade(engine::Scene* scene) {
    if (scene) engine::Director::shared().replaceSceneWithFade(scene, kSceneFadeSeconds, engine::Rgb::black());
}

// The page turn, built once and kept in the shared cache until the menu empties it.
engine::Animation* bookAnimation() {
    engine::AnimationCache& cache = engine::AnimationCache::shared();
    if (engine::Animation* cached = cache.find(GameScene::kBookAnimation)) return cached;
    // Nine frames of 0.1 s make 0.9 s. The repeated names hold 06 and then 07 for 0.2 s each, and
    // the run ends on 07, the picture the button already shows while a new photo waits, so the end
    // brings no jump.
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
    // Runs init alone, unlike TouchScene::create, which adds initialSetup; after this create,
    // initialSetup is still to be called before any button is built.
    return engine::makeAutoreleased<GameScene>([](GameScene& scene) { return scene.init(); });
}

bool GameScene::init() { return TouchScene::init(); }

void GameScene::onEnter() { TouchScene::onEnter(); }

void GameScene::onExit() {
    // The children go first and the pointers to them are cleared at once, so that none dangles.
    // TouchScene::onExit calls forgetContent only after this, so an override of it must not reach
    // into child nodes.
    removeAllChildren();
    topMenu = nullptr;
    bookButton = nullptr;
    TouchScene::onExit();
}

void GameScene::initialSetup() {
    TouchScene::initialSetup();
    BookProgressInfo::getInstance()->setupBook();
}

void GameScene::androidBackAction(engine::KeyCode keyCode, engine::Event*) {
    // loadingShown is set as soon as a loading screen is asked for, so the back key does nothing
    // during the 2 s wait for the book.
    if (keyCode == engine::KeyCode::Back && !loadingShown) goToMainMenu();
}

void GameScene::goToMainMenu() {}

void GameScene::setupMenu() {
    topMenu = engine::Menu::create();
    topMenu->setAnchorPoint({0, 0});
    topMenu->setPosition(visibleOrigin);
    addChild(topMenu, kTopMenuZOrder);

    if (engine::MenuItemImage* close = setupCloseButton([this](engine::MenuItem* item) {
            menuItemTapped(item, engine::Call::create([this] { openGameMenu(); }), true);
        }))
        topMenu->addChild(close);

    if (engine::MenuItemImage* volume = setupVolumeButton([this](engine::MenuItem* item) {
            menuItemTapped(item, engine::Call::create([this, item] {
                               changeVolumeSettings(dynamic_cast<engine::MenuItemSprite*>(item));
                           }),
                           true);
        }))
        topMenu->addChild(volume);
}

void GameScene::setupBookButton(engine::MenuItem::Callback callback) {
    const char* picture = BookProgressInfo::getInstance()->getNewState() ? kNewPhotoBookPicture : kBookPicture;
    bookButton = engine::MenuItemSprite::create(engine::Sprite::create(picture), engine::Sprite::create(picture),
                                                std::move(callback));
    if (!bookButton) return;
    // Leaves 50 points to the left and bottom edges: a picture of 200 by 160 is placed 150 right
    // of and 130 above the visible origin.
    const engine::Size size = bookButton->boundingBox().size;
    bookButton->setPosition(visibleOrigin.x + size.width * 0.5f + 50, visibleOrigin.y + size.height * 0.5f + 50);
}

engine::MenuItemImage* GameScene::setupResetGameButton(engine::MenuItem::Callback callback) {
    engine::MenuItemImage* item = engine::MenuItemImage::create("ui/restart.png", "ui/restart.png", std::move(callback));
    if (!item) return nullptr;
    const engine::Size size = item->boundingBox().size;
    // The volume button stands 2/3 of its width from the right edge, this one 5/3: at a width of
    // 90 that is 60 and 150.
    item->setPosition(visibleSize.width - (size.width + 2 * (size.width / 3)), visibleSize.height - 2 * (size.height / 3));
    return item;
}

void GameScene::animateBookButtonIfNeeded(float) {
    if (!bookButton || !bookButton->normalImage()) return;
    if (!BookProgressInfo::getInstance()->getNewState()) return;
    engine::Animation* animation = bookAnimation();
    // Runs on the picture, not on the item: menuItemTapped stops the actions of the item, and this
    // sequence is not one of them.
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
    // The preload waits until the delay is over; by then the loading picture has long finished its
    // 0.5 s fade, so the work cannot make it stutter.
    runAction(engine::Sequence::create({
        engine::Call::create([this] { showLoadingBook(); }),
        engine::Delay::create(kBookLoadingSeconds),
        engine::Call::create([this] { preloadBook(); }),
        engine::Call::create([this, worldId] { openBookScene(worldId); }),
    }));
}

void GameScene::preloadBook() { Resources::preloadResourcesForBookScene(); }

void GameScene::openBookScene(int worldId) { replaceWithFade(BookScene::createScene(worldId)); }

void GameScene::openGameMenu() { replaceWithFade(GameMenu::createScene()); }

void GameScene::playCameraSound() { Sounds::getInstance()->playSound(kCameraSound); }

void GameScene::playBookSound() { Sounds::getInstance()->playSound(kBookSound); }

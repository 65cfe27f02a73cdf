/*
 * Shows the title picture in the middle of the screen while the menu's resources load, then moves
 * to the menu. init sets up two one-shot timers that run side by side: playBGMusic after 0.5 s and
 * showGame after 1.5 s, so the music has played for about a second when the menu is asked for. The
 * back key ends the application through a listener that onExit or the destructor unregisters.
 */
#include "app/GameLogo.h"

#include "app/AppShell.h"
#include "common/Sounds.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "worlds/Resources.h"

engine::Scene* GameLogo::createScene() {
    GameLogo* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    return scene;
}

GameLogo* GameLogo::create() {
    return engine::makeAutoreleased<GameLogo>([](GameLogo& layer) { return layer.init(); });
}

GameLogo::~GameLogo() {
    if (keyListener_ && keyListener_->isRegistered()) {
        if (engine::Director* director = engine::Director::existing()) director->eventDispatcher().remove(keyListener_.get());
    }
}

bool GameLogo::init() {
    if (!engine::Layer::init()) return false;
    engine::Director& director = engine::Director::shared();
    const engine::Size visible = director.visibleSize();
    const engine::Vec2 origin = director.visibleOrigin();

    // A missing picture does not fail init: the timers below still run and the menu still follows.
    if (engine::Sprite* logo = engine::Sprite::create(kPicture)) {
        logo->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        addChild(logo);
    }

    // The menu's pictures decode and its words are rendered while the logo
    // shows, so its build decodes and renders none.
    Resources::preloadResourcesForGameMenu();
    scheduleOnce([this](float dt) { showGame(dt); }, kMenuDelay, "GameLogo.showGame");

    // Sound is on at every launch, whatever it was before.
    Sounds::getInstance()->setVolume(true);
    // The sound is switched on before this timer is set, so the music starts with the volume
    // already on.
    scheduleOnce([this](float dt) { playBGMusic(dt); }, kMusicDelay, "GameLogo.playBGMusic");

    keyListener_ = engine::KeyListener::create();
    keyListener_->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { androidBackAction(key, event); };
    director.eventDispatcher().addWithPriority(keyListener_.get(), 1);
    return true;
}

void GameLogo::playBGMusic(float) { Sounds::getInstance()->playBGMusic(2); }

void GameLogo::showGame(float) {
    if (AppShell* shell = AppShell::shared()) shell->showGameMenu();
}

void GameLogo::androidBackAction(engine::KeyCode keyCode, engine::Event*) {
    if (keyCode == engine::KeyCode::Back) engine::Director::shared().end();
}

void GameLogo::onExit() {
    removeAllChildren();
    // The destructor makes the same check, so a listener removed here is not removed twice.
    if (keyListener_ && keyListener_->isRegistered())
        engine::Director::shared().eventDispatcher().remove(keyListener_.get());
    engine::Layer::onExit();
}

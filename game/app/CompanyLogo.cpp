/*
 * Plays the intro video over a white layer, then hands the run on to the game logo. init builds
 * the layer, starts the logo picture's loading and schedules playIntro; the first player report
 * other than Playing schedules showGameLogo, which marks the hand-over and asks the shell for the
 * next scene. The player and both timers call back into the layer, so onExit cuts the player's
 * reports and the key listener before the base class leaves.
 */
#include "app/CompanyLogo.h"

#include "app/AppShell.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/video/VideoPlayer.h"
#include "worlds/Resources.h"

namespace {
constexpr const char* kPlayKey = "CompanyLogo.playIntro";
constexpr const char* kShowKey = "CompanyLogo.showGameLogo";
}  // namespace

engine::Scene* CompanyLogo::createScene() {
    CompanyLogo* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    return scene;
}

CompanyLogo* CompanyLogo::create() {
    return engine::makeAutoreleased<CompanyLogo>([](CompanyLogo& layer) { return layer.init(); });
}

CompanyLogo::~CompanyLogo() {
    // The listener's callback captures this layer, so it must not stay registered after the layer
    // is gone. When onExit has already removed it, or there is no director, nothing is done.
    if (keyListener_ && keyListener_->isRegistered()) {
        if (engine::Director* director = engine::Director::existing()) director->eventDispatcher().remove(keyListener_.get());
    }
}

bool CompanyLogo::init() {
    if (!engine::Layer::init()) return false;
    engine::Director& director = engine::Director::shared();
    visibleSize_ = director.visibleSize();

    engine::ColorLayer* white = engine::ColorLayer::create(engine::Rgba(255, 255, 255, 255), visibleSize_);
    if (white) addChild(white);

    setupPlayer();
    // The game logo's picture decodes while the video plays.
    Resources::preloadResourcesForGameLogo();

    keyListener_ = engine::KeyListener::create();
    keyListener_->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { androidBackAction(key, event); };
    director.eventDispatcher().addWithPriority(keyListener_.get(), 1);
    return true;
}

void CompanyLogo::setupPlayer() {
    engine::VideoPlayer* player = engine::VideoPlayer::create();
    if (!player) return;
    videoPlayer_ = player;
    player->setVisible(false);
    // The box is as wide as the screen and twice as high, centred on it: a 1024 x 768 screen gives
    // a box of 1024 x 1536.
    player->setContentSize({visibleSize_.width, visibleSize_.height * 2});
    player->setPosition(visibleSize_.width / 2, visibleSize_.height / 2);
    player->setKeepAspectRatio(true);
    addChild(player);
    player->setFileName(kVideoFile);

    scheduleOnce([this](float dt) { playIntro(dt); }, kPlayDelay, kPlayKey);

    player->setEventListener([this](engine::VideoPlayer*, engine::VideoEvent event) {
        if (event == engine::VideoEvent::Playing) return;
        // One hand-over, however many reports come in.
        if (handedOver_ || isScheduled(kShowKey)) return;
        // During the 0.2 s wait the scheduled key turns further reports away; after it,
        // handedOver_ does.
        scheduleOnce([this](float dt) { showGameLogo(dt); }, kGameLogoDelay, kShowKey);
    });
}

void CompanyLogo::playIntro(float) {
    if (!videoPlayer_) return;
    // setupPlayer left the player hidden, so the white layer is what shows until playback has been
    // asked for.
    videoPlayer_->play();
    videoPlayer_->setVisible(true);
}

void CompanyLogo::showGameLogo(float) {
    if (handedOver_) return;
    handedOver_ = true;
    if (videoPlayer_) videoPlayer_->setVisible(false);
    AppShell* shell = AppShell::shared();
    // A return from the background may already have shown the game logo.
    if (shell && shell->isIntroPending()) shell->showGameLogo();
}

void CompanyLogo::androidBackAction(engine::KeyCode keyCode, engine::Event*) {
    if (keyCode == engine::KeyCode::Back) engine::Director::shared().end();
}

void CompanyLogo::onExit() {
    // Reports still queued for the player must not reach a layer that is going.
    if (videoPlayer_) videoPlayer_->setEventListener({});
    // The player is a child and can go with the children below, so the raw pointer is cleared
    // first; playIntro and showGameLogo both test it.
    videoPlayer_ = nullptr;
    removeAllChildren();
    if (keyListener_ && keyListener_->isRegistered())
        engine::Director::shared().eventDispatcher().remove(keyListener_.get());
    engine::Layer::onExit();
}

/*
 * Gives a screen its common ground: the measured visible area, touch and key input, press
 * feedback, the corner buttons and the way out behind a loading screen. initialSetup comes first,
 * since the buttons and the overlay are placed by the area it measures. On the way out
 * showLoadingPicture lays a black overlay and marks the texture cache; leaveBehindLoading then
 * runs the caller's timeline on that overlay and posts letContentGo, which frees what lies
 * beneath. Derived classes take part through forgetContent and loadingPicturesAhead.
 */
#include "scenes/TouchScene.h"

#include <cmath>
#include <limits>

#include "common/ChildWords.h"
#include "common/Defaults.h"
#include "common/PictureWords.h"
#include "common/Sounds.h"
#include "common/TouchForwarding.h"
#include "common/WorldInfo.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/TaskQueue.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/Image.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {

constexpr float kPressSeconds = 0.1f;
constexpr float kPressScale = 0.95f;
constexpr float kPressEaseRate = 2.0f;
constexpr float kLoadingFadeSeconds = 0.5f;
constexpr float kLoadingPictureScale = 1.25f;
constexpr const char* kClosePicture = "ui/close.png";
constexpr const char* kSoundOnPicture = "ui/sound-on.png";
constexpr const char* kSoundOffPicture = "ui/sound-off.png";

// Truncation of a float to an unsigned whole number; nothing below 0, and
// huge or undefined values stay in range instead of overflowing.
unsigned truncated(float v) {
    // Written as a negated comparison because NaN compares false with everything: it lands here
    // together with zero and the negatives.
    if (!(v > 0.0f)) return 0;
    // As a float the largest 32-bit unsigned, 4294967295, rounds up to 4294967296, so >= also
    // stops that first value that would not fit.
    if (v >= static_cast<float>(std::numeric_limits<unsigned>::max())) return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(v);
}

}  // namespace

TouchScene* TouchScene::create() {
    return engine::makeAutoreleased<TouchScene>([](TouchScene& scene) {
        // Set-up is a separate step after init, so a failed init leaves no key listener behind.
        if (!scene.init()) return false;
        scene.initialSetup();
        return true;
    });
}

engine::Scene* TouchScene::createScene() {
    // Static, so this calls TouchScene's own create even when reached through a derived class; a
    // screen that wants itself wrapped in a scene declares its own createScene.
    TouchScene* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    return scene;
}

// Covers a scene that was set up but never entered, for which onExit does not run. The listener's
// callback holds a bare this and must not outlive it.
TouchScene::~TouchScene() { removeKeyListener(); }

bool TouchScene::init() { return engine::Layer::init(); }

void TouchScene::initialSetup() {
    engine::Director& director = engine::Director::shared();
    visibleSize = director.visibleSize();
    visibleOrigin = director.visibleOrigin();
    visibleCenter = {visibleOrigin.x + visibleSize.width * 0.5f, visibleOrigin.y + visibleSize.height * 0.5f};

    forwardTouchesTo(this);

    removeKeyListener();  // a second set-up replaces the first listener
    keyListener = engine::KeyListener::create();
    keyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event* e) { androidBackAction(key, e); };
    // Registered by priority and not for a node, so removing nodes does not take it away;
    // removeKeyListener has to.
    director.eventDispatcher().addWithPriority(keyListener.get(), 1);
}

void TouchScene::removeKeyListener() {
    // Can be called at any time and repeatedly: from a second set-up, from onExit and from the
    // destructor. The director may already be gone by the last of these, hence the null check.
    if (!keyListener || !keyListener->isRegistered()) return;
    if (engine::Director* director = engine::Director::existing()) director->eventDispatcher().remove(keyListener.get());
}

void TouchScene::onEnter() {
    engine::Layer::onEnter();
    // In the next frame's task step: a scene frees the pictures nobody shows
    // as it enters, these among them.
    engine::TaskQueue::main().post([self = engine::RefPtr<TouchScene>(this)] {
        // The reference keeps the object alive until the task runs, but the scene may have been
        // left in the meantime; decoding its loading pictures would then be wasted.
        if (!self->isRunning() || self->isLeaving()) return;
        for (const std::string& picture : self->loadingPicturesAhead()) engine::TextureCache::shared().addImageAsync(picture);
    });
}

std::vector<std::string> TouchScene::loadingPicturesAhead() const { return {}; }

void TouchScene::onExit() {
    removeKeyListener();
    // Comes before the children are removed, so an override can drop its pointers while they are
    // still valid. After letContentGo this is the second call, so an override has to bear being
    // run twice.
    forgetContent();
    removeAllChildren();
    loadingLayer = nullptr;
    engine::Layer::onExit();
}

// Claims each touch, so a derived class can override just the later handlers and still receive
// them.
bool TouchScene::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void TouchScene::onTouchMoved(engine::Touch*, engine::Event*) {}
void TouchScene::onTouchEnded(engine::Touch*, engine::Event*) {}
void TouchScene::onTouchCancelled(engine::Touch*, engine::Event*) {}

void TouchScene::androidBackAction(engine::KeyCode, engine::Event*) {}

void TouchScene::playClick() {
    auto& audio = engine::AudioEngine::shared();
    // Set anew before each click, so a change of the sound setting counts from the next press on.
    // With sound off the click still plays, at volume 0.
    audio.setEffectsVolume(Sounds::getInstance()->soundOn ? 0.7f : 0.0f);
    audio.playEffect(kClickSound, false, 1.0f, 0.0f, 1.0f);
}

namespace {

// Click and dip, then the action, then the control is usable again.
engine::Sequence* pressFeedback(TouchScene* scene, engine::Call* callback, bool pressEffect,
                                engine::Call* enableAgain) {
    // The dip takes 0.1 s and its reverse another 0.1 s, so the callback comes 0.2 s after the
    // tap, back at the starting scale. Without the press effect the factor is 1: nothing moves,
    // but the timing stays the same.
    engine::ScaleBy* dip = engine::ScaleBy::create(kPressSeconds, pressEffect ? kPressScale : 1.0f);
    return engine::Sequence::create({
        engine::Parallel::create({
            engine::EaseInOut::create(dip, kPressEaseRate),
            engine::Call::create([scene] { scene->playClick(); }),
        }),
        engine::EaseInOut::create(dip->reverse(), kPressEaseRate),
        callback,
        enableAgain,
    });
}

}  // namespace

void TouchScene::buttonTapped(engine::Button* button, engine::Call* callback, bool pressEffect) {
    if (!button || !callback) return;
    // Disabled from the tap until the last step of the sequence, so a quick second tap cannot run
    // the callback twice. Stopping the button's actions in between would skip that last step and
    // leave it disabled.
    button->setEnabled(false);
    button->stopAllActions();
    button->runAction(pressFeedback(this, callback, pressEffect,
                                    engine::Call::create([this, button] { enableButton(button); })));
}

void TouchScene::menuItemTapped(engine::MenuItem* item, engine::Call* callback, bool pressEffect) {
    if (!item || !callback) return;
    // Same rule as for buttonTapped: the item is enabled again only by the end of its own
    // sequence.
    item->setEnabled(false);
    item->stopAllActions();
    item->runAction(pressFeedback(this, callback, pressEffect,
                                  engine::Call::create([this, item] { enableMenuItem(item); })));
}

void TouchScene::enableButton(engine::Button* button) {
    if (button) button->setEnabled(true);
}

void TouchScene::enableMenuItem(engine::MenuItem* item) {
    if (item) item->setEnabled(true);
}

std::vector<std::string> TouchScene::cornerPictures() { return {kClosePicture, kSoundOnPicture, kSoundOffPicture}; }

engine::MenuItemImage* TouchScene::setupCloseButton(engine::MenuItem::Callback callback) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(kClosePicture, kClosePicture, std::move(callback));
    if (!item) return nullptr;
    const engine::Rect box = item->boundingBox();
    // Two thirds of the picture's size in from the corner: one of 90 by 90 is placed 60 from the
    // left and 60 below the top.
    item->setPosition(visibleOrigin.x + 2 * (box.size.width / 3), visibleSize.height - 2 * (box.size.height / 3));
    return item;
}

engine::MenuItemImage* TouchScene::setupVolumeButton(engine::MenuItem::Callback callback) {
    const bool on = Sounds::getInstance()->soundOn;
    const char* picture = on ? kSoundOnPicture : kSoundOffPicture;
    engine::MenuItemImage* item = engine::MenuItemImage::create(picture, picture, std::move(callback));
    if (!item) return nullptr;
    // The tag remembers which picture is up; changeVolumeSettings decides by it, so tag and
    // picture must change together.
    item->setTag(on ? kVolumeOnTag : kVolumeOffTag);
    const engine::Rect box = item->boundingBox();
    item->setPosition(visibleSize.width - 2 * (box.size.width / 3), visibleSize.height - 2 * (box.size.height / 3));
    return item;
}

// The menu comes back without a parent, for the caller to add. A corner button that could not be
// made is left out, and the other still works.
engine::Menu* TouchScene::setupCloseAndVolumeMenu(std::function<void()> onClose) {
    engine::Menu* items = engine::Menu::create();
    if (!items) return nullptr;
    items->setAnchorPoint({0, 0});
    items->setPosition(visibleOrigin);
    if (engine::MenuItemImage* close = setupCloseButton([this, onClose](engine::MenuItem* item) {
            // Behind a loading screen the close button must not take the child
            // elsewhere; the check is made again after the press, which another
            // way out may have beaten.
            if (isLeaving()) return;
            menuItemTapped(item, engine::Call::create([this, onClose] {
                if (isLeaving()) return;
                leaving = true;
                onClose();
            }), true);
        }))
        items->addChild(close);
    if (engine::MenuItemImage* volume = setupVolumeButton([this](engine::MenuItem* item) {
            auto* sprite = static_cast<engine::MenuItemSprite*>(item);
            menuItemTapped(item, engine::Call::create([this, sprite] { changeVolumeSettings(sprite); }), true);
        }))
        items->addChild(volume);
    return items;
}

void TouchScene::changeVolumeSettings(engine::MenuItemSprite* item) {
    if (!item) return;
    item->setEnabled(false);
    // Anything but the on tag counts as off, so the tap then turns the sound on.
    const bool turnOn = item->tag() != kVolumeOnTag;
    Sounds::getInstance()->setVolume(turnOn);
    item->setTag(turnOn ? kVolumeOnTag : kVolumeOffTag);
    const char* picture = turnOn ? kSoundOnPicture : kSoundOffPicture;
    item->setNormalImage(engine::Sprite::create(picture));
    item->setSelectedImage(engine::Sprite::create(picture));
    item->setEnabled(true);
}

void TouchScene::showLoading(int worldId) {
    const WorldInfo* world = WorldInfo::find(worldId);
    showLoadingPicture(world ? world->loadingPicture : "");
}

void TouchScene::showLoadingBook() { showLoadingPicture(kBookLoadingPicture); }

void TouchScene::showLoadingPicture(const std::string& picture) {
    // Set before anything can fail: even if no overlay can be made, the scene counts as loading.
    loadingShown = true;
    // The mark for letContentGo: pictures asked for before this count are the old content's, later
    // ones may belong to the next scene. It has to be taken before the next scene's preload
    // begins.
    loadingAskedAt = engine::TextureCache::shared().requestCount();
    engine::ColorLayer* overlay = engine::ColorLayer::create(engine::Rgba(0, 0, 0, 255), visibleSize);
    if (!overlay) return;
    overlay->setPosition(visibleOrigin);
    // Black from edge to edge: nothing hidden under it (a corner button, the
    // more-games bubble, the map) may answer a touch.
    engine::TouchListener* blocker = engine::TouchListener::create();
    blocker->setSwallowTouches(true);
    blocker->onBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::shared().eventDispatcher().addForNode(blocker, overlay);
    loadingLayer = overlay;
    // If no button can be made for the picture, the black overlay alone still covers the screen
    // and blocks touches.
    if (engine::Button* image = engine::Button::create(picture, picture, picture)) {
        image->setPosition(visibleCenter);
        image->setOpacity(0);
        image->setScale(kLoadingPictureScale);
        // Its word in the child's language, fading in with it.
        image->setCascadeOpacityEnabled(true);
        PictureWords::kLoading.write(*image, ChildWords::current().loading);
        overlay->addChild(image);
        image->runAction(engine::FadeIn::create(kLoadingFadeSeconds));
    }
    addChild(overlay, kLoadingZOrder);
}

void TouchScene::leaveBehindLoading(engine::Action* timeline) {
    // Without an overlay the content is still in view, so it stays and the timeline runs on the
    // scene itself.
    if (!loadingLayer) {
        if (timeline) runAction(timeline);
        return;
    }
    // On the overlay and not on the scene, because letContentGo stops all the scene's own actions
    // and would cut the timeline short.
    if (timeline) loadingLayer->runAction(timeline);
    // Not here: this may run inside a handler of the very button or action
    // that is about to go. The frame's task step comes before its draw.
    engine::TaskQueue::main().post([self = engine::RefPtr<TouchScene>(this)] {
        if (self->isRunning()) self->letContentGo();
    });
}

void TouchScene::letContentGo() {
    // Works once, and only behind an overlay. The order matters: pointers are dropped first, then
    // actions, callbacks and touches are stopped, so that nothing can reach a child once it is
    // removed.
    if (contentGone || !loadingLayer) return;
    contentGone = true;
    forgetContent();
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    // A finger that was down before the overlay came ends nowhere.
    engine::Director::shared().eventDispatcher().removeForNode(this);
    {
        // Collected first, since removeChild changes the list being walked. The references keep
        // the nodes alive until the whole batch is detached.
        std::vector<engine::RefPtr<engine::Node>> content;
        for (engine::Node* child : children())
            if (child != loadingLayer) content.emplace_back(child);
        for (const auto& child : content) removeChild(child.get(), true);
    }  // the content is freed here, and its pictures are held by the cache alone
    // What the next scene asked for came after the mark and stays.
    engine::TextureCache::shared().removeUnusedAskedBefore(loadingAskedAt);
}

void TouchScene::forgetContent() {}

engine::Sprite* TouchScene::tiledBackground(engine::Texture* texture) const {
    if (!texture) return nullptr;
    // Linear filtering is the renderer's default; a rectangle larger than the
    // picture repeats it.
    const engine::Rect rect(visibleOrigin.x, visibleOrigin.y,
                            static_cast<float>(Defaults::nextPowerOfTwo(visibleSize.width)),
                            static_cast<float>(Defaults::nextPowerOfTwo(visibleSize.height)));
    // Both sides are rounded up to a power of two: a visible area of 1920 by 1080 gets 2048 by
    // 2048. Anchored at the lower left, the excess runs off the right and top.
    engine::Sprite* background = engine::Sprite::createWithTexture(texture, rect);
    if (!background) return nullptr;
    background->setAnchorPoint({0, 0});
    background->setPosition(visibleOrigin);
    return background;
}

void TouchScene::removeNode(engine::Node* node, engine::Node* parent) {
    if (node && parent) parent->removeChild(node, true);
}

// Maps a point, counted from the lower left of a picture drawn at the given size, to one pixel of
// the image. For size 100 by 50 and an image of 200 by 100, the point 10.7, 20.2 gives column 10 *
// 200 / 100 = 20 and row 29 * 100 / 50 = 58. Points outside read the nearest edge pixel, so a
// caller that cares checks the bounds itself.
bool TouchScene::tapsOnNonTransparent(engine::Vec2 point, const engine::Image* image, engine::Size size) {
    if (!image || size.width <= 0 || size.height <= 0) return false;
    const int width = image->width();
    const int height = image->height();
    if (width <= 0 || height <= 0) return false;
    const unsigned w = static_cast<unsigned>(width);
    const unsigned h = static_cast<unsigned>(height);
    // Four bytes a pixel are read below; a shorter buffer counts as a miss. The product is formed
    // in size_t so that a large image does not overflow it.
    if (image->bytes().size() < static_cast<std::size_t>(w) * h * 4) return false;

    // Snap to whole points, then scale to pixels (rows count from the top).
    unsigned column = truncated(static_cast<float>(truncated(point.x)) * static_cast<float>(w) / size.width);
    unsigned row = truncated(static_cast<float>(truncated(size.height - point.y)) * static_cast<float>(h) / size.height);
    // The bottom and right edges (and anything past them) read the last pixel.
    if (column >= w) column = w - 1;
    if (row >= h) row = h - 1;

    // Rows lie one after another without padding: column 20, row 58 at a width of 200 is pixel
    // 11620, at byte 46480.
    const std::size_t index = static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * w;
    const std::uint8_t* pixel = image->data() + index * 4;
    // Only a pixel with all four bytes zero is a miss; one with any colour left counts as hit even
    // if its last byte is 0.
    return pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 0 || pixel[3] != 0;
}
